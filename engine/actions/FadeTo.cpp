/*
 * Interpolates a node's opacity between the value read in startWithTarget and the given end, so
 * startWithTarget has to run before update.
 */
#include "engine/actions/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

RefPtr<FadeTo> FadeTo::create(float duration, std::uint8_t opacity) {
    return RefPtr<FadeTo>(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    Node* target = getTarget();
    if (!target) return;
    float value = static_cast<float>(start_) + (static_cast<float>(end_) - start_) * t;
    // From 0 to 255, t = 1.2 gives 306, which would wrap to 50 in eight bits without the clamp.
    target->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

RefPtr<Action> FadeTo::clone() const {
    return create(getDuration(), end_);
}
RefPtr<Action> FadeTo::reverse() const {
    return create(getDuration(), end_);
}

}  // namespace engine
