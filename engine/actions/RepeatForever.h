#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Runs an action again and again; it is never done (stop it or remove the node).
class RepeatForever : public Action {
  public:
    // Null when the action is null or endless.
    static RefPtr<RepeatForever> create(RefPtr<Action> action);
    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override { return false; }
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    Action* getInnerAction() const { return inner_; }

  protected:
    explicit RepeatForever(RefPtr<Action> action);

  private:
    RefPtr<Action> inner_;
};

}  // namespace engine
