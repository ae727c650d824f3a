#pragma once

#include "engine/actions/MoveBy.h"

namespace engine {

class MoveTo : public MoveBy {
  public:
    static RefPtr<MoveTo> create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    // Ends exactly on the target: start + (end - start) is not always end in floats, and a
    // node left a hair off its place no longer equals the place it was sent to.
    void update(float t) override;
    RefPtr<Action> clone() const override;
    // The way back is not known before the move starts: a move to the same place.
    RefPtr<Action> reverse() const override;

  protected:
    MoveTo(float duration, Vec2 position) : MoveBy(duration, Vec2()), end_(position) {}

  private:
    Vec2 end_;
};

}  // namespace engine
