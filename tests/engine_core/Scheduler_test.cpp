/*
 * Checks when scheduled callbacks run: at intervals, after a delay, every frame, in priority
 * order, while paused, and while the schedule is being changed. Callbacks are registered on a node
 * that the fixture puts on stage, or directly on the scheduler, and step feeds the director frames
 * of chosen length. The callbacks write to local counters or lists, which are compared after the
 * steps. A callback is identified by its target together with its key.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/actions/MoveBy.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class SchedulerTest : public EngineTest {
  protected:
    void SetUp() override {
        // The base class goes first because it provides the scene that the node is added to.
        EngineTest::SetUp();
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override {
        // The node is let go before the base class takes down the engine it belongs to.
        node = nullptr;
        EngineTest::TearDown();
    }
    RefPtr<Node> node;
};

// Each whole interval the clock covers is one call with dt = the interval; what is left
// over carries into the next frame.
TEST_F(SchedulerTest, IntervalCallbacksCountWholeIntervalsAcrossLongFrames) {
    struct Case {
        const char* name;
        float interval;
        // The frame lengths are in seconds; the list after it holds the running total of calls,
        // not the calls per frame.
        std::vector<float> frames;
        std::vector<int> callsAfterEachFrame;
    };
    // With an interval of 0.3 and frames of 0.2, the clock reads 0.4 after the second frame: one
    // call, 0.1 left over. The third frame brings that to 0.3 and a second call, though 0.2 and
    // 0.3 are not exact as floats. An interval of 0 means once a frame, even for a frame of no
    // length.
    const Case cases[] = {
        {"short frames", 1, {0.4f, 0.4f, 0.4f, 0.4f, 0.4f}, {0, 0, 1, 1, 2}},
        {"one long frame fires three times", 1, {3.5f, 0.5f}, {3, 4}},
        {"remainder carries", 0.3f, {0.2f, 0.2f, 0.2f}, {0, 1, 2}},
        {"every frame", 0, {0.1f, 0.0f, 2.0f}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> dts;
        node->schedule([&](float dt) { dts.push_back(dt); }, c.interval, "tick");
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            step(c.frames[i]);
            EXPECT_EQ(static_cast<int>(dts.size()), c.callsAfterEachFrame[i]) << "frame " << i;
        }
        if (c.interval > 0) {
            for (float dt : dts) EXPECT_FLOAT_EQ(dt, c.interval);
        } else {
            // Without an interval the callback is given the frame's own length.
            EXPECT_EQ(dts, c.frames);
        }
        // The key is used again by the next case, which must start with no time carried over.
        node->unschedule("tick");
    }
}

TEST_F(SchedulerTest, OneSecondClockOverSixtyFramesASecond) {
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 1.0f, "updateTime");
    step(1.0f / 60, 59);
    EXPECT_EQ(calls, 0);
    // 1/60 has no exact float value, yet sixty of them have to count as a full second; firing one
    // frame late would fail here.
    step(1.0f / 60);
    EXPECT_EQ(calls, 1);
    step(1.0f / 60, 600);
    EXPECT_EQ(calls, 11);
}

TEST_F(SchedulerTest, ScheduleOnceFiresOnceAtItsDelay) {
    int calls = 0;
    float seen = 0;
    node->scheduleOnce([&](float dt) { ++calls, seen = dt; }, 7.0f, "GamePlay");
    EXPECT_TRUE(node->isScheduled("GamePlay"));
    // 7 s at 60 frames a second is 420 frames, so nothing may happen in the first 419.
    step(1.0f / 60, 419);
    EXPECT_EQ(calls, 0);
    step(1.0f / 60);
    EXPECT_EQ(calls, 1);
    // The callback receives its delay, not the length of the frame in which it fired.
    EXPECT_FLOAT_EQ(seen, 7.0f);
    EXPECT_FALSE(node->isScheduled("GamePlay"));
    step(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, CallbacksMayChangeTheScheduleWhileItRuns) {
    std::vector<std::string> log;
    node->schedule(
        [&](float) {
            log.push_back("a");
            node->unschedule("a");                                    // itself
            node->unschedule("b");                                    // one still to come
            node->schedule([&](float) { log.push_back("c"); }, "c");  // a new one
        },
        "a");
    node->schedule([&](float) { log.push_back("b"); }, "b");
    step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));  // the new one waits for the next frame
    // Only c is left: a and b were taken off during the first step.
    step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}

TEST_F(SchedulerTest, SchedulingAKeyAgainReplacesIt) {
    int first = 0, second = 0;
    node->schedule([&](float) { ++first; }, 1, "k");
    node->schedule([&](float) { ++second; }, 0.5f, "k");
    // The new interval replaces the old one along with the callback: two calls in one second, at
    // 0.5 s each.
    step(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
    // A one-shot that schedules its own key again starts a fresh round.
    int rounds = 0;
    // The function captures itself by reference to schedule itself again, so it has to stay in
    // scope until the last round.
    std::function<void(float)> again = [&](float) {
        if (++rounds < 3) node->scheduleOnce(again, 0.5f, "again");
    };
    node->scheduleOnce(again, 0.5f, "again");
    // Six steps leave room for twice the rounds; the third does not schedule again, so the rest
    // are silent.
    step(0.5f, 6);
    EXPECT_EQ(rounds, 3);
}

TEST_F(SchedulerTest, KeysArePerTarget) {
    RefPtr<Node> other = Node::create();
    scene->addChild(other);
    int mine = 0, theirs = 0;
    node->schedule([&](float) { ++mine; }, "k");
    other->schedule([&](float) { ++theirs; }, "k");
    other->unschedule("k");
    step(0.1f);
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(theirs, 0);
}

// Actions move before any game callback of the same frame looks at the node.
TEST_F(SchedulerTest, ActionsRunBeforeCallbacksInAFrame) {
    float seen = -1;
    node->schedule([&](float) { seen = node->getPositionX(); }, "look");
    node->runAction(MoveBy::create(1, {100, 0}));
    // Half of the one-second move is 50; a callback that ran before the action would still see 0.
    step(0.5f);
    EXPECT_NEAR(seen, 50, 1e-3);
}

TEST_F(SchedulerTest, UpdatesRunInPriorityOrder) {
    Scheduler* s = director()->getScheduler();
    std::vector<int> order;
    // Only the addresses are used, as targets to tell the three updates apart; the values are
    // never read.
    int a, b, c;
    s->scheduleUpdate([&](float) { order.push_back(5); }, &a, 5, false);
    s->scheduleUpdate([&](float) { order.push_back(-1); }, &b, -1, false);
    s->scheduleUpdate([&](float) { order.push_back(50); }, &c, 5, false);
    step(0.1f);
    // Lower priorities run first, and the two with priority 5 keep the order in which they were
    // registered.
    EXPECT_EQ(order, (std::vector<int>{-1, 5, 50}));
    // The callbacks refer to a local list, so they must be off the scheduler before the test
    // returns. Removing everything for a target takes its update along too.
    s->unscheduleAllForTarget(&a);
    s->unscheduleUpdate(&b);
    s->unscheduleUpdate(&c);
    EXPECT_FALSE(s->isUpdateScheduled(&a));
}

TEST_F(SchedulerTest, NodeUpdateFollowsScheduleUpdate) {
    struct Counter : Node {
        static RefPtr<Counter> make() { return RefPtr<Counter>(new Counter()); }
        void update(float dt) override { total += dt; }
        float total = 0;
    };
    RefPtr<Counter> counter = Counter::make();
    scene->addChild(counter);
    counter->scheduleUpdate();
    step(0.25f, 4);
    EXPECT_FLOAT_EQ(counter->total, 1.0f);
    counter->unscheduleUpdate();
    step(1);
    EXPECT_FLOAT_EQ(counter->total, 1.0f);
}

TEST_F(SchedulerTest, PausedTargetsStandStill) {
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 1, "k");
    step(0.5f);
    node->pause();
    step(5);
    EXPECT_EQ(calls, 0);
    node->resume();
    step(0.5f);
    EXPECT_EQ(calls, 1);  // the half second before the pause still counts
}

TEST_F(SchedulerTest, TimeScaleSpeedsTheClockForSchedules) {
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 1, "k");
    director()->getScheduler()->setTimeScale(2);
    // At double speed a step of one second counts as two for the schedule, hence two calls.
    step(1);
    EXPECT_EQ(calls, 2);
}

}  // namespace
