#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// Drives the director without a window: a fixed 1/60 s frame, and touches put straight into
// the event dispatcher, each gesture spread over real frames as a finger would be.
class HeadlessRunner {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Runs the whole frames nearest to `seconds` (1.5 s is 90 frames); returns how many.
    // The rounding error carries to the next call, so ten calls of 0.01 s run 6 frames.
    unsigned long advance(double seconds);
    // Exactly n frames.
    void frames(unsigned long n);
    unsigned long getFrameCount() const { return frames_; }

    // Touch down, one frame, touch up at the same design point.
    void tap(Vec2 point);
    // Touch down at from, moves over `seconds` (one per frame) to to, touch up there.
    void drag(Vec2 from, Vec2 to, double seconds = 0.3);
    void keyBack();
    // A key pressed and released at once with the kMod bits held; the back key (code 6) is
    // only released, as a dialog listens for it.
    void key(int keyCode, int modifiers = 0);
    // The right button pressed and released at a design point; the wheel turned by `steps`.
    void rightClick(Vec2 point);
    void wheel(Vec2 point, float steps);

    void touchDown(Vec2 point);
    void touchMove(Vec2 point);
    void touchUp(Vec2 point);

  private:
    unsigned long frames_ = 0;
    int touchId_ = 0;
    // Requested time not yet run (negative: run ahead), carried between advance calls.
    double owed_ = 0;
};

}  // namespace engine
