#include "screens/AutoLayer.h"

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "screens/MenuLayer.h"

namespace {

void onClick(engine::Node* root, const char* name, std::function<void()> action) {
    auto* button = dynamic_cast<engine::ui::Button*>(engine::ui::seekWidgetByName(root, name));
    if (button) button->addClickEventListener([action](engine::Ref*) { action(); });
}

// The button keeps itself alive through its click, and the dispatcher the listener through
// its key; the handlers use nothing of the prompt after it has gone, so the prompt may leave
// from inside its own button's click or back key.
void leave(AutoLayer* prompt) {
    prompt->removeFromParent();
}

}  // namespace

engine::RefPtr<AutoLayer> AutoLayer::create(SolitaireKlondikeScene* scene) {
    engine::RefPtr<AutoLayer> layer(new AutoLayer());
    if (!layer->init(scene)) return nullptr;
    return layer;
}

AutoLayer::~AutoLayer() {
    MenuLayer::stopListening(keyListener);
}

void AutoLayer::onExit() {
    Layer::onExit();
    MenuLayer::stopListening(keyListener);
}

bool AutoLayer::init(SolitaireKlondikeScene* scene) {
    if (!Layer::init()) return false;
    engine::RefPtr<engine::Node> root = engine::ui::LayoutLoader::createNode("AutoLayer.csb");
    if (root) addChild(root);
    onClick(root, "Button_No", [this] { leave(this); });
    keyListener = MenuLayer::listenForBackKey(MenuLayer::kTopDialogKeyPriority, [this] {
        if (MenuLayer::isTopDialog(this)) leave(this);
    });
    onClick(root, "Button_Yes", [this, scene] {
        leave(this);
        scene->schedule([scene](float dt) { scene->autoCom(dt); }, kStepInterval, kStepKey);
    });
    return true;
}
