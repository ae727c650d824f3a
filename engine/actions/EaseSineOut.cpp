/*
 * Starts an inner action fast and slows it to a stop along a quarter sine; reverse wraps the inner
 * action's reverse in EaseSineIn.
 */
#include "engine/actions/EaseSineOut.h"

#include <cmath>
#include <numbers>

#include "engine/actions/EaseSineIn.h"

namespace engine {

RefPtr<EaseSineOut> EaseSineOut::create(RefPtr<Action> inner) {
    if (!inner || !inner->isFinite()) return nullptr;
    return RefPtr<EaseSineOut>(new EaseSineOut(std::move(inner)));
}

RefPtr<Action> EaseSineOut::clone() const {
    return create(inner_->clone());
}
RefPtr<Action> EaseSineOut::reverse() const {
    return EaseSineIn::create(inner_->reverse());
}

float EaseSineOut::curve(float t) {
    // Halfway, sin(45 degrees) is already about 0.71.
    return std::sin(t * std::numbers::pi_v<float> / 2);
}

}  // namespace engine
