#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/GameRandom.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/jni/HostMethods.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Widget.h"
#include "host/AppActivityStandIn.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "settings/GameData.h"
#include "settings/SoundGame.h"
#include "support/TempDir.h"

// A Klondike play screen that counts the calls the dialogs make into it and remembers what
// the host had been asked for when a replay or a new game began.
class ProbeKlondikeScene : public SolitaireKlondikeScene {
  public:
    static engine::RefPtr<engine::Scene> createScene(ProbeKlondikeScene** out) {
        auto scene = engine::Scene::create();
        engine::RefPtr<ProbeKlondikeScene> layer(new ProbeKlondikeScene());
        if (!layer->init()) return nullptr;
        scene->addChild(layer);
        *out = layer.get();
        return scene;
    }

    void replayGame() override {
        ++replays;
        hostBeforeSceneChange = engine::HostMethods::takeRecordedCalls();
        SolitaireKlondikeScene::replayGame();
    }
    void newGame() override {
        ++newGames;
        hostBeforeSceneChange = engine::HostMethods::takeRecordedCalls();
        SolitaireKlondikeScene::newGame();
    }
    void refreshCard() override {
        ++refreshes;
        SolitaireKlondikeScene::refreshCard();
    }
    void changeBg() override {
        ++backgroundChanges;
        SolitaireKlondikeScene::changeBg();
    }
    engine::Sprite* getBackground() const { return background; }

    int replays = 0;
    int newGames = 0;
    int refreshes = 0;
    int backgroundChanges = 0;
    std::vector<std::string> hostBeforeSceneChange;
};

// A fresh director and store per test, the game's own resources, the virtual clock stepped
// by the headless runner, and taps at the centre of a widget as the driver makes them.
class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        director()->reset();
        director()->setDesignResolutionSize(960, 1280, engine::ResolutionPolicy::NoBorder);
        director()->setFrameSize(960, 1280);
        engine::FileUtils::getInstance()->setSearchPaths(
            {std::string(SOLITAIRE_SOURCE_DIR) + "/res"});
        forgetProcessState();
        engine::UserDefault::setStoreDirectory(store.path());
        AppActivityStandIn::install();
        engine::AudioEngine::reset();
        GameRandom::setSeed(7);
    }
    void TearDown() override {
        director()->reset();
        forgetProcessState();
        engine::HostMethods::reset();
        engine::AudioEngine::reset();
        GameRandom::seedFromEntropy();
    }

    // What a new start of the application sees: only what reached the store's file.
    static void forgetProcessState() {
        GameData::destroyInstance();
        SoundGame::destroyInstance();
        engine::UserDefault::destroyInstance();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static GameData* data() { return GameData::getInstance(); }

    void run(double seconds) { runner.advance(seconds); }
    void frames(unsigned long n) { runner.frames(n); }

    // The running scene's screen layer ("Klondike", "MainMenuScene"); null during a fade.
    static engine::Node* screen() {
        engine::Scene* scene = director()->getRunningScene();
        if (!scene || scene->isTransition()) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (!child->getName().empty()) return child;
        return nullptr;
    }
    static std::string screenName() {
        engine::Scene* scene = director()->getRunningScene();
        if (scene && scene->isTransition()) return "transition";
        engine::Node* layer = screen();
        return layer ? layer->getName() : "";
    }

    // The last visible widget of that name in drawing order, as the driver picks it.
    static engine::ui::Widget* widget(const std::string& name) {
        engine::ui::Widget* found = nullptr;
        if (engine::Scene* scene = director()->getRunningScene()) collect(scene, name, found);
        return found;
    }
    void click(const std::string& name) {
        engine::ui::Widget* target = widget(name);
        ASSERT_NE(target, nullptr) << "no visible widget named " << name;
        runner.tap(centreOf(target));
    }
    static engine::Vec2 centreOf(engine::Node* node) {
        engine::Rect box = node->getBoundingBox();
        engine::Vec2 centre{box.getMidX(), box.getMidY()};
        return node->getParent() ? node->getParent()->convertToWorldSpace(centre) : centre;
    }
    void keyBack() { runner.keyBack(); }
    static void keyReleased(int code) {
        director()->getEventDispatcher()->dispatchKeyReleased(code);
    }

    static std::vector<std::string> host() { return engine::HostMethods::takeRecordedCalls(); }
    static std::vector<std::string> sounds() { return engine::AudioEngine::takeStartedFiles(); }
    static engine::HeadlessAudioBackend* audio() {
        return dynamic_cast<engine::HeadlessAudioBackend*>(engine::AudioEngine::getBackend());
    }
    static long countOf(const std::vector<std::string>& calls, const std::string& call) {
        long n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    // A Klondike game past its deal, with the host calls and sounds of its start taken.
    ProbeKlondikeScene* startKlondike() {
        ProbeKlondikeScene* game = nullptr;
        director()->runWithScene(ProbeKlondikeScene::createScene(&game));
        run(3.5);
        host();
        sounds();
        return game;
    }

    static engine::Node* dialog(const char* name) {
        engine::Node* layer = screen();
        return layer ? layer->getChildByName(name) : nullptr;
    }

    testing_support::TempDir store;
    engine::HeadlessRunner runner;

  private:
    static void collect(engine::Node* node, const std::string& name, engine::ui::Widget*& found) {
        for (engine::Node* child : node->getChildren()) {
            if (!child->isVisible()) continue;
            if (auto* w = dynamic_cast<engine::ui::Widget*>(child); w && w->getName() == name)
                found = w;
            collect(child, name, found);
        }
    }
};
