/*
 * Loads the page named at construction and sends both its close button and the back key through
 * one close, which ends the pause, shows the banner and hides the page without removing it.
 */
#include "screens/HelpLayer.h"

#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "host/AdMob.h"
#include "screens/MenuLayer.h"
#include "settings/GameData.h"

using engine::Node;
using engine::RefPtr;

RefPtr<HelpLayer> HelpLayer::create(const std::string& page) {
    RefPtr<HelpLayer> layer(new HelpLayer(page));
    return layer->init() ? layer : nullptr;
}

HelpLayer::~HelpLayer() {
    // A page that was made but never entered may get no onExit, and the listener's callback holds
    // this. After an onExit the field is already null and the call does nothing.
    MenuLayer::stopListening(keyListener);
}

void HelpLayer::onExit() {
    Layer::onExit();
    MenuLayer::stopListening(keyListener);
}

bool HelpLayer::init() {
    if (!Layer::init()) return false;
    RefPtr<Node> root = engine::ui::LayoutLoader::createNode(page);
    if (root) addChild(root, 0);
    auto* cancel =
        root ? dynamic_cast<engine::ui::Button*>(root->getChildByName("Button_Cancel")) : nullptr;
    if (cancel) cancel->addClickEventListener([this](engine::Ref*) { close(); });
    keyListener = MenuLayer::listenForBackKey(MenuLayer::kKeyPriority, [this] { close(); });
    return true;
}

// The close button and the back key do the same here.
void HelpLayer::close() {
    GameData::getInstance()->setGamePause(false);
    AdMob::showBanner();
    setVisible(false);
}
