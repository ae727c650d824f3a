/*
 * An instant action whose work sits in execute; the protected constructor leaves create as the way
 * to get one.
 */
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Makes the node visible.
class Show : public ActionInstant {
  public:
    static RefPtr<Show> create();
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

  protected:
    Show() = default;
    void execute() override;
};

}  // namespace engine
