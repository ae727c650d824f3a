/*
 * Builds the result popup from its layout, gives its two buttons their actions and picks the title
 * picture from the end type. create hands out a layer only when init succeeds; from then on
 * everything happens inside the click handlers. The replay handler holds the scene as a plain
 * pointer, so the scene must outlive this popup.
 */
#include "screens/EndGameLayerOnline.h"

#include <functional>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "screens/MainMenuScene.h"
#include "settings/GameData.h"

namespace {

constexpr float kSceneFade = 1.5f;

// A name that leads to no Button binds nothing and reports nothing.
void onClick(engine::Node* root, const char* name, std::function<void()> action) {
    auto* button = dynamic_cast<engine::ui::Button*>(engine::ui::seekWidgetByName(root, name));
    if (button) button->addClickEventListener([action](engine::Ref*) { action(); });
}

const char* titleImage(EndGameLayerOnline::EndType type) {
    switch (type) {
        case EndGameLayerOnline::EndType::Win:
            return "playonline/popup/youwin.png";
        case EndGameLayerOnline::EndType::Lose:
            return "playonline/popup/youlose.png";
        case EndGameLayerOnline::EndType::Draw:
            return "playonline/popup/youdraw.png";
    }
    // Reached only by a value outside the enum, such as 3 cast to EndType; init then keeps the
    // picture the layout came with.
    return nullptr;
}

}  // namespace

engine::RefPtr<EndGameLayerOnline> EndGameLayerOnline::create(SolitaireKlondikeScene* scene,
                                                              EndType type) {
    engine::RefPtr<EndGameLayerOnline> layer(new EndGameLayerOnline());
    if (!layer->init(scene, type)) return nullptr;
    return layer;
}

bool EndGameLayerOnline::init(SolitaireKlondikeScene* scene, EndType type) {
    if (!Layer::init()) return false;
    engine::RefPtr<engine::Node> root = engine::ui::LayoutLoader::createNode("WinLayerOnline.csb");
    if (root) addChild(root);
    onClick(root, "Button_Replay", [this, scene] {
        // The name is read at the press. Any scene not carrying Klondike's name only has the popup
        // hidden.
        if (scene->getName() == SolitaireKlondikeScene::kName) {
            // Set before the replay, so replayGame already runs under the Normal type.
            GameData::getInstance()->setGameType(GameData::GameType::Normal);
            scene->replayGame();
        } else {
            setVisible(false);
        }
    });
    onClick(root, "Button_Menu", [] {
        engine::Director::getInstance()->replaceScene(
            engine::TransitionFade::create(kSceneFade, MainMenuScene::createScene()));
    });
    const char* image = titleImage(type);
    auto* title = dynamic_cast<engine::Sprite*>(engine::ui::seekWidgetByName(root, "title"));
    if (title && image) title->setTexture(image);
    return true;
}
