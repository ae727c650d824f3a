/*
 * Bounces at the start: the EaseBounceOut curve is mirrored in time and value, so small hops grow
 * into the full move.
 */
#include "engine/actions/EaseBounceIn.h"

#include <cmath>
#include <numbers>

#include "engine/actions/EaseBounceOut.h"

namespace engine {

RefPtr<EaseBounceIn> EaseBounceIn::create(RefPtr<Action> inner) {
    if (!inner || !inner->isFinite()) return nullptr;
    return RefPtr<EaseBounceIn>(new EaseBounceIn(std::move(inner)));
}

RefPtr<Action> EaseBounceIn::clone() const {
    return create(inner_->clone());
}
RefPtr<Action> EaseBounceIn::reverse() const {
    // Null if the inner action's reverse is null or endless.
    return EaseBounceOut::create(inner_->reverse());
}

float EaseBounceIn::curve(float t) {
    return 1 - EaseBounceOut::curve(1 - t);
}

}  // namespace engine
