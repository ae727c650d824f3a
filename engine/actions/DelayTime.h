/*
 * Adds no step of its own to ActionInterval: only the duration passed to the constructor sets one
 * wait apart from another.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Waits. Its reverse is itself.
class DelayTime : public ActionInterval {
  public:
    static RefPtr<DelayTime> create(float duration);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

  protected:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace engine
