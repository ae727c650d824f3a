/*
 * Drives the engine through HeadlessRunner, with no window, and checks that seconds turn into
 * frames and gestures into events. The runner is given time or a gesture, steps the shared
 * director frame by frame, and the tests read the results back from the director and from
 * listeners registered with its dispatcher. The text test stands apart and needs no fixture, since
 * TextMeasure is called through static functions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Canvas.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/TransitionFade.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

using HeadlessTest = EngineTest;

TEST_F(HeadlessTest, AdvanceRunsWholeFramesAndCarriesTheRest) {
    HeadlessRunner runner;
    // The clock runs at 60 frames a second, so 1.5 s is exactly 90 frames.
    EXPECT_EQ(runner.advance(1.5), 90u);
    EXPECT_NEAR(director()->getTime(), 1.5, 1e-5);
    unsigned long frames = 0;
    // One call of 0.01 s is shorter than a frame (about 0.0167 s), so a runner that dropped the
    // remainder would never step here. Carried over, ten calls make 0.1 s, which is 6 frames.
    for (int i = 0; i < 10; ++i) frames += runner.advance(0.01);
    EXPECT_EQ(frames, 6u);
    EXPECT_EQ(runner.getFrameCount(), 96u);
    EXPECT_EQ(director()->getTotalFrames(), 96u);
}

TEST_F(HeadlessTest, GesturesGoThroughTheDispatcherAcrossFrames) {
    std::vector<std::string> log;
    RefPtr<EventListenerTouchOneByOne> l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        log.push_back("began " + std::to_string(static_cast<int>(t->getLocation().x)) + " at " +
                      std::to_string(director()->getTotalFrames()));
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) {
        log.push_back("moved " + std::to_string(static_cast<int>(t->getLocation().x)));
    };
    l->onTouchEnded = [&](Touch* t, Event*) {
        log.push_back("ended " + std::to_string(static_cast<int>(t->getLocation().x)) + " at " +
                      std::to_string(director()->getTotalFrames()));
    };
    RefPtr<EventListenerKeyboard> k = EventListenerKeyboard::create();
    k->onKeyReleased = [&](int code, Event*) { log.push_back("key " + std::to_string(code)); };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(k, 1);
    HeadlessRunner runner;
    runner.tap({10, 10});
    // 0.05 s is three frames, so the 30 units of travel arrive as three moves of 10. The frame
    // numbers in the log show that the drag starts on frame 1, where the tap ended, and lifts on
    // frame 5.
    runner.drag({0, 0}, {30, 0}, 0.05);
    runner.keyBack();
    EXPECT_EQ(
        log, (std::vector<std::string>{"began 10 at 0", "ended 10 at 1", "began 0 at 1", "moved 10",
                                       "moved 20", "moved 30", "ended 30 at 5", "key 6"}));
}

TEST(TextMeasure, EstimatesUntilARealMeasureIsInstalled) {
    TextStyle style;
    style.fontSize = 20;
    Size one = TextMeasure::measure("abcd", style);
    EXPECT_GT(one.width, 20);
    EXPECT_LT(one.width, 80);
    Size two = TextMeasure::measure("abcd\nab", style);
    EXPECT_FLOAT_EQ(two.width, one.width);
    EXPECT_FLOAT_EQ(two.height, 2 * one.height);
    style.width = one.width / 2;  // wraps into two lines
    EXPECT_FLOAT_EQ(TextMeasure::measure("abcd", style).height, 2 * one.height);
    // In UTF-8 each é takes two bytes, so counting bytes would give twice the width of "ee".
    EXPECT_FLOAT_EQ(TextMeasure::measure("éé", TextStyle{}).width,
                    TextMeasure::measure("ee", TextStyle{}).width);  // characters, not bytes
    TextMeasure::install([](const std::string&, const TextStyle&) { return Size(1, 2); });
    EXPECT_EQ(TextMeasure::measure("abcd", style), Size(1, 2));
    // The installed function is shared by the whole process. Installing null brings the estimate
    // back; without this, later tests would measure with the fixed size.
    TextMeasure::install(nullptr);
    EXPECT_FLOAT_EQ(TextMeasure::measure("abcd", TextStyle{20}).width, one.width);
}

TEST_F(HeadlessTest, FadeCanBeTheFirstScene) {
    director()->reset();
    RefPtr<Scene> first = Scene::create();
    director()->replaceScene(TransitionFade::create(0.5f, first));
    // The incoming scene is already running as soon as the fade starts, before a single frame has
    // passed.
    EXPECT_TRUE(first->isRunning());
    HeadlessRunner runner;
    runner.advance(0.5);
    // Once the fade's 0.5 s are over, the director runs the target scene itself and no longer the
    // transition.
    EXPECT_EQ(director()->getRunningScene(), first.get());
}

}  // namespace
