/*
 * Swings in growing waves before the main move: the EaseElasticOut curve is mirrored in time and
 * value with the same period, and reverse swaps to EaseElasticOut.
 */
#include "engine/actions/EaseElasticIn.h"

#include <cmath>
#include <numbers>

#include "engine/actions/EaseElasticOut.h"

namespace engine {

RefPtr<EaseElasticIn> EaseElasticIn::create(RefPtr<Action> inner, float period) {
    // The curve divides by the period, so zero is refused.
    if (!inner || !inner->isFinite() || period <= 0) return nullptr;
    return RefPtr<EaseElasticIn>(new EaseElasticIn(std::move(inner), period));
}

RefPtr<Action> EaseElasticIn::clone() const {
    return create(inner_->clone(), period_);
}
RefPtr<Action> EaseElasticIn::reverse() const {
    return EaseElasticOut::create(inner_->reverse(), period_);
}

float EaseElasticIn::curve(float t, float period) {
    return 1 - EaseElasticOut::curve(1 - t, period);
}

}  // namespace engine
