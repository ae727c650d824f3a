/*
 * Sums up frame times and turns them into progress from the start to 1.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace engine {

ActionInterval::ActionInterval(float duration) : Action(std::max(0.0f, duration)) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

float ActionInterval::step(float dt) {
    if (done_) return dt;
    elapsed_ += dt;
    double duration = getDuration();
    done_ = elapsed_ + kTimeEpsilon >= duration;
    float progress = done_ || duration <= 0 ? 1.0f : static_cast<float>(elapsed_ / duration);
    update(progress);
    // With duration 1 and 0.75 elapsed, a dt of 0.5 shows progress 1 and returns 0.25.
    return done_ ? static_cast<float>(std::max(0.0, elapsed_ - duration)) : 0.0f;
}

}  // namespace engine
