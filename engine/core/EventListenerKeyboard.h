#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/EventListener.h"

namespace engine {

// Escape on the desktop, the back key on Android.
inline constexpr int kKeyBack = 6;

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
