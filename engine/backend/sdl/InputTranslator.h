#pragma once

#include <cstdint>
#include <map>

#include "engine/backend/sdl/InputSink.h"
#include "engine/backend/sdl/Viewport.h"

union SDL_Event;

namespace engine {

// Turns SDL's mouse, finger and key events into the engine's touches and keys. The left
// mouse button is touch 0; each finger gets its own id from 1 up. A touch that can no
// longer end normally (focus lost, window hidden, mouse gone with the button held) is
// cancelled, so no screen keeps following it.
class InputTranslator {
  public:
    static constexpr int kMouseTouchId = 0;

    explicit InputTranslator(InputSink& sink) : sink_(sink) {}

    // Window size in SDL's window coordinates (mouse events) and the drawable's mapping
    // (pixels); they differ on high-DPI screens.
    void setGeometry(int windowWidth, int windowHeight, const Viewport& viewport);
    // True when the event was input for the game.
    bool handle(const SDL_Event& event);
    void cancelAll();
    bool hasTouchInProgress() const { return mouseHeld_ || !fingers_.empty(); }

  private:
    struct Finger {
        int id;
        Vec2 last;
    };

    bool handleWindowEvent(const SDL_Event& event);
    bool handleMouse(const SDL_Event& event);
    bool handleFinger(const SDL_Event& event);
    bool handleKey(const SDL_Event& event);
    Vec2 fromWindow(float x, float y) const;
    bool insideWindow(int x, int y) const;
    int freeFingerId() const;

    InputSink& sink_;
    int windowWidth_ = 1;
    int windowHeight_ = 1;
    Viewport viewport_;
    bool mouseHeld_ = false;
    Vec2 mouseLast_;
    std::map<std::int64_t, Finger> fingers_;
};

}  // namespace engine
