#include "screens/AutoLayer.h"

#include <functional>

#include "engine/core/MainThread.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "klondike/SolitaireKlondikeScene.h"

namespace {

void onClick(engine::Node* root, const char* name, std::function<void()> action) {
    auto* button = dynamic_cast<engine::ui::Button*>(SolitaireKlondikeScene::findNode(root, name));
    if (button) button->addClickEventListener([action](engine::Ref*) { action(); });
}

// The prompt leaves the screen from inside its own button's click: it is kept alive until
// the next frame so the button can finish its touch on a living object.
void leave(AutoLayer* prompt) {
    engine::RefPtr<AutoLayer> self(prompt);
    prompt->removeFromParent();
    engine::MainThread::post([self] {});
}

}  // namespace

engine::RefPtr<AutoLayer> AutoLayer::create(SolitaireKlondikeScene* scene) {
    engine::RefPtr<AutoLayer> layer(new AutoLayer());
    if (!layer->init(scene)) return nullptr;
    return layer;
}

bool AutoLayer::init(SolitaireKlondikeScene* scene) {
    if (!Layer::init()) return false;
    engine::RefPtr<engine::Node> root = engine::ui::LayoutLoader::createNode("AutoLayer.csb");
    if (root) addChild(root);
    onClick(root, "Button_No", [this] { leave(this); });
    onClick(root, "Button_Yes", [this, scene] {
        leave(this);
        scene->schedule([scene](float dt) { scene->autoCom(dt); }, kStepInterval, kStepKey);
    });
    return true;
}
