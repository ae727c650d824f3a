#pragma once

#include <functional>

#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/Layer.h"
#include "engine/core/RefPtr.h"

class SolitaireKlondikeScene;

// The Klondike in-game menu: close, redo, replay the deal, deal anew, deal a number the
// player types ("Play deal..."), leave for the main menu. In
// a head-to-head match leaving asks first, through the quit dialog held inside the menu.
// The menu is always a direct child of its play screen, which it reaches as its parent.
//
// Closing only hides the menu. Its back-key listener lives from init to onExit, shown or
// hidden, so one back press closes every dialog the play screen has made.
class MenuLayer : public engine::Layer {
  public:
    static constexpr int kKeyPriority = 2;
    // Asked before every other listener: a dialog that acts only when it is the top one
    // must judge that before the dialogs above it close on the same press.
    static constexpr int kTopDialogKeyPriority = -1;
    static constexpr int kQuitDialogZ = 9999;
    static constexpr float kSceneFade = 1.5f;
    static constexpr const char* kQuitDialogName = "dialogquit";

    static engine::RefPtr<MenuLayer> create();

    ~MenuLayer() override;
    void onExit() override;
    bool init() override;

    // What the in-game dialogs share.
    // Fades to a new main menu; a press whose scene cannot be made changes nothing.
    static void leaveForMainMenu();
    // A key listener at a fixed priority (not tied to the dialog's place in the tree) that
    // calls onBack when the back key is released and ignores every other key.
    static engine::RefPtr<engine::EventListenerKeyboard> listenForBackKey(
        int priority, std::function<void()> onBack);
    static void stopListening(engine::RefPtr<engine::EventListenerKeyboard>& listener);
    // Closes the menu with `close`, then redoes on its play screen.
    static void redo(const engine::Node* menu, const std::function<void()>& close);
    // Shown and not covered: no shown dialog of its screen is drawn above it.
    static bool isTopDialog(const engine::Node* dialog);
    // The play screen a dialog was added to; null when it lies elsewhere.
    static SolitaireKlondikeScene* playScreenOf(const engine::Node* dialog);

  protected:
    MenuLayer() = default;

  private:
    void close();
    void closeByBackKey();
    void replay();
    void startNewGame();
    void playDeal();
    void mainMenu();
    void toggleQuitDialog();
    engine::Node* openQuitDialog();

    engine::RefPtr<engine::EventListenerKeyboard> keyListener;
};
