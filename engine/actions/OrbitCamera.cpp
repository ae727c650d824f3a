/*
 * Turns a node like a flipping card: update works out the z angle at progress t, wraps it and
 * hands it to Node::setCameraTurn. The radius and x angle values take no part in update and only
 * pass through create, clone and reverse.
 */
#include "engine/actions/OrbitCamera.h"

#include <cmath>

#include "engine/core/Node.h"

namespace engine {

RefPtr<OrbitCamera> OrbitCamera::create(float duration, float radius, float deltaRadius,
                                        float angleZ, float deltaAngleZ, float angleX,
                                        float deltaAngleX) {
    return RefPtr<OrbitCamera>(
        new OrbitCamera(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX));
}

OrbitCamera::OrbitCamera(float duration, float radius, float deltaRadius, float angleZ,
                         float deltaAngleZ, float angleX, float deltaAngleX)
    : ActionInterval(duration),
      radius_(radius),
      deltaRadius_(deltaRadius),
      angleZ_(angleZ),
      deltaAngleZ_(deltaAngleZ),
      angleX_(angleX),
      deltaAngleX_(deltaAngleX) {}

// The turn is kept in [0, 360): a flip that goes on from 270 to 360 comes out flat, not
// at 360 degrees of accumulated turn.
void OrbitCamera::update(float t) {
    Node* target = getTarget();
    if (!target) return;
    // From 270 by 90, t = 1 gives 360 and wraps to 0.
    float angle = std::fmod(angleZ_ + deltaAngleZ_ * t, 360.0f);
    // fmod keeps the sign of its first argument: -90 stays -90 and becomes 270 here.
    if (angle < 0) angle += 360.0f;
    target->setCameraTurn(angle);
}

RefPtr<Action> OrbitCamera::clone() const {
    return create(getDuration(), radius_, deltaRadius_, angleZ_, deltaAngleZ_, angleX_,
                  deltaAngleX_);
}

RefPtr<Action> OrbitCamera::reverse() const {
    // Starts where this orbit ends: 0 by 90 becomes 90 by -90.
    return create(getDuration(), radius_ + deltaRadius_, -deltaRadius_, angleZ_ + deltaAngleZ_,
                  -deltaAngleZ_, angleX_ + deltaAngleX_, -deltaAngleX_);
}

}  // namespace engine
