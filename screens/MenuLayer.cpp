/*
 * Runs the in-game menu and lends its back-key, redo and top-dialog helpers to other dialogs. Each
 * button leads to a method of the menu; those that act on the game look the play screen up as the
 * parent at the press, so they do nothing to it unless the menu is its direct child. The key
 * listener is registered with the dispatcher at a fixed priority, apart from the node tree, so it
 * has to be taken off by hand.
 */
#include "screens/MenuLayer.h"

#include <string>
#include <utility>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "host/AdMob.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "screens/MainMenuScene.h"
#include "screens/PlayDealLayer.h"
#include "settings/GameData.h"

using engine::Node;
using engine::RefPtr;

namespace {

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

// Binding again replaces the earlier handler: a widget keeps one click handler.
void onClick(Node* root, const char* name, std::function<void()> action) {
    auto* button = root ? dynamic_cast<engine::ui::Button*>(root->getChildByName(name)) : nullptr;
    if (button)
        button->addClickEventListener([action = std::move(action)](engine::Ref*) { action(); });
}

void resumeGame() {
    GameData::getInstance()->setGamePause(false);
}

}  // namespace

RefPtr<MenuLayer> MenuLayer::create() {
    RefPtr<MenuLayer> layer(new MenuLayer());
    return layer->init() ? layer : nullptr;
}

MenuLayer::~MenuLayer() {
    // A menu that never ran (or was dropped without its exit) must not leave a listener
    // calling into freed memory.
    stopListening(keyListener);
}

void MenuLayer::onExit() {
    Layer::onExit();
    stopListening(keyListener);
}

bool MenuLayer::init() {
    if (!Layer::init()) return false;
    AdMob::showBanner();
    RefPtr<Node> root = engine::ui::LayoutLoader::createNode("MenuLayer.csb");
    if (root) addChild(root, 0);
    onClick(root, "Button_Cancel", [this] { close(); });
    onClick(root, "Button_Replay", [this] { replay(); });
    onClick(root, "Button_NewGame", [this] { startNewGame(); });
    onClick(root, "Button_PlayDeal", [this] { playDeal(); });
    onClick(root, "Button_MainMenu", [this] { mainMenu(); });
    onClick(root, "Button_Redo", [this] { redo(this, [this] { close(); }); });
    keyListener = listenForBackKey(kKeyPriority, [this] { closeByBackKey(); });
    return true;
}

void MenuLayer::close() {
    setVisible(false);
    resumeGame();
}

// Unlike close, this also asks for the banner. The listener stays on while the menu is hidden, so
// this can run with nothing to hide and still clears the pause.
void MenuLayer::closeByBackKey() {
    AdMob::showBanner();
    setVisible(false);
    resumeGame();
}

void MenuLayer::replay() {
    AdMob::showFullGame();
    if (SolitaireKlondikeScene* screen = playScreenOf(this)) screen->replayGame();
}

void MenuLayer::startNewGame() {
    AdMob::showFullGame();
    if (SolitaireKlondikeScene* screen = playScreenOf(this)) screen->newGame();
}

// The number entry opens over the table in the menu's place; the game stays paused.
void MenuLayer::playDeal() {
    SolitaireKlondikeScene* screen = playScreenOf(this);
    if (!screen) return;
    setVisible(false);
    // An entry left from an earlier press is dropped, so the name stays unique on the screen and
    // each press starts with a new entry.
    if (engine::Node* old = screen->getChildByName(PlayDealLayer::kName)) old->removeFromParent();
    if (RefPtr<PlayDealLayer> entry = PlayDealLayer::create())
        screen->addChild(entry, kQuitDialogZ, PlayDealLayer::kName);
}

void MenuLayer::mainMenu() {
    // Read at the press: only a head-to-head match asks before leaving.
    if (GameData::getInstance()->getGameType() == GameData::GameType::Online) {
        toggleQuitDialog();
        return;
    }
    leaveForMainMenu();
}

void MenuLayer::toggleQuitDialog() {
    Node* quit = getChildByName(kQuitDialogName);
    if (!quit) {
        // A new dialog is left as built; only an existing one is flipped. Otherwise the press that
        // creates it would also hide it.
        quit = openQuitDialog();
    } else {
        quit->setVisible(!quit->isVisible());
    }
    if (!quit) return;
    onClick(quit, "Button_Quit", [] { leaveForMainMenu(); });
    onClick(quit, "Button_Cancel", [quit] { quit->setVisible(false); });
}

Node* MenuLayer::openQuitDialog() {
    RefPtr<Node> root = engine::ui::LayoutLoader::createNode("dialogQuit.csb");
    if (!root) return nullptr;
    addChild(root, kQuitDialogZ);
    // Only the root's own listeners go; its buttons keep theirs.
    dispatcher()->removeEventListenersForTarget(root, false);
    root->setName(kQuitDialogName);
    // The plain pointer stays good after root goes out of scope because the menu holds the node as
    // its child.
    return root;
}

void MenuLayer::leaveForMainMenu() {
    auto menu = MainMenuScene::createScene();
    auto transition = menu ? engine::TransitionFade::create(kSceneFade, menu) : nullptr;
    if (transition) engine::Director::getInstance()->replaceScene(transition);
}

RefPtr<engine::EventListenerKeyboard> MenuLayer::listenForBackKey(int priority,
                                                                  std::function<void()> onBack) {
    auto listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [onBack = std::move(onBack)](int keyCode, engine::Event*) {
        if (keyCode == engine::kKeyBack) onBack();
    };
    dispatcher()->addEventListenerWithFixedPriority(listener, priority);
    return listener;
}

// Takes the caller's field by reference in order to clear it, which lets onExit and the destructor
// both call this: the second call finds null and returns. The field is cleared even when there is
// no dispatcher.
void MenuLayer::stopListening(RefPtr<engine::EventListenerKeyboard>& listener) {
    if (!listener) return;
    if (engine::EventDispatcher* events = dispatcher()) events->removeEventListener(listener);
    listener = nullptr;
}

void MenuLayer::redo(const Node* menu, const std::function<void()>& close) {
    // Back to the game first: the move is put back on a table that is not paused.
    close();
    // The screen is looked up after closing, which works only while the menu still has its parent.
    // A close passed in here must therefore hide the menu, not remove it.
    if (SolitaireKlondikeScene* screen = playScreenOf(menu)) screen->redoCards(nullptr);
}

// Relies on the child list being in drawing order: only siblings after the dialog can cover it,
// and only visible ones that are Layers count. With table, dialog, hidden layer, sprite the answer
// is true; show that hidden layer and it turns false.
bool MenuLayer::isTopDialog(const Node* dialog) {
    if (!dialog->isVisible()) return false;
    const Node* parent = dialog->getParent();
    if (!parent) return true;
    bool above = false;
    for (const Node* sibling : parent->getChildren()) {
        if (above && sibling->isVisible() && dynamic_cast<const engine::Layer*>(sibling))
            return false;
        // Set after the test above, so the dialog does not count as covering itself.
        if (sibling == dialog) above = true;
    }
    return true;
}

// A dialog without a parent gives null too, since casting a null pointer yields null. The dialog
// itself must not be null.
SolitaireKlondikeScene* MenuLayer::playScreenOf(const Node* dialog) {
    return dynamic_cast<SolitaireKlondikeScene*>(dialog->getParent());
}
