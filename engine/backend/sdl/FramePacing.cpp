#include "engine/backend/sdl/FramePacing.h"

#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace engine {

double FramePacing::idleWait(const Director& director) {
    const Scene* running = director.getRunningScene();
    if (!running || running->isTransition() || director.getPendingScene()) return 0;
    if (director.getActionManager()->hasRunningActions()) return 0;
    const Scheduler& scheduler = *director.getScheduler();
    // A timer faster than the frames needs every frame.
    if (scheduler.shortestInterval() <= director.getAnimationInterval()) return 0;
    const double due = scheduler.timeUntilNextCallback();
    // A callback due later within this frame is slept until, not met by a frame ticked
    // early that finds nothing due (two timers a few milliseconds apart, as a clock and
    // another once-a-second check, so cost one frame each instead of three).
    constexpr double kAtOnce = 0.001;
    return due <= kAtOnce ? 0 : due;
}

int FramePacing::waitMilliseconds(double seconds, int longest) {
    const double ms = std::ceil(seconds * 1000);
    if (!(ms < longest)) return longest;  // infinity (and NaN) too
    return ms > 0 ? static_cast<int>(ms) : 0;
}

}  // namespace engine
