/*
 * Runs the frame loop's logic and owns the running scene, along with the scheduler, actions,
 * events and textures that scenes use. A tick advances time and updates, then finishes a fade,
 * then swaps in a requested scene, and last lets go of objects handed over during the frame. Scene
 * changes are therefore held back to a fixed point in the tick, except when no scene is running
 * yet. A second group of methods picks the design size from the screen's shape and maps points
 * between design and frame.
 */
#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TextureCache.h"
#include "engine/core/Touch.h"
#include "engine/core/TransitionFade.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      textureCache_(std::make_unique<TextureCache>()) {
    registerActionManager();
    updateScale();
}

Director::~Director() = default;

// Called from the constructor and again from reset, since the actions advance only through this
// scheduler entry. The manager's pointer serves as the entry's target too.
void Director::registerActionManager() {
    ActionManager* actions = actionManager_.get();
    scheduler_->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions,
                               Scheduler::kPrioritySystem, false);
}

void Director::runWithScene(RefPtr<Scene> scene) {
    if (!scene) return;
    if (auto* fade = dynamic_cast<TransitionFade*>(scene.get())) {
        beginTransition(fade);
        return;
    }
    // Holds the old scene past the switch, so that its exit callbacks run on a live object while
    // running_ already names the new one.
    RefPtr<Scene> old = running_;
    setRunningScene(scene);
    if (old) {
        old->onExit();
        old->cleanup();
    }
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::setRunningScene(RefPtr<Scene> scene) {
    running_ = std::move(scene);
}

void Director::replaceScene(RefPtr<Scene> scene) {
    if (!scene) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // Only kept here until applyPendingScene; a second request before then replaces the first.
    pending_ = std::move(scene);
}

void Director::tick(float dt) {
    // While stopped nothing below happens: time stands still, and pending scenes and awaiting
    // objects stay where they are.
    if (!animating_) return;
    ++frames_;
    time_ += dt;
    MainThread::drain();
    scheduler_->update(dt);
    // Must come before applyPendingScene: a scene requested during a fade is held back until the
    // fade is over, and in this order it can follow in the same tick.
    finishTransitionIfDone(dt);
    applyPendingScene();
    releaseAwaiting();
}

void Director::releaseAtEndOfFrame(Ref* object) {
    if (object) awaitingRelease_.pushBack(object);
}

void Director::releaseAwaiting() {
    // A destructor may remove more nodes; they go in the next round.
    while (!awaitingRelease_.empty()) {
        // The swap empties the member before anything is released, so objects added by destructors
        // land in a fresh list instead of the one being torn down. The batch dies at the end of
        // each pass.
        RefVector<Ref> batch;
        std::swap(batch, awaitingRelease_);
    }
}

// A transition counts the frames after the one it started in.
void Director::finishTransitionIfDone(float dt) {
    auto* fade = dynamic_cast<TransitionFade*>(running_.get());
    if (!fade) return;
    fade->advance(dt);
    if (!fade->isFinished()) return;
    // setRunningScene below drops the director's own reference to the fade; this one keeps it
    // alive to the end of the method.
    RefPtr<TransitionFade> keep(fade);
    RefPtr<Scene> out, in;
    fade->takeScenes(out, in);
    setRunningScene(in);
    if (out) {
        out->onExit();
        out->cleanup();
    }
    in->onEnterTransitionDidFinish();
}

void Director::applyPendingScene() {
    if (!pending_ || (running_ && running_->isTransition())) return;
    RefPtr<Scene> next = std::move(pending_);
    // Cleared before the scene runs, so that a replaceScene made from its onEnter is kept for a
    // later tick and not wiped out.
    pending_ = nullptr;
    runWithScene(next);
}

// The running scene (if any) goes on showing under the fade until it is done.
void Director::beginTransition(TransitionFade* fade) {
    // Keeps the outgoing scene alive between the overwriting of running_ and the call that hands
    // it to the fade.
    RefPtr<Scene> out = running_;
    setRunningScene(fade);
    fade->start(out);
}

void Director::draw(Canvas& canvas) {
    if (running_) running_->visit(canvas, AffineTransform{}, 1.0f);
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    portraitDesign_ = Size(width, height);
    policy_ = policy;
    pickDesign();
    updateScale();
}

void Director::setLandscapeDesignHeight(float height) {
    landscapeHeight_ = height;
    if (pickDesign()) eventDispatcher_->dispatchCustomEvent(kDesignChangedEvent);
    updateScale();
}

void Director::setScreenSize(float width, float height) {
    screenSize_ = Size(width, height);
    frameSize_ = screenSize_;
    // Taken before pickDesign overwrites it; both sizes are needed to move the touches.
    const Size before = designSize_;
    const bool changed = pickDesign();
    updateScale();
    if (!changed) return;
    // A finger down keeps its place on the screen, so its design points change with it.
    const Size after = designSize_;
    for (const auto& [id, touch] : eventDispatcher_->getActiveTouches()) {
        touch->remap([before, after](Vec2 p) {
            // Scales each axis by itself: going from 960 x 1280 to 1707 x 960, the centre (480,
            // 640) becomes (853.5, 480).
            return Vec2{p.x / before.width * after.width, p.y / before.height * after.height};
        });
    }
    eventDispatcher_->dispatchCustomEvent(kDesignChangedEvent);
}

// Chooses between the portrait and the landscape design and tells whether the size changed.
// Landscape needs a height set above zero and a screen wider than tall; a square screen stays
// portrait. With a height of 960 on 1920 x 1080 the width is 1706.67, rounded to 1707. Callers run
// updateScale afterwards, as the scales depend on the result.
bool Director::pickDesign() {
    const Size before = designSize_;
    landscape_ =
        landscapeHeight_ > 0 && screenSize_.height > 0 && screenSize_.width > screenSize_.height;
    if (landscape_) {
        // Whole points, so that the design (and every place on it) reads the same on every
        // run; the fraction of a point this leaves over is lost at the window's edge.
        designSize_ = Size(std::round(landscapeHeight_ * screenSize_.width / screenSize_.height),
                           landscapeHeight_);
    } else {
        designSize_ = portraitDesign_;
    }
    return designSize_.width != before.width || designSize_.height != before.height;
}

void Director::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    updateScale();
}

