/*
 * Bends the progress of an inner action so that it falls to its end and bounces there. Reversing
 * pairs it with EaseBounceIn, which derives its curve from this one.
 */
#include "engine/actions/EaseBounceOut.h"

#include <cmath>
#include <numbers>

#include "engine/actions/EaseBounceIn.h"

namespace engine {

RefPtr<EaseBounceOut> EaseBounceOut::create(RefPtr<Action> inner) {
    if (!inner || !inner->isFinite()) return nullptr;
    return RefPtr<EaseBounceOut>(new EaseBounceOut(std::move(inner)));
}

RefPtr<Action> EaseBounceOut::clone() const {
    return create(inner_->clone());
}
RefPtr<Action> EaseBounceOut::reverse() const {
    return EaseBounceIn::create(inner_->reverse());
}

float EaseBounceOut::curve(float t) {
    // Four parabolas: the fall and three bounces of 3/4, 15/16 and 63/64 of the height.
    constexpr float k = 7.5625f;
    if (t < 1 / 2.75f) return k * t * t;
    if (t < 2 / 2.75f) {
        // Centres the parabola on the middle of its span, 1 to 2 over 2.75, so it dips to 0.75
        // there and meets 1 at both edges.
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

}  // namespace engine
