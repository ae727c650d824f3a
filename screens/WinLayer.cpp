/*
 * Fills the result layout from the scene of the game just won and wires its buttons to that scene,
 * the main menu and the statistics. The button actions keep the scene as a raw pointer, so it has
 * to outlive this dialog. The back key listener is set up in init and stopped both in onExit and
 * in the destructor.
 */
#include "screens/WinLayer.h"

#include <cstdio>
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "screens/MenuLayer.h"
#include "screens/StatsLayer.h"
#include "settings/GameData.h"

namespace {

// A widget of another type casts to null and is left unwired, so a changed layout loses a button
// rather than crashing here.
void onClick(engine::Node* root, const char* name, std::function<void()> action) {
    auto* button = dynamic_cast<engine::ui::Button*>(engine::ui::seekWidgetByName(root, name));
    if (button) button->addClickEventListener([action](engine::Ref*) { action(); });
}

void setText(engine::Node* root, const char* name, const std::string& text) {
    auto* label = dynamic_cast<engine::ui::Text*>(engine::ui::seekWidgetByName(root, name));
    if (label) label->setString(text);
}

std::string number(int n) {
    return std::to_string(n);
}

// The Klondike screen offered the score when it saw the win; offering it again changes
// nothing but keeps this dialog right on its own.
int bestScoreFor(const SolitaireKlondikeScene* scene) {
    GameData* data = GameData::getInstance();
    // Spider returns before any offer is made: this dialog offers Klondike scores only, and only
    // to the record of the scoring type in use.
    if (scene->getName() == "Spider") return data->getBestScoreSpider();
    switch (data->getScoringType()) {
        case GameData::ScoringType::Standard:
            data->setBestScoreSolitaire(scene->getScore());
            return data->getBestScoreSolitaire();
        case GameData::ScoringType::Vegas:
            data->setBestScoreVegas(scene->getScore());
            return data->getBestScoreVegas();
        // Without scoring there is no record to read, and the dialog shows 0.
        case GameData::ScoringType::None:
            break;
    }
    return 0;
}

}  // namespace

engine::RefPtr<WinLayer> WinLayer::create(SolitaireKlondikeScene* scene) {
    engine::RefPtr<WinLayer> layer(new WinLayer());
    if (!layer->init(scene)) return nullptr;
    return layer;
}

WinLayer::~WinLayer() {
    // The listener's action holds a bare `this`, so it must not stay registered once the layer is
    // gone, even if onExit never ran.
    MenuLayer::stopListening(keyListener);
}

void WinLayer::onExit() {
    Layer::onExit();
    MenuLayer::stopListening(keyListener);
}

bool WinLayer::init(SolitaireKlondikeScene* scene) {
    if (!Layer::init()) return false;
    engine::RefPtr<engine::Node> root = engine::ui::LayoutLoader::createNode("WinLayer.csb");
    if (root) addChild(root);
    onClick(root, "Button_Replay", [scene] { scene->replayGame(); });
    onClick(root, "Button_NewGame", [scene] {
        // Set before the deal is asked for, so that newGame() already finds Normal after a daily
        // game or a replay.
        GameData::getInstance()->setGameType(GameData::GameType::Normal);
        scene->newGame();
    });
    onClick(root, "Button_MainMenu", [] { MenuLayer::leaveForMainMenu(); });
    // Over the play screen, above this dialog: closing it comes back here.
    onClick(root, "Button_Stats", [scene] { StatsLayer::open(scene); });
    // The suit choice that Spider's New Game opens above the result, and the statistics,
    // take their own back key.
    keyListener = MenuLayer::listenForBackKey(MenuLayer::kTopDialogKeyPriority, [this] {
        if (MenuLayer::isTopDialog(this)) MenuLayer::leaveForMainMenu();
    });
    setText(root, "Text_Score", number(scene->getScore()));
    setText(root, "Text_Moves", number(scene->getMoves()));
    // The cast drops the fraction: 125.9 seconds become 125, passed on as 2 minutes and 5 seconds.
    int seconds = static_cast<int>(scene->getTimePlay());
    setText(root, "Text_Time", SolitaireKlondikeScene::formatClock(seconds / 60, seconds % 60));
    // In Klondike with scoring the score is offered before the best is read, so a new record shows
    // here at once.
    setText(root, "Text_BestScore", number(bestScoreFor(scene)));
    return true;
}
