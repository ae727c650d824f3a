/*
 * Creates and copies mouse listeners.
 */
#include "engine/core/EventListenerMouse.h"

namespace engine {

RefPtr<EventListenerMouse> EventListenerMouse::create() {
    return RefPtr<EventListenerMouse>(new EventListenerMouse());
}

// Copies the three callbacks and the enabled flag. The copy starts unregistered, whatever the
// state of the original.
RefPtr<EventListener> EventListenerMouse::clone() const {
    RefPtr<EventListenerMouse> copy = create();
    copy->onMouseDown = onMouseDown;
    copy->onMouseUp = onMouseUp;
    copy->onMouseScroll = onMouseScroll;
    copy->setEnabled(isEnabled());
    return copy;
}

}  // namespace engine
