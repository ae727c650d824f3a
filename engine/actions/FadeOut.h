/*
 * A FadeTo with its end fixed at 0; the start is read when the action begins.
 */
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
  public:
    static RefPtr<FadeOut> create(float duration);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

  protected:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace engine
