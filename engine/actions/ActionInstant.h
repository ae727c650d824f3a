#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Happens at once, the first time it is stepped or reached in a sequence; all of dt is
// handed on.
class ActionInstant : public Action {
  public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return done_; }

  protected:
    ActionInstant() : Action(0) {}
    virtual void execute() = 0;

  private:
    bool done_ = false;
};

}  // namespace engine
