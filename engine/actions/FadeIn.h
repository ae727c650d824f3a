/*
 * A FadeTo with its end fixed at 255, starting from the opacity the node has then.
 */
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
  public:
    static RefPtr<FadeIn> create(float duration);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

  protected:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

}  // namespace engine
