#pragma once

#include "engine/core/EventListenerCustom.h"
#include "engine/core/Layer.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

namespace engine {
class Node;
}

// The hub screen: start Klondike, choose Spider's suits, open the daily challenge. The title
// drops in from above and the buttons swing in from the sides; Online and Rank are shown
// but lead nowhere yet.
class MainMenuScene : public engine::Layer {
  public:
    static constexpr const char* kName = "MainMenuScene";
    // The menu's own cover, kept hidden (it is there for waits of a match to come).
    static constexpr const char* kWaitLayerName = "waitlayer";
    static constexpr int kWaitLayerZ = 9;
    static constexpr int kDialogZ = 9999;
    // The entrance: everything waits, then moves for the same time.
    static constexpr float kEntranceDelay = 1.5f;
    static constexpr float kEntranceTime = 1.5f;
    static constexpr float kTitleDrop = 680;
    static constexpr float kButtonSwing = 680;
    static constexpr float kLeftStartX = -200;
    static constexpr float kRightStartX = 1160;
    static constexpr float kElasticPeriod = 0.5f;
    static constexpr float kSceneFade = 1.5f;

    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<MainMenuScene> create();

    bool init() override;
    void onExit() override;

    engine::Node* getLayoutRoot() const { return layoutRoot; }

  protected:
    MainMenuScene() = default;
    ~MainMenuScene() override;

  private:
    void animateEntrance();
    void dropTitle();
    void swingIn(const char* button, float startX, float dx);
    void bindButtons();
    void addWaitLayer();
    // The menu and its dialogs on the design in use, and again whenever it changes.
    void followDesign();
    void fitToDesign();

    void startSolitaire();
    void openSpider();
    void openDaily();

    engine::Node* layoutRoot = nullptr;
    engine::Sprite* background = nullptr;
    engine::RefPtr<engine::EventListenerCustom> designListener;
    static constexpr int kCoverZ = -1;
};
