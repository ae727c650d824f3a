/*
 * Runs the whole application headless and checks its life cycle: the splash and its change to the
 * main menu, the loop and the sound across background and foreground, and the game kept when the
 * player goes away. The fixture resets the shared singletons and launches the application on a
 * temporary store before each test. The tests then move time and input through the runner and read
 * the results from the director, the recorded host calls, the audio backend and the saved game.
 */
#include "screens/GameApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Director.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Sprite.h"
#include "engine/files/FileUtils.h"
#include "engine/jni/HostMethods.h"
#include "engine/storage/UserDefault.h"
#include "host/AppActivityStandIn.h"
#include "klondike/SavedGame.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "settings/GameData.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using engine::AudioEngine;
using engine::Director;
using engine::HeadlessAudioBackend;
using MusicState = HeadlessAudioBackend::MusicState;

namespace {

class GameApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Store, director, audio and host are put in place first, because the launch at the end of
        // SetUp works on them.
        engine::UserDefault::setStoreDirectory(store.path());
        Director::getInstance()->reset();
        AudioEngine::reset();
        AppActivityStandIn::install();
        engine::FileUtils::getInstance()->setSearchPaths({});
        // One application object serves the whole test program, so its resource folder and first
        // scene are set again for each launch.
        app = GameApplication::getInstance();
        app->setResourceFolder(std::string(SOLITAIRE_SOURCE_DIR) + "/res");
        app->setFirstScene({});
        // A fatal failure in SetUp keeps gtest from running the test body, so no test works on a
        // failed launch.
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }
    void TearDown() override {
        // The scenes go before the settings objects they may use. Destroying both settings objects
        // makes the next SetUp start from its own store.
        Director::getInstance()->reset();
        engine::UserDefault::destroyInstance();
        GameData::destroyInstance();
    }
    HeadlessAudioBackend& audio() {
        // The cast is unchecked: it holds only while the headless backend is the one installed.
        return *static_cast<HeadlessAudioBackend*>(AudioEngine::getBackend());
    }
    // The launch must not wait on the network; with no service set, the date is the device's.
    testing_support::ScopedEnv noService{"SOLITAIRE_TIME_URL", ""};
    // As members, the environment setting above and this directory exist before SetUp runs and
    // last until after TearDown.
    testing_support::TempDir store;
    GameApplication* app = nullptr;
    engine::HeadlessRunner runner;
};

TEST_F(GameApplicationTest, LaunchSetsTheViewAndRunsTheSplash) {
    auto* director = Director::getInstance();
    EXPECT_FLOAT_EQ(director->getWinSize().width, 960);
    EXPECT_FLOAT_EQ(director->getWinSize().height, 1280);
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60.0f);
    runner.frames(1);
    ASSERT_TRUE(director->getRunningScene());
    EXPECT_EQ(director->getRunningScene()->getChildren().at(0)->getName(), "SplashScreen");
    // SetUp emptied the search paths, so a path found here comes from what the launch set up.
    EXPECT_NE(engine::FileUtils::getInstance()->fullPathForFilename("unspecified.png"), "");
    // Without a time service the date still arrives, from the device clock.
    EXPECT_NE(GameData::getInstance()->getYear(), 0);
}

TEST_F(GameApplicationTest, SplashPictureFadesInOverASecond) {
    runner.frames(1);
    auto* splash = Director::getInstance()->getRunningScene()->getChildren().at(0);
    auto* picture = dynamic_cast<engine::Sprite*>(splash->getChildren().at(0));
    ASSERT_TRUE(picture);
    EXPECT_FLOAT_EQ(picture->getScale(), 960.0f / 720.0f);
    // One frame of an even one-second fade reaches about 255 / 60 = 4, so 20 leaves some room.
    EXPECT_LT(picture->getOpacity(), 20);
    runner.advance(1.0);
    EXPECT_EQ(picture->getOpacity(), 255);
}

TEST_F(GameApplicationTest, SplashHandsOverAfterSevenSecondsThroughAFade) {
    // The two steps straddle the seventh second: nothing is recorded up to 6.95 s, and the
    // advertisement and the fade are there at 7.05 s.
    runner.advance(6.95);
    EXPECT_TRUE(engine::HostMethods::takeRecordedCalls().empty());
    runner.advance(0.1);
    auto calls = engine::HostMethods::takeRecordedCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "showFULL"), 1);
    EXPECT_TRUE(Director::getInstance()->getRunningScene()->isTransition());
    // These 1.5 s outlast the fade, after which the running scene is the menu itself and no longer
    // the transition.
    runner.advance(1.5);
    auto* scene = Director::getInstance()->getRunningScene();
    ASSERT_FALSE(scene->isTransition());
    EXPECT_EQ(scene->getChildren().at(0)->getName(), "MainMenuScene");
}