void Director::updateScale() {
    if (designSize_.width <= 0 || designSize_.height <= 0 || frameSize_.width <= 0 ||
        frameSize_.height <= 0) {
        // Keeps the scales from being zero, as the methods below divide by them.
        scaleX_ = scaleY_ = 1;
        return;
    }
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::NoBorder:
            scaleX_ = scaleY_ = std::max(sx, sy);
            break;
        case ResolutionPolicy::ShowAll:
            scaleX_ = scaleY_ = std::min(sx, sy);
            break;
        case ResolutionPolicy::ExactFit:
            scaleX_ = sx;
            scaleY_ = sy;
            break;
    }
}

// The part of the design inside the frame. With NoBorder, 960 x 1280 on a 1080 x 1920 frame has
// scale 1.5, so 720 x 1280 shows and the visible origin is (120, 0). Where bars are left over, min
// caps the result at the design size.
Size Director::getVisibleSize() const {
    return {std::min(designSize_.width, frameSize_.width / scaleX_),
            std::min(designSize_.height, frameSize_.height / scaleY_)};
}

Vec2 Director::getVisibleOrigin() const {
    Size visible = getVisibleSize();
    return {(designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2};
}

Vec2 Director::convertToDesign(Vec2 framePoint) const {
    // Negative when the design overflows the frame: in the NoBorder example above it is -180, so
    // frame x 0 maps to design x 120. Subtracting y from the height turns the top-left origin into
    // a bottom-left one.
    float offsetX = (frameSize_.width - designSize_.width * scaleX_) / 2;
    float offsetY = (frameSize_.height - designSize_.height * scaleY_) / 2;
    return {(framePoint.x - offsetX) / scaleX_,
            designSize_.height - (framePoint.y - offsetY) / scaleY_};
}

Vec2 Director::convertToFrame(Vec2 designPoint) const {
    float offsetX = (frameSize_.width - designSize_.width * scaleX_) / 2;
    float offsetY = (frameSize_.height - designSize_.height * scaleY_) / 2;
    return {designPoint.x * scaleX_ + offsetX,
            (designSize_.height - designPoint.y) * scaleY_ + offsetY};
}

// Brings the director back to a fresh start, though the design, screen and frame sizes stay.
// Scenes leave first, while the actions, scheduler and listeners their callbacks may use are still
// in place.
void Director::reset() {
    pending_ = nullptr;
    RefPtr<Scene> old = std::move(running_);
    running_ = nullptr;
    if (auto* fade = dynamic_cast<TransitionFade*>(old.get())) {
        RefPtr<Scene> out, in;
        fade->takeScenes(out, in);
        for (Scene* scene : {out.get(), in.get()})
            if (scene) {
                // Either scene of an interrupted fade may not be running, and onExit is only for
                // one that is; cleanup is due in both cases.
                if (scene->isRunning()) scene->onExit();
                scene->cleanup();
            }
    } else if (old) {
        old->onExit();
        old->cleanup();
    }
    old = nullptr;
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    // The scheduler was just emptied, the action manager's update included, so without this no
    // action would advance after a reset.
    registerActionManager();
    scheduler_->setTimeScale(1);
    eventDispatcher_->removeAllEventListeners();
    eventDispatcher_->setEnabled(true);
    textureCache_->removeAllTextures();
    // Comes after the clearing above, so that objects handed over during it go now and do not wait
    // for the next tick.
    releaseAwaiting();
    time_ = 0;
    frames_ = 0;
    animating_ = true;
}

}  // namespace engine
