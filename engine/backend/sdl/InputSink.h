#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// Where translated input goes: the director's event dispatcher in the game, a recorder
// in tests. Points are design points.
class InputSink {
  public:
    virtual ~InputSink() = default;
    virtual void touchBegan(int id, Vec2 point) = 0;
    virtual void touchMoved(int id, Vec2 point) = 0;
    virtual void touchEnded(int id, Vec2 point) = 0;
    virtual void touchCancelled(int id, Vec2 point) = 0;
    // Engine key codes with the kMod bits held; a key held down repeats its press.
    virtual void keyPressed(int keyCode, int modifiers) = 0;
    virtual void keyReleased(int keyCode, int modifiers) = 0;
    // Buttons other than the left one (that one is touch 0), and the wheel in steps.
    virtual void mouseButton(int button, bool down, Vec2 point) = 0;
    virtual void mouseScroll(Vec2 point, float steps) = 0;
};

}  // namespace engine
