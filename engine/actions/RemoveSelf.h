#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Takes the node out of its parent, with clean-up unless told otherwise.
class RemoveSelf : public ActionInstant {
  public:
    static RefPtr<RemoveSelf> create(bool cleanup = true);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

  protected:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    void execute() override;

  private:
    bool cleanup_;
};

}  // namespace engine
