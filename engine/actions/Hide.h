/*
 * An instant action that holds no state of its own, so the earlier visibility of the node is not
 * remembered.
 */
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Makes the node invisible.
class Hide : public ActionInstant {
  public:
    static RefPtr<Hide> create();
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

  protected:
    Hide() = default;
    void execute() override;
};

}  // namespace engine
