/*
 * Builds the smaller settings dialog from its own layout and lends that layout to SettingLayer's
 * static methods for the sound button and the skins. Both the cross and the back key end in
 * closeWithoutReplay, which hides this layer and keeps it for the next showing.
 */
#include "screens/SettingLayerSpider.h"

#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "screens/MenuLayer.h"
#include "screens/SettingLayer.h"

using engine::Node;
using engine::RefPtr;

RefPtr<SettingLayerSpider> SettingLayerSpider::create(SolitaireKlondikeScene* scene) {
    RefPtr<SettingLayerSpider> layer(new SettingLayerSpider());
    return layer->init(scene) ? layer : nullptr;
}

SettingLayerSpider::~SettingLayerSpider() {
    MenuLayer::stopListening(keyListener);
}

void SettingLayerSpider::onExit() {
    Layer::onExit();
    MenuLayer::stopListening(keyListener);
}

bool SettingLayerSpider::init(SolitaireKlondikeScene* scene) {
    if (!Layer::init()) return false;
    RefPtr<Node> root = engine::ui::LayoutLoader::createNode("SettingLayerSpider.csb");
    // Stays null when the layout cannot be loaded; the two bind calls below accept that and
    // connect nothing.
    layoutRoot = root;
    if (root) addChild(root, 0);
    auto* cancel =
        layoutRoot ? dynamic_cast<engine::ui::Button*>(layoutRoot->getChildByName("Button_Cancel"))
                   : nullptr;
    if (cancel) {
        cancel->addClickEventListener(
            [this](engine::Ref*) { SettingLayer::closeWithoutReplay(this); });
    }
    SettingLayer::bindSound(layoutRoot);
    // The scene is used only here, to be redrawn after a skin is chosen, and must outlive the
    // listeners that keep its pointer.
    SettingLayer::bindSkins(layoutRoot, scene);
    keyListener = MenuLayer::listenForBackKey(SettingLayer::kKeyPriority,
                                              [this] { SettingLayer::closeWithoutReplay(this); });
    return true;
}
