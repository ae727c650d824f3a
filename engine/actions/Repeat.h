#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an action a number of times, restarting it from the target's state each time.
class Repeat : public ActionInterval {
  public:
    // Null when the action is null or endless.
    static RefPtr<Repeat> create(RefPtr<Action> action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    unsigned getTimes() const { return times_; }

  protected:
    Repeat(RefPtr<Action> action, unsigned times);

  private:
    RefPtr<Action> inner_;
    unsigned times_;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

}  // namespace engine
