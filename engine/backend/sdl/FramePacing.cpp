#include "engine/backend/sdl/FramePacing.h"

#include <algorithm>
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
    const double due = director.getScheduler()->timeUntilNextCallback();
    // A callback due within the frame might as well run in the next frame.
    return due <= director.getAnimationInterval() ? 0 : std::max(0.0, due);
}

int FramePacing::waitMilliseconds(double seconds, int longest) {
    const double ms = std::ceil(seconds * 1000);
    if (!(ms < longest)) return longest;  // infinity (and NaN) too
    return ms > 0 ? static_cast<int>(ms) : 0;
}

}  // namespace engine
