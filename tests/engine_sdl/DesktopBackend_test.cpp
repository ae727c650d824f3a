#include "engine/backend/sdl/DesktopBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "CanvasPixels.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/sdl/SdlAudioBackend.h"
#include "engine/core/Core.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using namespace engine;
using namespace canvas_pixels;

namespace {

// The real loop on SDL's dummy video and audio drivers: a real window surface, real
// events, the measured frame time. Each test quits the loop from a frame hook or a
// callback after a handful of frames.
class DesktopBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        director->reset();
        director->setDesignResolutionSize(960, 1280, ResolutionPolicy::NoBorder);
        director->startAnimation();
        backend = DesktopBackend::create({});
        ASSERT_NE(backend, nullptr);
        scene = Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override {
        backend.reset();
        director->startAnimation();
        director->reset();
        AudioEngine::reset();
    }
    // An idle loop draws no more frames, so the end comes from a callback.
    void quitSoon() {
        scene->scheduleOnce([this](float) { backend->quit(); }, 0.05f, "quit");
    }
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = backend->window().id();
        return e;
    }

    testing_support::ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
    testing_support::ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    Director* director = Director::getInstance();
    std::unique_ptr<DesktopBackend> backend;
    RefPtr<Scene> scene;
};

}  // namespace

TEST_F(DesktopBackendTest, RunsFramesOfAMovingSceneTicksTheClockAndExits) {
    RefPtr<Sprite> sprite = Sprite::createWithTexture(solid(200, 200, {255, 0, 0}));
    sprite->setPosition(480, 640);
    scene->addChild(sprite);
    sprite->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(0.5f, {1, 0}), MoveBy::create(0.5f, {-1, 0})})));
    int seconds = 0;
    scene->schedule([&](float) { ++seconds; }, 0.5f, "clock");
    testing_support::TempDir dir;
    backend->setFrameHook([&](unsigned long n) {
        if (n == 5) backend->requestScreenshot(dir.file("window.png"));
        if (n >= 90) backend->quit();
    });

    EXPECT_EQ(backend->run(), 0);
    EXPECT_EQ(backend->stats().framesDrawn, 90u);
    EXPECT_GT(director->getTime(), 0);
    EXPECT_GE(seconds, 1);
    EXPECT_GT(backend->stats().firstFrameSeconds, 0);

    // The window's picture: the sprite in the middle of the letterboxed design area.
    SDL_Surface* loaded = IMG_Load(dir.file("window.png").c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    const Viewport v = backend->window().viewport();
    EXPECT_EQ(shot->w, v.pixelWidth());
    const Vec2 middle = v.toPixel({480, 640});
    EXPECT_TRUE(
        near(pixel(shot, static_cast<int>(middle.x), static_cast<int>(middle.y)), {255, 0, 0}));
    EXPECT_TRUE(near(pixel(shot, 2, 2), kFelt));
    SDL_FreeSurface(shot);
}

// The first frame shows the scene as it was built, however long the loop took to set out: a
// picture fading in is not drawn in it (so that frame waits for no decoding), and the game's
// time starts there.
TEST_F(DesktopBackendTest, TheFirstFrameShowsTheSceneAsItWasBuilt) {
    RefPtr<Sprite> picture = Sprite::createWithTexture(solid(200, 200, {255, 0, 0}));
    picture->setPosition(480, 640);
    picture->setOpacity(0);
    picture->runAction(FadeIn::create(1.0f));
    scene->addChild(picture);
    std::vector<float> times;
    std::vector<int> opacities;
    backend->setFrameHook([&](unsigned long n) {
        times.push_back(director->getTime());
        opacities.push_back(picture->getOpacity());
        if (n >= 3) backend->quit();
    });
    EXPECT_EQ(backend->run(), 0);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[0], 0.0f);
    EXPECT_EQ(opacities[0], 0);
    EXPECT_GT(times[2], times[1]);
    EXPECT_GT(opacities[2], 0);
}

