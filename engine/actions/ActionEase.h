#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an inner action along a curve of its progress.
class ActionEase : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Action* getInnerAction() const { return inner_; }

  protected:
    explicit ActionEase(RefPtr<Action> inner);
    virtual float ease(float t) const = 0;
    RefPtr<Action> inner_;
};

}  // namespace engine
