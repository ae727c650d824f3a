/*
 * Loads the menu layout, ties its buttons to actions and hides the menu again once the player is
 * done with it. Closing keeps the layer in the tree and clears the pause flag in GameData, while
 * replay and new game are handed to the play screen that MenuLayer finds from this layer. The key
 * listener is set up at the end of init and given up in onExit or, failing that, in the
 * destructor.
 */
#include "screens/MenuLayerSpider.h"

#include <functional>
#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "host/AdMob.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "screens/MenuLayer.h"
#include "settings/GameData.h"

using engine::Node;
using engine::RefPtr;

namespace {

void onClick(Node* root, const char* name, std::function<void()> action) {
    // A missing layout, a missing child or a child of another type leaves that button without an
    // action; init still succeeds.
    auto* button = root ? dynamic_cast<engine::ui::Button*>(root->getChildByName(name)) : nullptr;
    if (button)
        button->addClickEventListener([action = std::move(action)](engine::Ref*) { action(); });
}

}  // namespace

RefPtr<MenuLayerSpider> MenuLayerSpider::create() {
    RefPtr<MenuLayerSpider> layer(new MenuLayerSpider());
    return layer->init() ? layer : nullptr;
}

MenuLayerSpider::~MenuLayerSpider() {
    // The listener's action captures this, so it must not outlive the layer, even one destroyed
    // without onExit.
    MenuLayer::stopListening(keyListener);
}

void MenuLayerSpider::onExit() {
    Layer::onExit();
    MenuLayer::stopListening(keyListener);
}

bool MenuLayerSpider::init() {
    if (!Layer::init()) return false;
    RefPtr<Node> root = engine::ui::LayoutLoader::createNode("MenuLayerSpider.csb");
    if (root) addChild(root, 0);
    onClick(root, "Button_Cancel", [this] { close(); });
    onClick(root, "Button_Replay", [this] { replay(); });
    onClick(root, "Button_MainMenu", [] { MenuLayer::leaveForMainMenu(); });
    onClick(root, "Button_NewGame", [this] { startNewGame(); });
    onClick(root, "Button_Redo", [this] { MenuLayer::redo(this, [this] { close(); }); });
    keyListener =
        MenuLayer::listenForBackKey(MenuLayer::kKeyPriority, [this] { closeByBackKey(); });
    return true;
}

void MenuLayerSpider::close() {
    setVisible(false);
    GameData::getInstance()->setGamePause(false);
}

void MenuLayerSpider::closeByBackKey() {
    // Unlike close(), the back key also asks for the banner before the game resumes.
    AdMob::showBanner();
    setVisible(false);
    GameData::getInstance()->setGamePause(false);
}

void MenuLayerSpider::replay() {
    // The advertisement is requested before the play screen is looked up, so it does not depend on
    // finding one.
    AdMob::showFullGame();
    if (SolitaireKlondikeScene* screen = MenuLayer::playScreenOf(this)) screen->replayGame();
}

void MenuLayerSpider::startNewGame() {
    AdMob::showFullGame();
    if (SolitaireKlondikeScene* screen = MenuLayer::playScreenOf(this)) screen->newGame();
}
