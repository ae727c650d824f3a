#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// Drives the director without a window: a fixed 1/60 s frame, and touches put straight into
// the event dispatcher, each gesture spread over real frames as a finger would be.
class HeadlessRunner {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Runs whole frames until `seconds` have passed (at least one frame for any positive
    // time); returns the number of frames run.
    unsigned long advance(double seconds);
    // Exactly n frames.
    void frames(unsigned long n);
    unsigned long getFrameCount() const { return frames_; }

    // Touch down, one frame, touch up at the same design point.
    void tap(Vec2 point);
    // Touch down at from, moves over `seconds` (one per frame) to to, touch up there.
    void drag(Vec2 from, Vec2 to, double seconds = 0.3);
    void keyBack();

    void touchDown(Vec2 point);
    void touchMove(Vec2 point);
    void touchUp(Vec2 point);

  private:
    unsigned long frames_ = 0;
    int touchId_ = 0;
    // Carries the part of a requested time shorter than a frame to the next advance, so
    // advance(0.5) twice runs as many frames as advance(1.0).
    double owed_ = 0;
};

}  // namespace engine
