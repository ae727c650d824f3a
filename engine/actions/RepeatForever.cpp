/*
 * Runs a finite action over and over, restarting it within the same frame with the time the last
 * round left over, so rounds keep their rhythm on long frames.
 */
#include "engine/actions/RepeatForever.h"

namespace engine {

RefPtr<RepeatForever> RepeatForever::create(RefPtr<Action> action) {
    if (!action || !action->isFinite()) return nullptr;
    return RefPtr<RepeatForever>(new RepeatForever(std::move(action)));
}

RepeatForever::RepeatForever(RefPtr<Action> action) : Action(kForever), inner_(std::move(action)) {}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

float RepeatForever::step(float dt) {
    float left = inner_->step(dt);
    // An instant round would never use up time; it runs once per frame instead.
    bool timeless = inner_->getDuration() <= kTimeEpsilon;
    // A 1 s round stepped by 2.5 s finishes twice and leaves the third at 0.5 s.
    while (inner_->isDone() && getTarget()) {
        inner_->stop();
        inner_->startWithTarget(getTarget());
        if (timeless || left <= 0) break;
        left = inner_->step(left);
    }
    // Never done, so no time is left over for a following action.
    return 0;
}

RefPtr<Action> RepeatForever::clone() const {
    return create(inner_->clone());
}
RefPtr<Action> RepeatForever::reverse() const {
    return create(inner_->reverse());
}

}  // namespace engine
