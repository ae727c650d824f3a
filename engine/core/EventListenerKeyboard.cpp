/*
 * Creates and copies keyboard listeners.
 */
#include "engine/core/EventListenerKeyboard.h"

namespace engine {

RefPtr<EventListenerKeyboard> EventListenerKeyboard::create() {
    return RefPtr<EventListenerKeyboard>(new EventListenerKeyboard());
}

// Callbacks and enabled flag carry over; registration and priority do not, so the copy must be
// added separately.
RefPtr<EventListener> EventListenerKeyboard::clone() const {
    RefPtr<EventListenerKeyboard> copy = create();
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    copy->setEnabled(isEnabled());
    return copy;
}

}  // namespace engine
