/*
 * Moves a node to a fixed place by turning it into a MoveBy offset at the start and letting MoveBy
 * do the steps before the end.
 */
#include "engine/actions/MoveTo.h"

#include "engine/core/Node.h"

namespace engine {

RefPtr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    return RefPtr<MoveTo>(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs start_, which MoveBy::startWithTarget has just read.
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    if (t < 1) {
        MoveBy::update(t);
    } else if (Node* target = getTarget()) {
        target->setPosition(end_);
    }
}

RefPtr<Action> MoveTo::clone() const {
    return create(getDuration(), end_);
}
RefPtr<Action> MoveTo::reverse() const {
    return create(getDuration(), end_);
}

}  // namespace engine
