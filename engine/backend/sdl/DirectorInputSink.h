#pragma once

#include "engine/backend/sdl/InputSink.h"

namespace engine {

// Hands translated input to the director's event dispatcher.
class DirectorInputSink : public InputSink {
  public:
    void touchBegan(int id, Vec2 point) override;
    void touchMoved(int id, Vec2 point) override;
    void touchEnded(int id, Vec2 point) override;
    void touchCancelled(int id, Vec2 point) override;
    void keyReleased(int keyCode) override;
};

}  // namespace engine
