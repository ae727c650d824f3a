/*
 * Scales a node from the factors it has at the start to the given ones, each axis on its own. The
 * start values are read in startWithTarget, and update interpolates from them.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/core/Node.h"

namespace engine {

RefPtr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

RefPtr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return RefPtr<ScaleTo>(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (Node* target = getTarget()) {
        target->setScaleX(startX_ + (endX_ - startX_) * t);
        target->setScaleY(startY_ + (endY_ - startY_) * t);
    }
}

RefPtr<Action> ScaleTo::clone() const {
    return create(getDuration(), endX_, endY_);
}
RefPtr<Action> ScaleTo::reverse() const {
    // The start factors are not known before the run, so this scales to the same end.
    return create(getDuration(), endX_, endY_);
}

}  // namespace engine
