/*
 * Drives the shared Director through whole frames and checks when scenes swap, what a fade draws
 * and how screen points map to the design. The DirectorTest cases start from the fixture's empty
 * running scene and advance time with step(), while LoggingScene writes its lifecycle calls into a
 * log compared in order. A replacement takes effect at the end of a frame, so the checks sit right
 * before and after the step that matters. The DirectorResolution cases run without the fixture and
 * put the sizes they change back by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/MainThread.h"
#include "engine/core/TransitionFade.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::RecordingCanvas;

namespace {

class LoggingScene : public Scene {
  public:
    // The log is borrowed, not owned, and is set last: the scene must not enter before make()
    // returns, because the callbacks use log_ without a null check.
    static RefPtr<LoggingScene> make(std::string name, std::vector<std::string>* log) {
        RefPtr<LoggingScene> s(new LoggingScene());
        s->init();
        s->setName(std::move(name));
        s->log_ = log;
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(getName() + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log_->push_back(getName() + ".ready");
    }
    // Logs before the base call, the reverse of onEnter, so the line is written while the scene
    // has not yet gone through Scene::onExit.
    void onExit() override {
        log_->push_back(getName() + ".exit");
        Scene::onExit();
    }

  private:
    std::vector<std::string>* log_ = nullptr;
};

// The director still holds the running scene when a test body ends and lets it exit during
// TearDown. A log local to the body would be gone by then, hence the member.
class DirectorTest : public EngineTest {
  protected:
    std::vector<std::string> log;  // outlives the scenes, which exit in TearDown
};

// The splash hands over through a 1.5 s fade: the next scene enters when the fade
// starts, the old one exits and the running scene changes exactly 90 frames later.
TEST_F(DirectorTest, FadeReplacesTheRunningSceneAtTheRightFrame) {
    RefPtr<LoggingScene> splash = LoggingScene::make("splash", &log);
    RefPtr<LoggingScene> menu = LoggingScene::make("menu", &log);
    director()->runWithScene(splash);
    // Drops the lines splash logged on its own start, so the log holds only what the handover
    // adds.
    log.clear();
    const float frame = 1.0f / 60;
    splash->scheduleOnce(
        [&](float) { director()->replaceScene(TransitionFade::create(1.5f, menu)); }, 1.0f, "go");
    // The delay of one second is 60 frames: after 59 the clock is near 0.983 s and the callback
    // has not run.
    step(frame, 59);
    EXPECT_EQ(director()->getRunningScene(), splash.get());
    step(frame);  // the frame the callback runs in: the fade starts at its end
    ASSERT_TRUE(director()->getRunningScene()->isTransition());
    EXPECT_EQ(log, (std::vector<std::string>{"menu.enter"}));

    // Touches are held back during the fade.
    int touches = 0;
    RefPtr<EventListenerTouchOneByOne> listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) { return ++touches, true; };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    // 1.5 s at 60 frames a second is 90 frames, counted from the frame after the one that started
    // the fade; 89 leaves it one short.
    step(frame, 89);
    EXPECT_TRUE(director()->getRunningScene()->isTransition());
    director()->getEventDispatcher()->dispatchTouchBegan(0, {1, 1});
    // The touch is dropped, not queued: after the fade the count reaches 1 with the second finger,
    // not 2.
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(log.size(), 1u);
    step(frame);
    EXPECT_EQ(director()->getRunningScene(), menu.get());
    EXPECT_EQ(log, (std::vector<std::string>{"menu.enter", "splash.exit", "menu.ready"}));
    EXPECT_FALSE(splash->isRunning());
    director()->getEventDispatcher()->dispatchTouchBegan(1, {1, 1});
    EXPECT_EQ(touches, 1);
}

TEST_F(DirectorTest, FadeDrawsOutSceneThenInSceneUnderABlackCover) {
    RefPtr<Scene> next = Scene::create();
    RefPtr<TransitionFade> fade = TransitionFade::create(1.0f, next);
    director()->replaceScene(fade);
    // The fade becomes the running scene at the end of this frame, so the 0.01 s is not part of
    // it. Counted in, it would make the first cover 0.52 and miss the tolerance.
    step(0.01f);
    struct Mark {
        float advance;
        float cover;
    };
    // Advances are relative. The cover rises to full at half the duration and falls again: 0.25 s
    // gives 0.5, 0.5 s gives 1, 0.75 s gives 0.5.
    const Mark marks[] = {{0.25f, 0.5f}, {0.25f, 1.0f}, {0.25f, 0.5f}};
    for (const Mark& m : marks) {
        step(m.advance);
        RecordingCanvas canvas;
        director()->draw(canvas);
        // Has to stop the test on failure, since back() on an empty vector is undefined.
        ASSERT_FALSE(canvas.ops.empty());
        EXPECT_EQ(canvas.ops.back().what, "rect");
        EXPECT_NEAR(canvas.ops.back().opacity, m.cover, 1e-3);
    }
    EXPECT_TRUE(director()->getRunningScene()->isTransition());
    step(0.25f);
    EXPECT_EQ(director()->getRunningScene(), next.get());
}

TEST_F(DirectorTest, PlainReplaceHappensAtTheEndOfTheFrame) {
    RefPtr<LoggingScene> a = LoggingScene::make("a", &log);
    RefPtr<LoggingScene> b = LoggingScene::make("b", &log);
    director()->runWithScene(a);
    director()->replaceScene(b);
    EXPECT_EQ(director()->getRunningScene(), a.get());
    EXPECT_EQ(director()->getPendingScene(), b.get());
    step(0.1f);
    EXPECT_EQ(director()->getRunningScene(), b.get());
    // Without a transition the old scene exits before the new one enters; in a fade the new one
    // enters first.
    EXPECT_EQ(log,
              (std::vector<std::string>{"a.enter", "a.ready", "a.exit", "b.enter", "b.ready"}));
}

TEST_F(DirectorTest, StoppedAnimationFreezesTheClock) {
    RefPtr<Node> node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1, {10, 0}));
    int drained = 0;
    MainThread::post([&] { ++drained; });
    step(0.5f);
    EXPECT_EQ(drained, 1);
    director()->stopAnimation();
    EXPECT_FALSE(director()->isAnimating());
    MainThread::post([&] { ++drained; });
    // Ten steps of 0.5 s would be enough to finish the move, yet position, clock and posted task
    // all stay where they were.
    step(0.5f, 10);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-4);
    EXPECT_DOUBLE_EQ(director()->getTime(), 0.5);
    EXPECT_EQ(drained, 1);
    director()->startAnimation();
    // The stopped time is not caught up: this step adds only its own 0.5 s, taking the node from 5
    // to 10, and the task that waited runs now.
    step(0.5f);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
    EXPECT_EQ(drained, 2);
}

TEST(DirectorResolution, NoBorderFillsTheScreenAndCropsOneAxis) {
    Director* d = Director::getInstance();
    struct Case {
        float w, h;
        float scale;
        Size visible;
        Vec2 origin;
    };
    // The scale is the larger of w/960 and h/1280, the visible size is the frame divided by it,
    // and the origin is half of what is cut. For 1080x2340 that is max(1.125, 1.828), so 590.77 of
    // 960 units stay visible and 184.62 are lost on each side.
    const Case cases[] = {
        {960, 1280, 1, {960, 1280}, {0, 0}},
        {720, 1280, 1, {720, 1280}, {120, 0}},  // taller phone: the sides are cut
        {1080, 2340, 1.828125f, {590.77f, 1280}, {184.62f, 0}},
        {1536, 1536, 1.6f, {960, 960}, {0, 160}},  // square: top and bottom are cut
        {360, 640, 0.5f, {720, 1280}, {120, 0}},
    };
    for (const Case& c : cases) {
        d->setDesignResolutionSize(960, 1280, ResolutionPolicy::NoBorder);
        d->setFrameSize(c.w, c.h);
        EXPECT_NEAR(d->getScaleX(), c.scale, 1e-4);
        EXPECT_NEAR(d->getVisibleSize().width, c.visible.width, 0.01);
        EXPECT_NEAR(d->getVisibleSize().height, c.visible.height, 0.01);
        EXPECT_NEAR(d->getVisibleOrigin().x, c.origin.x, 0.01);
        EXPECT_NEAR(d->getVisibleOrigin().y, c.origin.y, 0.01);
        EXPECT_EQ(d->getWinSize(), Size(960, 1280));
        // The screen's top-left corner is the visible area's top-left corner.
        Vec2 corner = d->convertToDesign({0, 0});
        EXPECT_NEAR(corner.x, c.origin.x, 0.01);
        // Frame y runs down from the top while design y runs up, so the top edge is origin plus
        // height: 160 + 960 = 1120 for the square screen.
        EXPECT_NEAR(corner.y, c.origin.y + c.visible.height, 0.01);
        Vec2 there = d->convertToFrame(corner);
        EXPECT_NEAR(there.x, 0, 0.01);
        EXPECT_NEAR(there.y, 0, 0.01);
    }
    d->setFrameSize(960, 1280);
}

TEST_F(DirectorTest, ResetDropsEverything) {
    RefPtr<Node> node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->schedule([&](float) { ++calls; }, "k");
    node->runAction(MoveBy::create(1, {1, 0}));
    step(0.1f);
    // The local node and the fixture's scene are still referenced here, so both outlive the reset
    // and can be queried after it.
    director()->reset();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getTime(), 0);
    EXPECT_FALSE(node->isRunning());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), 0u);
    // Ticking without a running scene is allowed, and the count stays at the one call from before
    // the reset.
    step(1);
    EXPECT_EQ(calls, 1);
    // The action manager runs again after a reset.
    director()->runWithScene(scene);
    node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1, {1, 0}));
    step(1);
    EXPECT_NEAR(node->getPositionX(), 1, 1e-4);
}

}  // namespace

// A screen wider than tall gets a design of its own, as tall as set and as wide as the screen;
// a finger down keeps its spot of the screen across the change, which is announced once.
TEST(DirectorResolution, AWideScreenPicksTheLandscapeDesignAndCarriesTheFingersOver) {
    Director* d = Director::getInstance();
    d->setDesignResolutionSize(960, 1280, ResolutionPolicy::NoBorder);
    d->setLandscapeDesignHeight(1080);
    int announced = 0;
    // The callback refers to a local counter, so the listener has to be removed before the test
    // returns.
    auto* listener = d->getEventDispatcher()->addCustomEventListener(
        Director::kDesignChangedEvent, [&announced](engine::EventCustom*) { ++announced; });
    struct Case {
        float w, h;
        bool landscape;
        Size design;
        int announced;
    };
    // The landscape width is 1080 * w / h, so 1280x1024 gives 1350. The announced count depends on
    // the row before: 1600x900 has the same shape as 1920x1080, keeps its design and announces
    // nothing. A square screen counts as portrait.
    const Case cases[] = {
        {960, 1280, false, {960, 1280}, 0},  {1920, 1080, true, {1920, 1080}, 1},
        {1600, 900, true, {1920, 1080}, 0},  {1440, 1080, true, {1440, 1080}, 1},
        {2560, 1080, true, {2560, 1080}, 1}, {1000, 1000, false, {960, 1280}, 1},
        {1280, 1024, true, {1350, 1080}, 1}, {768, 1024, false, {960, 1280}, 1},
    };
    d->setScreenSize(960, 1280);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        announced = 0;
        const Size before = d->getDesignResolutionSize();
        // Placed by fractions of the old design: going from 960x1280 to 1920x1080, (240, 640) has
        // to become (480, 540). Half the height is also unaffected by the even crop at top and
        // bottom on the square screen.
        d->getEventDispatcher()->dispatchTouchBegan(7, {before.width / 4, before.height / 2});
        d->setScreenSize(c.w, c.h);
        EXPECT_EQ(d->isLandscape(), c.landscape);
        EXPECT_EQ(d->getDesignResolutionSize(), c.design);
        EXPECT_EQ(announced, c.announced);
        const Touch* finger = d->getEventDispatcher()->getActiveTouches().at(7).get();
        EXPECT_NEAR(finger->getLocation().x, c.design.width / 4, 0.01);
        EXPECT_NEAR(finger->getLocation().y, c.design.height / 2, 0.01);
        // Carrying the finger over must not look like a drag, so previous and current location
        // move together.
        EXPECT_EQ(finger->getDelta(), Vec2(0, 0));
        d->getEventDispatcher()->dispatchTouchCancelled(7, finger->getLocation());
    }
    d->getEventDispatcher()->removeEventListener(listener);
    d->setScreenSize(960, 1280);
    d->setLandscapeDesignHeight(0);
    d->setFrameSize(960, 1280);
}
