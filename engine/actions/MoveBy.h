/*
 * A move whose length is fixed and whose start is read late; MoveTo derives from it.
 */
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Geometry.h"

namespace engine {

class MoveBy : public ActionInterval {
  public:
    static RefPtr<MoveBy> create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    // Moves back by the same amount.
    RefPtr<Action> reverse() const override;

  protected:
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    // Protected because MoveTo works it out from start_ when it starts.
    Vec2 delta_;
    Vec2 start_;
};

}  // namespace engine
