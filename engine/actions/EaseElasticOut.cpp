/*
 * Settles an inner action through a sine wave that dies away around the end value; reverse builds
 * an EaseElasticIn.
 */
#include "engine/actions/EaseElasticOut.h"

#include <cmath>
#include <numbers>

#include "engine/actions/EaseElasticIn.h"

namespace engine {

RefPtr<EaseElasticOut> EaseElasticOut::create(RefPtr<Action> inner, float period) {
    if (!inner || !inner->isFinite() || period <= 0) return nullptr;
    return RefPtr<EaseElasticOut>(new EaseElasticOut(std::move(inner), period));
}

RefPtr<Action> EaseElasticOut::clone() const {
    return create(inner_->clone(), period_);
}
RefPtr<Action> EaseElasticOut::reverse() const {
    return EaseElasticIn::create(inner_->reverse(), period_);
}

float EaseElasticOut::curve(float t, float period) {
    // With period 0.3 the formula gives about 1.0005 at t = 1, hence the exact ends.
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    // A quarter wave back, so the curve starts at 1 - 1 = 0.
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * std::numbers::pi_v<float> / period) + 1;
}

}  // namespace engine
