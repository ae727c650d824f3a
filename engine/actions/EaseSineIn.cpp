/*
 * Starts an inner action slowly and ends it at full speed along a quarter cosine; reverse wraps
 * the inner action's reverse in EaseSineOut.
 */
#include "engine/actions/EaseSineIn.h"

#include <cmath>
#include <numbers>

#include "engine/actions/EaseSineOut.h"

namespace engine {

RefPtr<EaseSineIn> EaseSineIn::create(RefPtr<Action> inner) {
    if (!inner || !inner->isFinite()) return nullptr;
    return RefPtr<EaseSineIn>(new EaseSineIn(std::move(inner)));
}

RefPtr<Action> EaseSineIn::clone() const {
    return create(inner_->clone());
}
RefPtr<Action> EaseSineIn::reverse() const {
    return EaseSineOut::create(inner_->reverse());
}

float EaseSineIn::curve(float t) {
    // Halfway, 1 - cos(45 degrees) is about 0.29.
    return 1 - std::cos(t * std::numbers::pi_v<float> / 2);
}

}  // namespace engine
