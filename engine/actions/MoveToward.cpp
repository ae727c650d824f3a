/*
 * Moves a node from its starting place towards an end that a function returns anew at each update,
 * while the start stays fixed.
 */
#include "engine/actions/MoveToward.h"

#include "engine/core/Node.h"

namespace engine {

RefPtr<MoveToward> MoveToward::create(float duration, std::function<Vec2()> end) {
    return RefPtr<MoveToward>(new MoveToward(duration, std::move(end)));
}

void MoveToward::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveToward::update(float t) {
    Node* target = getTarget();
    if (!target) return;
    // Asked once per update, so both uses below see the same place; an empty function would throw
    // here.
    const Vec2 end = end_();
    // Ends exactly on the place, as MoveTo does.
    target->setPosition(t < 1 ? start_ + (end - start_) * t : end);
}

RefPtr<Action> MoveToward::clone() const {
    return create(getDuration(), end_);
}
RefPtr<Action> MoveToward::reverse() const {
    return create(getDuration(), end_);
}

}  // namespace engine