// Pictures loaded as the first screen is built are sized at once and decoded once the
// first frame is on screen, shown or not: nothing is decoded beside that frame (whose
// pictures fade in from nothing, so it draws none of them).
TEST_F(DesktopBackendTest, PicturesDecodeOnceTheFirstFrameIsOnScreen) {
    testing_support::TempDir dir;
    SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(art, nullptr, SDL_MapRGBA(art->format, 200, 30, 30, 255));
    ASSERT_EQ(IMG_SavePNG(art, dir.file("art.png").c_str()), 0);
    SDL_FreeSurface(art);
    RefPtr<Texture> loaded = director->getTextureCache()->addImage(dir.file("art.png"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getPixelsWide(), 64);
    RefPtr<Sprite> moving = Sprite::createWithTexture(solid(20, 20, {255, 0, 0}));
    moving->runAction(MoveBy::create(1.0f, Vec2(200, 0)));
    scene->addChild(moving);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<bool> ready;
    backend->setFrameHook([&](unsigned long n) {
        if (n == 2) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ready.push_back(loaded->pixelsReady());
        if (n >= 3) backend->quit();
    });
    EXPECT_EQ(backend->run(), 0);
    ASSERT_EQ(ready.size(), 3u);
    EXPECT_FALSE(ready[0]) << "decoded beside the first frame";
    EXPECT_TRUE(ready[2]) << "still waiting after the first frame";
    director->getTextureCache()->removeAllTextures();
}

TEST_F(DesktopBackendTest, InAWindowTheDirectorSeesTheWholeDesignArea) {
    // The game asks for no border; a window still shows all of the design area.
    EXPECT_EQ(director->getVisibleSize(), Size(960, 1280));
    EXPECT_EQ(director->getVisibleOrigin(), Vec2(0, 0));
    SDL_SetWindowSize(backend->window().sdlWindow(), 900, 500);  // wide: bars at the sides
    push(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
    quitSoon();
    EXPECT_EQ(backend->run(), 0);
    EXPECT_NEAR(director->getVisibleSize().width, 960, 0.01);
    EXPECT_NEAR(director->getVisibleSize().height, 1280, 0.01);
    // The design area keeps its shape: 500 pixels high, 375 wide.
    EXPECT_NEAR(director->getFrameSize().width, 375, 0.5);
    EXPECT_NEAR(director->getFrameSize().height, 500, 0.5);
}

TEST_F(DesktopBackendTest, AnIdleSceneSleepsUntilItsNextCallback) {
    int ticks = 0;
    scene->schedule(
        [&](float) {
            if (++ticks == 3) backend->quit();
        },
        0.25f, "clock");
    EXPECT_EQ(backend->run(), 0);
    EXPECT_EQ(ticks, 3);
    // One frame per callback and a few for the window's first events, not 45 at 60 a second.
    EXPECT_LE(backend->stats().framesDrawn, 8u);
    EXPECT_GE(backend->stats().idleSleeps, 2u);
}

TEST_F(DesktopBackendTest, WorkPostedFromAnotherThreadWakesASleepingLoop) {
    // Nothing is scheduled: only the posted work can end this loop.
    bool ranOnLoop = false;
    const std::thread::id loopThread = std::this_thread::get_id();
    std::thread worker([&] {
        MainThread::post([&] {
            ranOnLoop = std::this_thread::get_id() == loopThread;
            backend->quit();
        });
    });
    EXPECT_EQ(backend->run(), 0);
    worker.join();
    EXPECT_TRUE(ranOnLoop);
}

TEST_F(DesktopBackendTest, MouseAndBackKeyReachTheListenersInDesignPoints) {
    std::vector<std::string> seen;
    auto touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back("began " + std::to_string(t->getId()) + " " +
                       std::to_string(std::lround(t->getLocation().x / 10)) + "," +
                       std::to_string(std::lround(t->getLocation().y / 10)));
        return true;
    };
    touches->onTouchEnded = [&](Touch*, Event*) { seen.push_back("ended"); };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](int code, Event*) { seen.push_back("key " + std::to_string(code)); };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);

    const int w = backend->window().windowWidth();
    const int h = backend->window().windowHeight();
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = w / 2;
    down.button.y = h / 2;
    push(down);
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    push(up);
    SDL_Event escape{};
    escape.type = SDL_KEYUP;
    escape.key.keysym.sym = SDLK_ESCAPE;
    push(escape);
    quitSoon();

    EXPECT_EQ(backend->run(), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0 48,64", "ended", "key 6"}));
}

