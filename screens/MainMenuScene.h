#pragma once

#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/Layer.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

namespace engine {
class Node;
}

// The hub screen: start (or continue) Klondike, choose Spider's suits (or continue the kept
// Spider game), open the daily challenge, see the statistics (Rank). The title drops in from
// above and the buttons swing in from the sides; Online is shown but leads nowhere yet. The
// back key asks whether to quit.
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

    // Before the dialogs' own listeners: a back press that closes one of them does not
    // also ask to quit.
    static constexpr int kKeyPriority = 1;
    static constexpr const char* kQuitDialogName = "dialogquit";

    ~MainMenuScene() override;
    bool init() override;
    void onExit() override;

    engine::Node* getLayoutRoot() const { return layoutRoot; }

  protected:
    MainMenuScene() = default;

  private:
    void animateEntrance();
    void dropTitle();
    void swingIn(const char* button, float startX, float dx);
    void bindButtons();
    void addWaitLayer();
    // The menu and its dialogs on the design in use, and again whenever it changes.
    void followDesign();
    void fitToDesign();
    void stopFollowingDesign();

    void startSolitaire();
    void openSpider();
    void openDaily();
    void onBackKey();
    void toggleQuitDialog();

    engine::Node* layoutRoot = nullptr;
    engine::Sprite* background = nullptr;
    engine::RefPtr<engine::EventListenerCustom> designListener;
    static constexpr int kCoverZ = -1;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener;
};
