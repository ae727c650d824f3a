/*
 * Plays an inner action a set number of times inside one interval. update turns progress into time
 * and walks the rounds: completed_ counts the finished ones, and innerRunning_ tells whether the
 * current one has been started and so still needs a stop.
 */
#include "engine/actions/Repeat.h"

#include <cmath>

namespace engine {

RefPtr<Repeat> Repeat::create(RefPtr<Action> action, unsigned times) {
    if (!action || !action->isFinite()) return nullptr;
    return RefPtr<Repeat>(new Repeat(std::move(action), times));
}

Repeat::Repeat(RefPtr<Action> action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)),
      inner_(std::move(action)),
      times_(times) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

// Each round that the time has passed is finished (update(1), stop) before the next one
// starts from the target's state then, so a long frame repeats whole rounds.
void Repeat::update(float t) {
    double round = inner_->getDuration();
    double time = static_cast<double>(t) * getDuration();
    while (completed_ < times_) {
        Node* target = getTarget();
        if (!target) return;
        if (!innerRunning_) {
            inner_->startWithTarget(target);
            innerRunning_ = true;
        }
        // With rounds of 2 s and completed_ = 1 the round ends at 4 s; time 3 gives the inner
        // progress (3 - 2) / 2 = 0.5.
        double roundEnd = round * (completed_ + 1);
        // For t from 0 up, a zero-length round ends at 0, so it is finished below and does not
        // reach the division.
        if (time + kTimeEpsilon < roundEnd) {
            inner_->update(static_cast<float>((time - round * completed_) / round));
            return;
        }
        inner_->update(1);
        inner_->stop();
        innerRunning_ = false;
        ++completed_;
    }
}

RefPtr<Action> Repeat::clone() const {
    return create(inner_->clone(), times_);
}
RefPtr<Action> Repeat::reverse() const {
    return create(inner_->reverse(), times_);
}

}  // namespace engine
