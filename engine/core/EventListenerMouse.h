/*
 * Holds up to three mouse callbacks, of which the dispatcher picks one by the kind of event.
 */
#pragma once

#include <functional>

#include "engine/core/EventListener.h"
#include "engine/core/EventMouse.h"

namespace engine {

class EventListenerMouse : public EventListener {
  public:
    static RefPtr<EventListenerMouse> create();

    std::function<void(EventMouse*)> onMouseDown;
    std::function<void(EventMouse*)> onMouseUp;
    std::function<void(EventMouse*)> onMouseScroll;

    // One callback is enough to be asked; the dispatcher tests the chosen one before calling it.
    bool checkAvailable() const override { return onMouseDown || onMouseUp || onMouseScroll; }
    RefPtr<EventListener> clone() const override;

  protected:
    EventListenerMouse() : EventListener(Kind::Mouse) {}
};

}  // namespace engine
