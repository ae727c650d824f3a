#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Geometry.h"

namespace engine {

// Moves along a Catmull-Rom spline (tension 0.5) through the points, in equal time per
// segment; the ends are clamped, so the node starts at the first point and stops at the last.
class CatmullRomTo : public ActionInterval {
  public:
    // Null without points.
    static RefPtr<CatmullRomTo> create(float duration, const std::vector<Vec2>& points);
    void update(float t) override;
    RefPtr<Action> clone() const override;
    // The same points, the other way.
    RefPtr<Action> reverse() const override;
    const std::vector<Vec2>& getPoints() const { return points_; }
    // The spline point at progress t, for tests and drawing helpers.
    Vec2 pointAt(float t) const;

  protected:
    CatmullRomTo(float duration, std::vector<Vec2> points);

  private:
    std::vector<Vec2> points_;
};

}  // namespace engine
