#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action with a duration; step() turns elapsed time into update(progress).
class ActionInterval : public Action {
  public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    double getElapsed() const { return elapsed_; }

  protected:
    explicit ActionInterval(float duration);

  private:
    double elapsed_ = 0;
    bool done_ = false;
};

}  // namespace engine