// After its first second the splash goes on at any input, as its seven seconds would: one
// advertisement, then the fade to the main menu. Inputs before that second change nothing.
TEST_F(GameApplicationTest, SplashEndsAtAnInputAfterItsFirstSecond) {
    struct Case {
        const char* what;
        std::function<void(engine::HeadlessRunner&)> input;
    };
    const Case cases[] = {
        {"a tap",
         [](engine::HeadlessRunner& r) {
             r.tap({480, 640});
         }},
        {"a key", [](engine::HeadlessRunner& r) { r.key(engine::kKeySpace); }},
        {"the back key", [](engine::HeadlessRunner& r) { r.keyBack(); }},
        {"a right click",
         [](engine::HeadlessRunner& r) {
             r.rightClick({100, 100});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A splash can be ended only once, so each input gets a newly launched application.
        TearDown();
        SetUp();
        auto* director = Director::getInstance();
        // The first input comes at 0.9 s and is checked a frame later, still within the first
        // second. The 0.2 s that follow take the splash to about 1.1 s, where input counts.
        runner.advance(0.9);
        c.input(runner);
        runner.frames(1);
        EXPECT_FALSE(director->getRunningScene()->isTransition()) << "too early to skip";
        runner.advance(0.2);
        c.input(runner);
        c.input(runner);  // a second input before the fade begins asks for nothing more
        runner.frames(1);
        EXPECT_TRUE(director->getRunningScene()->isTransition());
        // This runs past the splash's own seven seconds, so a timer still alive after the skip
        // would show up as a second advertisement in the count below.
        runner.advance(7);
        EXPECT_EQ(director->getRunningScene()->getChildren().at(0)->getName(), "MainMenuScene");
        auto calls = engine::HostMethods::takeRecordedCalls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "showFULL"), 1);
    }
}

TEST_F(GameApplicationTest, BackgroundStopsTheLoopAndPausesSoundForegroundResumesIt) {
    AudioEngine::playBackgroundMusic("music.ogg", true);
    AudioEngine::playEffect("Sounds/click.mp3");
    app->applicationDidEnterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    EXPECT_EQ(audio().getMusicState(), MusicState::Paused);
    EXPECT_TRUE(audio().areEffectsPaused());
    double before = Director::getInstance()->getTime();
    runner.advance(1.0);
    EXPECT_EQ(Director::getInstance()->getTime(), before) << "a stopped loop keeps no time";

    app->applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_EQ(audio().getMusicState(), MusicState::Playing);
    EXPECT_FALSE(audio().areEffectsPaused());
}

TEST_F(GameApplicationTest, StoppedMusicStaysStoppedAcrossBackgroundAndForeground) {
    AudioEngine::playBackgroundMusic("music.ogg", true);
    AudioEngine::stopBackgroundMusic();
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    // Coming to the foreground may resume only what the background paused; music stopped earlier
    // must not start again.
    EXPECT_EQ(audio().getMusicState(), MusicState::Stopped);
}

}  // namespace

TEST_F(GameApplicationTest, GoingAwayKeepsTheRunningGameWithTheClockOfNow) {
    using Kind = SavedGame::Kind;
    struct Away {
        const char* label;
        std::function<void()> leave;
    };
    const Away ways[] = {
        {"background", [this] { app->applicationDidEnterBackground(); }},
        {"window closed", [this] { app->applicationWillTerminate(); }},
    };
    for (const Away& way : ways) {
        SCOPED_TRACE(way.label);
        // The scene is put in directly, without splash or menu, and the five seconds let the deal
        // finish.
        Director::getInstance()->replaceScene(SolitaireKlondikeScene::createScene());
        runner.advance(5);
        auto* game = GameData::getInstance()->getTheGame();
        ASSERT_NE(game, nullptr);
        runner.tap({780, 1010});
        runner.advance(1);
        std::optional<SavedGame> atRest = SavedGame::load(Kind::Klondike);
        ASSERT_TRUE(atRest);
        // Four more seconds take the game's clock past the saved one, so a save that merely kept
        // the old file would fail the timePlay checks.
        runner.advance(4);
        // A move whose card still flies is not kept half made: the last rest is, with the
        // clock of now.
        runner.tap({780, 1010});
        ASSERT_TRUE(game->isCardMove());
        way.leave();
        std::optional<SavedGame> kept = SavedGame::load(Kind::Klondike);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->moves, atRest->moves);
        EXPECT_EQ(kept->cards, atRest->cards);
        EXPECT_DOUBLE_EQ(kept->timePlay, game->getTimePlay());
        EXPECT_GT(kept->timePlay, atRest->timePlay);
        // Going to the background stopped the loop, and the next round needs it running.
        Director::getInstance()->startAnimation();
        // Without this the next round could meet the game kept by this one.
        SavedGame::remove(Kind::Klondike);
    }
}
