/*
 * Passes progress through a curve to an inner action, which is updated but never stepped.
 */
#include "engine/actions/ActionEase.h"

namespace engine {

// The base is built first, so the duration is read before inner is moved.
ActionEase::ActionEase(RefPtr<Action> inner)
    : ActionInterval(inner ? inner->getDuration() : 0), inner_(std::move(inner)) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    inner_->update(ease(t));
}

}  // namespace engine
