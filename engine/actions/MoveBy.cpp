/*
 * Moves a node by an offset from where it stands when the action starts. Each update is computed
 * from that start, so rounding does not add up and position changes made in between are
 * overwritten.
 */
#include "engine/actions/MoveBy.h"

#include "engine/core/Node.h"

namespace engine {

RefPtr<MoveBy> MoveBy::create(float duration, const Vec2& delta) {
    return RefPtr<MoveBy>(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (Node* target = getTarget()) target->setPosition(start_ + delta_ * t);
}

RefPtr<Action> MoveBy::clone() const {
    return create(getDuration(), delta_);
}
RefPtr<Action> MoveBy::reverse() const {
    return create(getDuration(), -delta_);
}

}  // namespace engine
