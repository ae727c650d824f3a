#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/EventListener.h"
#include "engine/core/KeyCode.h"

namespace engine {

// The event passed along is an EventKeyboard: it also tells the modifiers held.
class EventListenerKeyboard : public EventListener {
  public:
    static RefPtr<EventListenerKeyboard> create();

    std::function<void(int keyCode, Event*)> onKeyPressed;
    std::function<void(int keyCode, Event*)> onKeyReleased;

    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
    RefPtr<EventListener> clone() const override;

  protected:
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
};

}  // namespace engine
