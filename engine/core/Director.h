#pragma once

#include <memory>

#include "engine/core/Canvas.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/core/Scene.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Scheduler;
class TextureCache;
class TransitionFade;

enum class ResolutionPolicy {
    // Fills the screen keeping the aspect; what sticks out on one axis is cut off.
    NoBorder,
    // Shows all of the design area keeping the aspect, with bars on one axis.
    ShowAll,
    // Stretches the design area over the screen.
    ExactFit,
};

// Owns the clock, the running scene and the per-frame services. The clock moves only by
// the dt given to tick().
class Director {
  public:
    static Director* getInstance();

    // Makes the scene the running one at once (no frame needed).
    void runWithScene(RefPtr<Scene> scene);
    // The change happens at the end of the current (or next) frame; a transition then
    // becomes the running scene until it is done.
    void replaceScene(RefPtr<Scene> scene);
    Scene* getRunningScene() const { return running_; }
    // The scene waiting to take over at the end of the frame, if any.
    Scene* getPendingScene() const { return pending_; }

    // One frame: drain MainThread, run the scheduler (and with it the actions), finish a
    // transition that is done, then apply a pending scene change. Does nothing while the
    // animation is stopped.
    void tick(float dt);
    double getTime() const { return time_; }
    unsigned long getTotalFrames() const { return frames_; }
    // Visits the running scene.
    void draw(Canvas& canvas);

    // The design size of a screen taller than wide (and of every screen while no landscape
    // height is set).
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    void setFrameSize(float width, float height);
    // A screen wider than tall gets a design of its own: `height` points tall and as wide as
    // the screen's shape makes it, so that it fills the screen. 0 keeps the one design.
    void setLandscapeDesignHeight(float height);
    // The screen in pixels: picks the design size for its shape and makes it the frame.
    // A change of design size is announced with kDesignChangedEvent.
    void setScreenSize(float width, float height);
    bool isLandscape() const { return landscape_; }
    static constexpr const char* kDesignChangedEvent = "director_design_changed";
    Size getFrameSize() const { return frameSize_; }
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Screen pixels per design point on each axis.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // The design size.
    Size getWinSize() const { return designSize_; }
    // Screen pixel (origin top left, y down) to design point, and back.
    Vec2 convertToDesign(Vec2 framePoint) const;
    Vec2 convertToFrame(Vec2 designPoint) const;

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    TextureCache* getTextureCache() const { return textureCache_.get(); }

    void setContentScaleFactor(float factor) { contentScaleFactor_ = factor; }
    float getContentScaleFactor() const { return contentScaleFactor_; }

    // Holds a reference until the current frame ends (the next tick's end when called
    // between ticks). Nodes taken out of their parent go here, so a callback that removes
    // its own node can still finish.
    void releaseAtEndOfFrame(Ref* object);
    std::size_t getObjectsAwaitingRelease() const { return awaitingRelease_.size(); }

    // For tests: drops the scenes, schedules, actions, listeners, textures and the clock;
    // keeps the resolution settings.
    void reset();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

  private:
    Director();
    ~Director();

    void registerActionManager();
    void finishTransitionIfDone(float dt);
    void applyPendingScene();
    void beginTransition(TransitionFade* fade);
    void setRunningScene(RefPtr<Scene> scene);
    void updateScale();
    // Picks the design size for the screen; true when it changed.
    bool pickDesign();
    void releaseAwaiting();

    RefPtr<Scene> running_;
    RefPtr<Scene> pending_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<TextureCache> textureCache_;
    RefVector<Ref> awaitingRelease_;

    double time_ = 0;
    unsigned long frames_ = 0;
    bool animating_ = true;
    double animationInterval_ = 1.0 / 60;
    float contentScaleFactor_ = 2;

    Size designSize_{960, 1280};
    Size portraitDesign_{960, 1280};
    Size screenSize_{0, 0};
    float landscapeHeight_ = 0;
    bool landscape_ = false;
    Size frameSize_{960, 1280};
    ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
    float scaleX_ = 1;
    float scaleY_ = 1;
};

}  // namespace engine
