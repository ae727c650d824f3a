#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Overshoots and settles in damped waves; period is the length of one wave in progress units.
class EaseElasticOut : public ActionEase {
  public:
    // Null when the inner action is null or endless.
    static RefPtr<EaseElasticOut> create(RefPtr<Action> inner, float period = 0.3f);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    float getPeriod() const { return period_; }
    static float curve(float t, float period);

  protected:
    EaseElasticOut(RefPtr<Action> inner, float period)
        : ActionEase(std::move(inner)), period_(period) {}
    float ease(float t) const override { return curve(t, period_); }

  private:
    float period_;
};

}  // namespace engine
