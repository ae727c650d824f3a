#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
  public:
    static RefPtr<ScaleTo> create(float duration, float scale);
    static RefPtr<ScaleTo> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    // The start is not known before the action runs: a scale to the same factors.
    RefPtr<Action> reverse() const override;

  protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}

  private:
    float endX_;
    float endY_;
    float startX_ = 1;
    float startY_ = 1;
};

}  // namespace engine
