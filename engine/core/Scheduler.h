#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Timed callbacks, keyed per target. Each frame it first runs the per-frame updates in
// priority order (the action manager has the lowest number, so actions move before any
// game callback sees the frame), then the keyed callbacks in the order they were made.
//
// A keyed callback with interval i fires once for every whole interval the clock covers
// (a long frame may fire it several times); each call gets dt = i, the virtual time since
// its previous call, and the remainder carries over to the next frame. Interval 0 fires
// every frame with the frame's dt. A delay postpones the first call; repeat counts the
// calls after the first (kRepeatForever: no end).
class Scheduler {
  public:
    using Callback = std::function<void(float)>;
    // Virtual seconds until a per-frame callback can next change anything (infinity:
    // not before some other callback or an input does).
    using NextChange = std::function<double()>;
    static constexpr unsigned kRepeatForever = UINT_MAX;
    static constexpr int kPrioritySystem = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Scheduling an existing key again replaces its callback and timing.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, void* target, float interval, const std::string& key,
                  bool paused = false);
    void scheduleOnce(Callback callback, void* target, float delay, const std::string& key,
                      bool paused = false);
    // A per-frame timer that only counts time between visible changes (a clock showing
    // whole seconds) says when the next one comes: it still runs in every frame, but it
    // no longer asks for one, so an idle loop sleeps until then.
    // An interval timer says so while its calls would change nothing (a clock standing
    // still under a dialog: infinity): the loop does not wake for them, and the calls that
    // fall while it sleeps are dropped (see sleepStarts), its beat kept.
    void setNextChange(const std::string& key, const void* target, NextChange nextChange);
    // The loop is about to sleep until timeUntilNextCallback or an input: the interval
    // timers whose next change lies beyond their next call drop the calls of the next
    // update (they change nothing), keeping their beat and counting them as made. The
    // headless clock never sleeps, so every call is made there.
    void sleepStarts();
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Every frame with the frame's dt; lower priority first.
    void scheduleUpdate(Callback callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(const void* target) const;

    void unscheduleAllForTarget(void* target);
    // Drops everything, also the system updates.
    void unscheduleAll();

    // Paused targets keep their callbacks but their time stands still.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    void update(float dt);

    // Virtual seconds until the next callback is due: 0 when a per-frame update or a
    // per-frame timer of an unpaused target is live (a timer with a next change: that,
    // or its next call if later), infinity when nothing is scheduled.
    // The system updates (the action manager's) are left out: they do work only while
    // actions run, which ActionManager::hasRunningActions tells. The desktop loop sleeps
    // this long when nothing moves.
    double timeUntilNextCallback() const;
    // Virtual seconds between the calls of the most frequent live interval timer of an
    // unpaused target; infinity when there is none.
    double shortestInterval() const;

    // A factor on every dt (1 is normal speed).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

  private:
    struct Timer;
    struct Update;

    void setPaused(void* target, bool paused);
    void runUpdates(float dt);
    void runTimers(float dt);
    void advance(Timer& timer, float dt);
    static double ownDue(const Timer& timer);
    void fire(Timer& timer, float dt);
    void purgeDead();

    std::vector<std::shared_ptr<Update>> updates_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::set<const void*> pausedTargets_;
    float timeScale_ = 1;
    bool updating_ = false;
    std::uint64_t updateCount_ = 0;
};

}  // namespace engine
