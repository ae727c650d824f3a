/*
 * Calls execute() at most once per start.
 */
#include "engine/actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

float ActionInstant::step(float dt) {
    if (!done_) update(1);
    return dt;
}

void ActionInstant::update(float) {
    if (done_) return;
    // Set before execute(), so a callback that comes back here does nothing.
    done_ = true;
    if (getTarget()) execute();
}

}  // namespace engine
