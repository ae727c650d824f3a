#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Lands with three shrinking bounces.
class EaseBounceOut : public ActionEase {
  public:
    // Null when the inner action is null or endless.
    static RefPtr<EaseBounceOut> create(RefPtr<Action> inner);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    // The curve itself, for tests and for other eases.
    static float curve(float t);

  protected:
    explicit EaseBounceOut(RefPtr<Action> inner) : ActionEase(std::move(inner)) {}
    float ease(float t) const override { return curve(t); }
};

}  // namespace engine
