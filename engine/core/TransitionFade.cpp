/*
 * Runs a fade between two scenes by drawing one of them at a time under a rectangle of the fade
 * colour. start must come first, as it sets the outgoing scene and enters the incoming one;
 * advance then adds up frame time, from which visit works out the scene and the cover. takeScenes
 * ends the transition's hold on both.
 */
#include "engine/core/TransitionFade.h"

#include <algorithm>

#include "engine/actions/Action.h"

namespace engine {

RefPtr<TransitionFade> TransitionFade::create(float duration, RefPtr<Scene> next) {
    return create(duration, std::move(next), Color3B::BLACK);
}

RefPtr<TransitionFade> TransitionFade::create(float duration, RefPtr<Scene> next, Color3B color) {
    RefPtr<TransitionFade> fade(new TransitionFade());
    return fade->initWithDuration(duration, std::move(next), color) ? fade : nullptr;
}

// A null next scene is refused, since start uses it unchecked. A negative duration becomes 0,
// which counts as finished at once.
bool TransitionFade::initWithDuration(float duration, RefPtr<Scene> next, Color3B color) {
    if (!next || !Scene::init()) return false;
    duration_ = std::max(0.0f, duration);
    inScene_ = std::move(next);
    color_ = color;
    return true;
}

void TransitionFade::start(Scene* outgoing) {
    outScene_ = outgoing;
    elapsed_ = 0;
    if (outScene_) outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
}

void TransitionFade::advance(float dt) {
    elapsed_ += dt;
}

// The epsilon lets a sum of frame times that lands just short of the duration count as complete.
bool TransitionFade::isFinished() const {
    return elapsed_ + Action::kTimeEpsilon >= duration_;
}

void TransitionFade::takeScenes(RefPtr<Scene>& outgoing, RefPtr<Scene>& incoming) {
    outgoing = std::move(outScene_);
    incoming = std::move(inScene_);
    outScene_ = nullptr;
    inScene_ = nullptr;
}

// Reaches only scenes still held: after takeScenes both are null, so scenes handed over are not
// cleaned up here.
void TransitionFade::cleanup() {
    Scene::cleanup();
    if (outScene_) outScene_->cleanup();
    if (inScene_) inScene_->cleanup();
}

void TransitionFade::visit(Canvas& canvas, const AffineTransform& parentToWorld,
                           float parentOpacity) {
    double half = duration_ / 2.0;
    bool firstHalf = elapsed_ < half;
    Scene* shown = firstHalf ? outScene_.get() : inScene_.get();
    if (shown) shown->visit(canvas, parentToWorld, parentOpacity);
    // Progress runs from 0 to 2 over the fade. With a duration of 1, at 0.25 it is 0.5 and the old
    // scene is half covered; at 0.75 it is 1.5 and the new scene is covered by 2 - 1.5 = 0.5. A
    // zero duration skips the division and gives no cover.
    double progress = half > 0 ? std::clamp(elapsed_ / half, 0.0, 2.0) : 2.0;
    double cover = firstHalf ? progress : 2.0 - progress;
    Size size = getContentSize();
    canvas.fillRect(Rect(Vec2(), size), parentToWorld, Color4B(color_, 255),
                    static_cast<float>(cover) * parentOpacity);
}

}  // namespace engine
