#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// The card-flip turn: the camera orbits the node about its vertical axis. In 2D only the
// z angle shows, as Node::setCameraTurn (a horizontal squeeze of |cos|); radius and the x
// angle are kept for reverse() and clone().
class OrbitCamera : public ActionInterval {
  public:
    static RefPtr<OrbitCamera> create(float duration, float radius, float deltaRadius, float angleZ,
                                      float deltaAngleZ, float angleX, float deltaAngleX);
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

  protected:
    OrbitCamera(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                float angleX, float deltaAngleX);

  private:
    float radius_;
    float deltaRadius_;
    float angleZ_;
    float deltaAngleZ_;
    float angleX_;
    float deltaAngleX_;
};

}  // namespace engine
