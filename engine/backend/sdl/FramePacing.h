#pragma once

namespace engine {

class Director;

// When the frame loop may sleep. Something moving (an action, a fade, a per-frame update)
// needs every frame; otherwise nothing can change on screen before the next scheduled
// callback or the next event, so the loop sleeps until then and an idle game costs
// almost nothing while its clock still ticks every second.
class FramePacing {
  public:
    // Seconds the loop may sleep from now: 0 when the next frame is needed at once, a
    // very large number when nothing at all is scheduled (only an event can wake it).
    static double idleWait(const Director& director);
    // One wait for events in whole milliseconds: the seconds left rounded up (waking a
    // hair early would find nothing due and spin), at most `longest`; an infinite wait is
    // `longest`, never an int made from infinity.
    static int waitMilliseconds(double seconds, int longest);
};

}  // namespace engine
