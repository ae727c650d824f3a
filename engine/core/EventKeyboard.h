#pragma once

#include "engine/core/Event.h"
#include "engine/core/KeyCode.h"

namespace engine {

// A key pressed or released, with the modifier keys held at the time (kModShift ...).
class EventKeyboard : public Event {
  public:
    EventKeyboard(int keyCode, int modifiers, bool pressed)
        : Event(Type::Keyboard), keyCode_(keyCode), modifiers_(modifiers), pressed_(pressed) {}

    int getKeyCode() const { return keyCode_; }
    int getModifiers() const { return modifiers_; }
    bool hasModifier(int bit) const { return (modifiers_ & bit) != 0; }
    bool isPressed() const { return pressed_; }

  private:
    int keyCode_;
    int modifiers_;
    bool pressed_;
};

}  // namespace engine
