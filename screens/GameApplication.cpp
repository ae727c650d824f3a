/*
 * Creates the single application object on first use and takes it through launch, background,
 * foreground and quit. Launch reads the resource folder and the first-scene maker, so both setters
 * have to be called before applicationDidFinishLaunching to count. Backgrounding, termination and
 * quitting all pass through one helper that keeps the running game and flushes the store.
 */
#include "screens/GameApplication.h"

#include "daily/TimeHttp.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/storage/UserDefault.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "screens/SplashScreen.h"
#include "settings/GameData.h"

using engine::Director;

namespace {
GameApplication* instance = nullptr;
// A wide screen's design is this tall: one point a pixel on a 1920 x 1080 screen.
constexpr float kLandscapeHeight = 1080;

// The game is kept first, so anything it puts in the store goes out with the same flush. With no
// game running the flush still happens.
void keepRunningGame() {
    if (SolitaireKlondikeScene* game = GameData::getInstance()->getTheGame()) game->keepGame();
    engine::UserDefault::getInstance()->flush();
}
}  // namespace

GameApplication* GameApplication::nativeEntry() {
    engine::logDebug("main", "native entry: creating the application");
    if (!instance) instance = new GameApplication();
    return instance;
}

GameApplication* GameApplication::getInstance() {
    return instance ? instance : nativeEntry();
}

void GameApplication::setFirstScene(std::function<engine::RefPtr<engine::Scene>()> make) {
    firstScene_ = std::move(make);
}

void GameApplication::setResourceFolder(std::string folder) {
    resourceFolder_ = std::move(folder);
}

bool GameApplication::applicationDidFinishLaunching() {
    // The backend has made the view (window or headless surface) before launch.
    auto* director = Director::getInstance();
    director->setDesignResolutionSize(960, 1280, engine::ResolutionPolicy::NoBorder);
    director->setLandscapeDesignHeight(kLandscapeHeight);
    director->setAnimationInterval(1.0f / 60.0f);
    timeHttp_ = TimeHttp::create();
    // Has to precede the first scene, which may look for its files as soon as it is made.
    engine::FileUtils::getInstance()->addSearchPath(resourceFolder_);
    engine::RefPtr<engine::Scene> scene = firstScene_ ? firstScene_() : SplashScreen::createScene();
    director->runWithScene(scene);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    keepRunningGame();
    Director::getInstance()->stopAnimation();
    engine::AudioEngine::pauseAllEffects();
    engine::AudioEngine::pauseBackgroundMusic();
}

void GameApplication::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    engine::AudioEngine::resumeAllEffects();
    engine::AudioEngine::resumeBackgroundMusic();
}

void GameApplication::applicationWillTerminate() {
    keepRunningGame();
}

void GameApplication::setQuitHandler(std::function<void()> handler) {
    quitHandler_ = std::move(handler);
}

void GameApplication::quit() {
    keepRunningGame();
    // Raised before the handler runs, so code called from it already sees isQuitRequested as true.
    // Without a handler the flag is the only sign of the request.
    quitRequested_ = true;
    if (quitHandler_) quitHandler_();
}
