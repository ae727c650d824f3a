/*
 * Makes touch listeners and clones them: a clone gets the callbacks, the swallow setting and the
 * enabled state, but starts with no claimed touches, because claimed_ is not copied.
 */
#include "engine/core/EventListenerTouchOneByOne.h"

namespace engine {

RefPtr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return RefPtr<EventListenerTouchOneByOne>(new EventListenerTouchOneByOne());
}

RefPtr<EventListener> EventListenerTouchOneByOne::clone() const {
    RefPtr<EventListenerTouchOneByOne> copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->swallow_ = swallow_;
    copy->setEnabled(isEnabled());
    return copy;
}

}  // namespace engine
