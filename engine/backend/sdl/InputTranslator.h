#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/backend/sdl/InputSink.h"
#include "engine/backend/sdl/Viewport.h"

union SDL_Event;

namespace engine {

// Turns SDL's mouse, finger and key events into the engine's touches, keys, buttons and
// wheel. The left mouse button is touch 0; each finger gets its own id from 1 up. A touch
// that can no longer end normally (focus lost, window hidden, mouse gone with the button
// held) is cancelled, so no screen keeps following it. A second finger that comes down soon
// after the first, before either has moved, makes a two-finger tap: the first finger's touch
// is cancelled and, when both lift without moving, the right button is clicked where the
// first came down. Keys come as presses (repeated while held) and releases.
class InputTranslator {
  public:
    static constexpr int kMouseTouchId = 0;
    static constexpr unsigned kTwoFingerWindowMs = 300;
    static constexpr float kTwoFingerSlop = 30;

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
        Vec2 start;
        unsigned downAt;
    };
    struct TwoFingerTap {
        std::vector<std::int64_t> fingers;
        Vec2 at;
        bool moved = false;
    };

    bool handleWindowEvent(const SDL_Event& event);
    bool handleMouse(const SDL_Event& event);
    bool handleFinger(const SDL_Event& event);
    bool handleKey(const SDL_Event& event);
    bool handleWheel(const SDL_Event& event);
    bool startTwoFingerTap(std::int64_t sdlId, unsigned time);
    bool followTwoFingerTap(const SDL_Event& event, Vec2 at);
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
    std::optional<TwoFingerTap> twoFingerTap_;
};

}  // namespace engine
