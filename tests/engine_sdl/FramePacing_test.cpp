#include "engine/backend/sdl/FramePacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Core.h"

using namespace engine;

namespace {

// A running scene with one plain node on it; each case adds what may keep frames coming.
class FramePacingTest : public ::testing::Test {
  public:
    void SetUp() override {
        director->reset();
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        director->runWithScene(scene);
    }
    void TearDown() override { director->reset(); }
    double wait() const { return FramePacing::idleWait(*director); }

    Director* director = Director::getInstance();
    RefPtr<Scene> scene;
    RefPtr<Node> node;
};

}  // namespace

TEST_F(FramePacingTest, NothingScheduledSleepsUntilAnEvent) {
    EXPECT_TRUE(std::isinf(wait()));
}

// The idle wait of an idle menu is infinite; made into an int as it stood, that is
// undefined behaviour on every idle frame.
TEST(FramePacingWait, IsWholeMillisecondsRoundedUpAndCappedBeforeTheCast) {
    struct Case {
        double seconds;
        int ms;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {{inf, 1000}, {1e300, 1000}, {std::nan(""), 1000},
                          {2.5, 1000}, {0.25, 250},   {0.0001, 1},
                          {0, 0},      {-1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FramePacing::waitMilliseconds(c.seconds, 1000), c.ms) << c.seconds;
}

TEST_F(FramePacingTest, SleepsUntilTheNextCallbackIsDue) {
    node->schedule([](float) {}, 1.0f, "clock");
    node->scheduleOnce([](float) {}, 7.0f, "splash");
    EXPECT_NEAR(wait(), 1.0, 1e-6);
    director->tick(0.4f);
    EXPECT_NEAR(wait(), 0.6, 1e-5);
    director->tick(0.59f);
    // Due within the frame: slept until, since a frame ticked now would find nothing due.
    EXPECT_NEAR(wait(), 0.01, 1e-5);
    director->tick(0.01f);  // the clock fired; its next second starts
    EXPECT_NEAR(wait(), 1.0, 1e-5);
    node->unschedule("clock");
    EXPECT_NEAR(wait(), 6.0, 1e-5);
}

TEST_F(FramePacingTest, MovingThingsNeedEveryFrame) {
    struct Case {
        const char* what;
        std::function<void(FramePacingTest&)> arrange;
    };
    const Case cases[] = {
        {"a running action",
         [](FramePacingTest& t) {
             t.node->runAction(MoveBy::create(1, {10, 0}));
         }},
        {"a per-frame update", [](FramePacingTest& t) { t.node->scheduleUpdate(); }},
        {"a timer more often than the frame rate",
         [](FramePacingTest& t) { t.node->schedule([](float) {}, 0.001f, "fast"); }},
        {"a scene change waiting for the frame's end",
         [](FramePacingTest& t) { t.director->replaceScene(Scene::create()); }},
        {"a fade between scenes",
         [](FramePacingTest& t) {
             t.director->replaceScene(TransitionFade::create(1.5f, Scene::create()));
             t.director->tick(0.1f);
             ASSERT_TRUE(t.director->getRunningScene()->isTransition());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.arrange(*this);
        EXPECT_EQ(wait(), 0);
    }
}

TEST_F(FramePacingTest, WhatWaitsOffStageDoesNotKeepTheLoopAwake) {
    // A node that is not on the running scene: its actions and schedules stand still.
    RefPtr<Node> offStage = Node::create();
    offStage->runAction(MoveBy::create(1, {10, 0}));
    offStage->scheduleUpdate();
    offStage->schedule([](float) {}, 0.5f, "waiting");
    EXPECT_TRUE(std::isinf(wait()));
    // A finished action no longer counts either.
    node->runAction(MoveBy::create(0.5f, {10, 0}));
    EXPECT_EQ(wait(), 0);
    director->tick(0.6f);
    EXPECT_TRUE(std::isinf(wait()));
}

TEST_F(FramePacingTest, APerFrameTimerThatSaysWhenItNextChangesLetsTheLoopSleepTillThen) {
    float seen = 0;
    int calls = 0;
    double next = 0.25;
    node->schedule(
        [&](float dt) {
            seen += dt;
            ++calls;
        },
        "clock", [&] { return next; });
    EXPECT_NEAR(wait(), 0.25, 1e-9);
    // Still called every frame, with the frame's time.
    director->tick(0.1f);
    director->tick(0.7f);
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(seen, 0.8f, 1e-6f);
    next = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isinf(wait()));
    // A plain per-frame timer beside it still wants every frame.
    node->schedule([](float) {}, "plain");
    EXPECT_EQ(wait(), 0);
}

// A once-a-second clock that stands still under a dialog: while its calls change nothing the
// loop does not wake for them, and those that fall in a sleep are dropped. Its beat is kept,
// and where no loop sleeps (the headless clock) every call is made as before.
TEST_F(FramePacingTest, AnIntervalTimerThatChangesNothingLetsTheLoopSleepAndKeepsItsBeat) {
    Scheduler* scheduler = director->getScheduler();
    const double never = std::numeric_limits<double>::infinity();
    bool still = false;
    std::vector<float> calls;
    node->schedule([&](float dt) { calls.push_back(dt); }, 1.0f, "clock",
                   [&] { return still ? never : 0.0; });
    director->tick(0.25f);
    EXPECT_NEAR(wait(), 0.75, 1e-6) << "running: its next second";

    still = true;
    EXPECT_TRUE(std::isinf(wait()));
    // Frames that come anyway (no sleep before them) make the calls, as without the note.
    director->tick(1.0f);
    EXPECT_EQ(calls.size(), 1u);
    // A sleep of 7.5 s that ends by an input which lets the clock run again: the seven
    // calls in the sleep are dropped, and the next comes on the old beat, 0.5 s later.
    scheduler->sleepStarts();
    still = false;
    director->tick(7.5f);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_NEAR(wait(), 0.25, 1e-6);
    director->tick(0.25f);
    EXPECT_EQ(calls, (std::vector<float>{1.0f, 1.0f}));
    // A sleep while it runs is only until its next call, which is made.
    scheduler->sleepStarts();
    director->tick(1.0f);
    EXPECT_EQ(calls.size(), 3u);
    // A note of a sleep is for the frame after it only.
    still = true;
    scheduler->sleepStarts();
    director->tick(0.1f);
    still = false;
    director->tick(0.9f);
    EXPECT_EQ(calls.size(), 4u);
}
