#include "engine/backend/sdl/FramePacing.h"

#include <algorithm>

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

}  // namespace engine
