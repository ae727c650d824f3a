/*
 * Builds custom-event listeners and runs their callback when the dispatcher calls invoke().
 */
#include "engine/core/EventListenerCustom.h"

namespace engine {

RefPtr<EventListenerCustom> EventListenerCustom::create(const std::string& eventName,
                                                        Callback callback) {
    return RefPtr<EventListenerCustom>(new EventListenerCustom(eventName, std::move(callback)));
}

EventListenerCustom::EventListenerCustom(std::string eventName, Callback callback)
    : EventListener(Kind::Custom),
      eventName_(std::move(eventName)),
      callback_(std::move(callback)) {}

// The copy shares name, callback and enabled flag but is not registered and has no priority; it
// must be added to a dispatcher itself.
RefPtr<EventListener> EventListenerCustom::clone() const {
    RefPtr<EventListenerCustom> copy = create(eventName_, callback_);
    copy->setEnabled(isEnabled());
    return copy;
}

void EventListenerCustom::invoke(EventCustom* event) const {
    // Does nothing when the callback is empty.
    if (callback_) callback_(event);
}

}  // namespace engine
