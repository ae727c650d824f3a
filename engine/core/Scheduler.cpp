/*
 * Runs per-frame and timed callbacks from two lists of shared entries, one kept in priority order,
 * the other in order of scheduling. Removing or replacing marks an entry dead; purgeDead erases
 * the marked ones, but not while an update runs, so callbacks may change the lists freely. An
 * update scales the time, numbers the pass and runs the per-frame entries before the timers;
 * entries born in that pass wait for the next. Pausing goes by target, through one set that both
 * lists share.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
// Frame times are sums of floats; a firing due within this of now is due now.
constexpr double kEpsilon = 1e-6;
}  // namespace

// The elapsed time counts towards the delay first, then towards the interval, keeping the
// remainder after a call. A bornInUpdate of 0 means made outside an update; passes count from 1,
// so such a timer can run in the very next one.
struct Scheduler::Timer {
    Callback callback;
    void* target;
    std::string key;
    double interval;
    unsigned repeat;  // calls after the first
    double delay;
    double elapsed = 0;
    unsigned calls = 0;
    bool waitingForDelay;
    bool dead = false;
    std::uint64_t bornInUpdate;
    NextChange nextChange;      // when a call can next change anything
    bool sleptThrough = false;  // the loop sleeps past its calls: the next update drops them
};

struct Scheduler::Update {
    Callback callback;
    void* target;
    int priority;
    bool dead = false;
    std::uint64_t bornInUpdate;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback) return;
    // The old entry may be the one calling us right now, so it is retired, not rewritten.
    for (auto& t : timers_)
        if (!t->dead && t->target == target && t->key == key) t->dead = true;
    auto timer = std::make_shared<Timer>();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.0f, delay);
    timer->waitingForDelay = delay > 0;
    timer->bornInUpdate = updating_ ? updateCount_ : 0;
    timers_.push_back(std::move(timer));
    // The pause state belongs to the target, not the key: scheduling with paused false also
    // resumes everything else the target has.
    setPaused(target, paused);
}

void Scheduler::schedule(Callback callback, void* target, float interval, const std::string& key,
                         bool paused) {
    schedule(std::move(callback), target, interval, kRepeatForever, 0, paused, key);
}

void Scheduler::scheduleOnce(Callback callback, void* target, float delay, const std::string& key,
                             bool paused) {
    // With repeat 0 the first call is also the last, so the zero interval never comes into play.
    schedule(std::move(callback), target, 0, 0, delay, paused, key);
}

// Reaches only a live timer that exists already, so it must follow schedule; scheduling the key
// again makes a new timer without it.
void Scheduler::setNextChange(const std::string& key, const void* target, NextChange nextChange) {
    for (auto& t : timers_)
        if (!t->dead && t->target == target && t->key == key) t->nextChange = nextChange;
}

void Scheduler::sleepStarts() {
    for (auto& t : timers_) {
        // With interval 1 and 0.4 elapsed, the next call is 0.6 away: a next change in 5 marks the
        // timer, one in 0.5 does not.
        t->sleptThrough = !t->dead && t->nextChange && t->interval > 0 && !t->waitingForDelay &&
                          !isTargetPaused(t->target) && t->nextChange() > ownDue(*t);
    }
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (auto& t : timers_)
        if (t->target == target && t->key == key) t->dead = true;
    purgeDead();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const std::shared_ptr<Timer>& t) {
        return !t->dead && t->target == target && t->key == key;
    });
}

void Scheduler::scheduleUpdate(Callback callback, void* target, int priority, bool paused) {
    if (!callback) return;
    for (auto& u : updates_)
        if (u->target == target) u->dead = true;
    auto update = std::make_shared<Update>();
    update->callback = std::move(callback);
    update->target = target;
    update->priority = priority;
    update->bornInUpdate = updating_ ? updateCount_ : 0;
    // After every entry of the same or a lower priority number: equal ones keep their order.
    auto at =
        std::upper_bound(updates_.begin(), updates_.end(), priority,
                         [](int p, const std::shared_ptr<Update>& u) { return p < u->priority; });
    updates_.insert(at, std::move(update));
    setPaused(target, paused);
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& u : updates_)
        if (u->target == target) u->dead = true;
    purgeDead();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return std::any_of(updates_.begin(), updates_.end(), [&](const std::shared_ptr<Update>& u) {
        return !u->dead && u->target == target;
    });
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& t : timers_)
        if (t->target == target) t->dead = true;
    for (auto& u : updates_)
        if (u->target == target) u->dead = true;
    purgeDead();
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_) t->dead = true;
    for (auto& u : updates_) u->dead = true;
    // Pauses are forgotten too, so a target scheduled later does not start out paused because of
    // an old entry.
    pausedTargets_.clear();
    purgeDead();
}

void Scheduler::setPaused(void* target, bool paused) {
    if (paused)
        pauseTarget(target);
    else
        resumeTarget(target);
}

void Scheduler::pauseTarget(void* target) {
    pausedTargets_.insert(target);
}
void Scheduler::resumeTarget(void* target) {
    pausedTargets_.erase(target);
}
bool Scheduler::isTargetPaused(const void* target) const {
    return pausedTargets_.count(target) != 0;
}

void Scheduler::update(float rawDt) {
    float dt = rawDt * timeScale_;
    ++updateCount_;
    // A callback may call update again; only the outermost call clears the flag and purges, since
    // the outer loops are still running.
    bool outer = !updating_;
    updating_ = true;
    runUpdates(dt);
    runTimers(dt);
    if (outer) {
        updating_ = false;
        purgeDead();
    }
}

void Scheduler::runUpdates(float dt) {
    // Copies of the entries: a callback may add or remove entries, and an entry stays alive
    // while its callback runs.
    std::vector<std::shared_ptr<Update>> updates = updates_;
    for (const auto& u : updates) {
        // Checked when the entry's turn comes, as an earlier callback in this pass may have
        // removed it or paused its target.
        if (u->dead || u->bornInUpdate == updateCount_ || isTargetPaused(u->target)) continue;
        u->callback(dt);
    }
}

void Scheduler::runTimers(float dt) {
    std::vector<std::shared_ptr<Timer>> timers = timers_;
    for (const auto& t : timers) {
        if (t->dead || t->bornInUpdate == updateCount_ || isTargetPaused(t->target)) {
            t->sleptThrough = false;  // a sleep's calls are those of the update after it
            continue;
        }
        advance(*t, dt);
    }
}

// One long frame can cover the delay and several intervals. With delay 0.5, interval 0.2 and dt 1,
// the delayed call gets 0.5 and leaves 0.5 elapsed; two more calls get 0.2 each, and 0.1 carries
// over.
void Scheduler::advance(Timer& t, float dt) {
    t.elapsed += dt;
    if (t.waitingForDelay) {
        if (t.elapsed + kEpsilon < t.delay) return;
        t.elapsed -= t.delay;
        t.waitingForDelay = false;
        fire(t, static_cast<float>(t.delay));
        if (t.interval <= 0) return;  // a per-frame timer starts with the next frame
    } else if (t.interval <= 0) {
        t.elapsed = 0;
        fire(t, dt);
        return;
    }
    // Cleared before the loop, so dropping lasts for this one update.
    const bool drop = t.sleptThrough;
    t.sleptThrough = false;
    // Tested anew before each call, because the callback may remove the timer or pause its target;
    // unused time then stays in elapsed. The tolerance can leave elapsed slightly below zero,
    // which lengthens the next wait and keeps the beat.
    while (!t.dead && !isTargetPaused(t.target) && t.elapsed + kEpsilon >= t.interval) {
        t.elapsed -= t.interval;
        if (drop) {
            // Dropped calls still use up the repeat count, so the timer ends when it would have
            // ended awake.
            ++t.calls;
            if (t.repeat != kRepeatForever && t.calls > t.repeat) t.dead = true;
        } else {
            fire(t, static_cast<float>(t.interval));
        }
    }
}

// Virtual seconds until the timer's next call by its own timing.
double Scheduler::ownDue(const Timer& t) {
    return t.waitingForDelay ? t.delay - t.elapsed : t.interval > 0 ? t.interval - t.elapsed : 0;
}

// A timer with repeat 2 makes three calls: the third raises the count to 3, above 2, and retires
// it.
void Scheduler::fire(Timer& t, float dt) {
    if (t.dead) return;
    ++t.calls;
    // Retired before the call when it is the last one, so the callback may schedule the same
    // key again.
    if (t.repeat != kRepeatForever && t.calls > t.repeat) t.dead = true;
    t.callback(dt);
}

void Scheduler::purgeDead() {
    if (updating_) return;
    // Moved out first: destroying a callback may release a node, whose destructor calls us.
    std::vector<std::shared_ptr<Timer>> oldTimers;
    std::vector<std::shared_ptr<Update>> oldUpdates;
    oldTimers.swap(timers_);
    oldUpdates.swap(updates_);
    for (auto& t : oldTimers)
        if (!t->dead) timers_.push_back(t);
    for (auto& u : oldUpdates)
        if (!u->dead) updates_.push_back(u);
    // Both member lists are whole again here, so a destructor that unschedules something can enter
    // purgeDead anew.
    oldTimers.clear();
    oldUpdates.clear();
}

double Scheduler::timeUntilNextCallback() const {
    const double never = std::numeric_limits<double>::infinity();
    for (const auto& u : updates_) {
        if (!u->dead && u->priority != kPrioritySystem && !isTargetPaused(u->target)) return 0;
    }
    double next = never;
    for (const auto& t : timers_) {
        if (t->dead || isTargetPaused(t->target)) continue;
        double due = ownDue(*t);
        // The later of the two counts: a call due in 0.6 whose next change is 5 away asks for a
        // wake-up in 5. During a delay the next change is not consulted.
        if (t->nextChange && !t->waitingForDelay) due = std::max(due, t->nextChange());
        // Clamped because a target paused in mid-catch-up can leave more than an interval elapsed,
        // making the due time negative.
        next = std::min(next, std::max(0.0, due));
    }
    if (next == never || timeScale_ <= 0) return never;
    // Turns scaled time back into the time passed to update: at scale 2, a callback 1 away is
    // reached after 0.5.
    return next / timeScale_;
}

double Scheduler::shortestInterval() const {
    double shortest = std::numeric_limits<double>::infinity();
    for (const auto& t : timers_) {
        // Per-frame timers have no interval to compare and are passed over; a timer still in its
        // delay counts.
        if (t->dead || isTargetPaused(t->target) || t->interval <= 0) continue;
        shortest = std::min(shortest, static_cast<double>(t->interval));
    }
    if (shortest == std::numeric_limits<double>::infinity() || timeScale_ <= 0) return shortest;
    return shortest / timeScale_;
}

}  // namespace engine
