#pragma once

#include "engine/core/Event.h"
#include "engine/core/Geometry.h"

namespace engine {

// A mouse button or the wheel. The left button also arrives as touch 0, so most screens
// need only touches; this event is for what touches cannot say: which button, and scrolls.
class EventMouse : public Event {
  public:
    enum class Kind { Down, Up, Scroll };
    static constexpr int kButtonLeft = 0;
    static constexpr int kButtonRight = 1;
    static constexpr int kButtonMiddle = 2;

    EventMouse(Kind kind, int button, Vec2 location, float scrollY)
        : Event(Type::Mouse),
          kind_(kind),
          button_(button),
          location_(location),
          scrollY_(scrollY) {}

    Kind getKind() const { return kind_; }
    int getButton() const { return button_; }
    // Design point.
    Vec2 getLocation() const { return location_; }
    // Wheel steps (fractions from a touchpad); positive when turned away from the player,
    // which shows what lies above.
    float getScrollY() const { return scrollY_; }

  private:
    Kind kind_;
    int button_;
    Vec2 location_;
    float scrollY_;
};

}  // namespace engine