TEST_F(DesktopBackendTest, MinimisingIsTheBackgroundAndRestoringTheForeground) {
    std::vector<std::string> calls;
    backend->setLifecycleHandlers(
        [&] {
            calls.push_back("background");
            director->stopAnimation();
        },
        [&] {
            calls.push_back("foreground");
            director->startAnimation();
        });
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));  // once is enough
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    quitSoon();
    EXPECT_EQ(backend->run(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_FALSE(backend->isInBackground());
}

// What SDL sends on a phone when the app leaves the screen and comes back.
TEST_F(DesktopBackendTest, ThePhoneAppEventsAreTheBackgroundAndTheForeground) {
    std::vector<std::string> calls;
    backend->setLifecycleHandlers([&] { calls.push_back("background"); },
                                  [&] { calls.push_back("foreground"); });
    for (Uint32 type : {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND,
                        SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND}) {
        SDL_Event event{};
        event.type = type;
        push(event);
    }
    quitSoon();
    EXPECT_EQ(backend->run(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_FALSE(backend->isInBackground());
}

TEST_F(DesktopBackendTest, TheMixerPlaysWhenThereIsAnAudioDevice) {
    backend->awaitAudio();
    EXPECT_NE(dynamic_cast<SdlAudioBackend*>(AudioEngine::getBackend()), nullptr);
    backend.reset();  // the mixer closes with the backend
    EXPECT_EQ(dynamic_cast<SdlAudioBackend*>(AudioEngine::getBackend()), nullptr);
}

// The device opens beside the first frames; the loop installs the mixer without being asked.
TEST_F(DesktopBackendTest, TheLoopInstallsTheMixerOnceTheDeviceIsOpen) {
    scene->schedule(
        [this](float) {
            if (dynamic_cast<SdlAudioBackend*>(AudioEngine::getBackend())) backend->quit();
        },
        0.05f, "quit");
    scene->scheduleOnce([this](float) { backend->quit(); }, 5.0f, "giveUp");
    EXPECT_EQ(backend->run(), 0);
    EXPECT_NE(dynamic_cast<SdlAudioBackend*>(AudioEngine::getBackend()), nullptr);
}

// What the game asked for while the device was opening is what the mixer plays.
TEST_F(DesktopBackendTest, MusicAskedForBeforeTheDeviceOpensPlaysOnTheMixer) {
    struct Case {
        const char* name;
        bool pauseMusic;
        bool stopMusic;
        bool pauseEffects;
    };
    const Case cases[] = {
        {"playing", false, false, false},
        {"paused", true, false, true},
        {"stopped", false, true, false},
    };
    const std::string music = SOLITAIRE_SOURCE_DIR "/res/music.ogg";
    if (!std::ifstream(music)) GTEST_SKIP() << "no resources";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.reset();
        AudioEngine::reset();
        backend = DesktopBackend::create({});
        ASSERT_NE(backend, nullptr);
        AudioEngine::playBackgroundMusic(music, true);
        if (c.pauseMusic) AudioEngine::pauseBackgroundMusic();
        if (c.stopMusic) AudioEngine::stopBackgroundMusic();
        if (c.pauseEffects) AudioEngine::pauseAllEffects();
        backend->awaitAudio();
        auto* mixer = dynamic_cast<SdlAudioBackend*>(AudioEngine::getBackend());
        ASSERT_NE(mixer, nullptr);
        EXPECT_EQ(mixer->isMusicPlaying(), !c.pauseMusic && !c.stopMusic);
        EXPECT_EQ(Mix_PlayingMusic() != 0, !c.stopMusic);
        // (SDL_mixer keeps its paused flag after the music is halted.)
        if (!c.stopMusic) {
            EXPECT_EQ(Mix_PausedMusic() != 0, c.pauseMusic);
        }
    }
}

TEST_F(DesktopBackendTest, WithoutAnAudioDeviceTheGameRunsSilentAfterOneLine) {
    backend.reset();
    testing_support::ScopedEnv noAudio("SDL_AUDIODRIVER", "no-such-driver");
    testing_support::LogCapture log;
    backend = DesktopBackend::create({});
    ASSERT_NE(backend, nullptr);
    backend->awaitAudio();
    EXPECT_EQ(dynamic_cast<SdlAudioBackend*>(AudioEngine::getBackend()), nullptr);
    EXPECT_NE(AudioEngine::playEffect("Sounds/click.mp3"), 0u);
    std::size_t audioLines = 0;
    for (const auto& line : log.lines()) audioLines += line.tag == "audio" ? 1 : 0;
    EXPECT_EQ(audioLines, 1u);
    EXPECT_EQ(log.countAtLeast(Log::Level::Warning), 0u);
}
