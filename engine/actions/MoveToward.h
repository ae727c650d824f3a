#pragma once

#include <functional>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Geometry.h"

namespace engine {

// Moves a node to a place that may change while it moves: the end is asked for at every
// step, so the node lands wherever its place is by then. With an end that stays put it moves
// exactly as MoveTo does.
class MoveToward : public ActionInterval {
  public:
    static RefPtr<MoveToward> create(float duration, std::function<Vec2()> end);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    // The way back is not known before the move starts: a move to the same place.
    RefPtr<Action> reverse() const override;

  protected:
    MoveToward(float duration, std::function<Vec2()> end)
        : ActionInterval(duration), end_(std::move(end)) {}

  private:
    std::function<Vec2()> end_;
    Vec2 start_;
};

}  // namespace engine
