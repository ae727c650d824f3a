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
    virtual void keyReleased(int keyCode) = 0;
};

}  // namespace engine
