#include "screens/SelectSuitLayer.h"

#include <functional>
#include <utility>

#include "engine/core/Director.h"
#include "engine/core/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "screens/MenuLayer.h"
#include "settings/GameData.h"
#include "spider/SolitaireSpiderScene.h"

using engine::Node;
using engine::RefPtr;

namespace {

void onClick(Node* root, const char* name, std::function<void()> action) {
    auto* button = root ? dynamic_cast<engine::ui::Button*>(root->getChildByName(name)) : nullptr;
    if (button) {
        button->addClickEventListener([action = std::move(action)](engine::Ref*) { action(); });
    }
}

}  // namespace

RefPtr<SelectSuitLayer> SelectSuitLayer::create() {
    RefPtr<SelectSuitLayer> layer(new SelectSuitLayer());
    return layer->init() ? layer : nullptr;
}

SelectSuitLayer::~SelectSuitLayer() {
    // A dialog dropped without its exit must not leave a listener calling into freed memory.
    MenuLayer::stopListening(keyListener);
}

void SelectSuitLayer::onExit() {
    Layer::onExit();
    MenuLayer::stopListening(keyListener);
}

bool SelectSuitLayer::init() {
    if (!Layer::init()) return false;
    RefPtr<Node> root = engine::ui::LayoutLoader::createNode("SelectSuitLayer.csb");
    if (root) addChild(root, 0);
    onClick(root, "Button_Cancel", [this] { cancel(); });
    onClick(root, "Button_1Suit", [] { startSpider(1); });
    onClick(root, "Button_2Suit", [] { startSpider(2); });
    onClick(root, "Button_4Suit", [] { startSpider(4); });
    keyListener = MenuLayer::listenForBackKey(kKeyPriority, [this] { closeByBackKey(); });
    return true;
}

void SelectSuitLayer::cancel() {
    setVisible(false);
    GameData::getInstance()->setGamePause(false);
}

// Opened over the main menu nothing is paused, and over the Spider menu that menu answers the
// same key itself; so the back key leaves the pause flag alone.
void SelectSuitLayer::closeByBackKey() {
    setVisible(false);
}

// Always a fresh deal, also after a replayed game. When the new scene cannot be made the
// choice is stored and the dialog stays open.
void SelectSuitLayer::startSpider(int numberOfSuits) {
    GameData* data = GameData::getInstance();
    data->setGameType(GameData::GameType::Normal);
    data->setNumberOfSuit(numberOfSuits);
    data->keepChoices();
    RefPtr<engine::Scene> scene = SolitaireSpiderScene::createScene();
    if (!scene) return;
    if (RefPtr<engine::TransitionFade> fade = engine::TransitionFade::create(kSceneFade, scene)) {
        engine::Director::getInstance()->replaceScene(fade);
    }
}
