#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/core/Geometry.h"

namespace engine {

// Puts the node at a position at once.
class Place : public ActionInstant {
  public:
    static RefPtr<Place> create(const Vec2& position);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

  protected:
    explicit Place(Vec2 position) : position_(position) {}
    void execute() override;

  private:
    Vec2 position_;
};

}  // namespace engine
