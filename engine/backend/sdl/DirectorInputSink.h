/*
 * An input sink with no fields of its own: the overrides pass their arguments straight on, so ids,
 * points and codes must arrive in the form the dispatcher expects.
 */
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
    void keyPressed(int keyCode, int modifiers) override;
    void keyReleased(int keyCode, int modifiers) override;
    void mouseButton(int button, bool down, Vec2 point) override;
    void mouseScroll(Vec2 point, float steps) override;
};

}  // namespace engine
