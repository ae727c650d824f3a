/*
 * Shows the stored figures of each game mode and lets the player reset them after a question.
 * open() is the way in: it reuses the dialog already under the parent or builds one, so closing
 * merely hides it. Figures are read from GameStats in refresh(), which has to run again after
 * anything changes them. The question is a part of the same layout that askReset() shows or hides,
 * and the back key looks at its visibility to decide what to close.
 */
#include "screens/StatsLayer.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "screens/MenuLayer.h"
#include "settings/GameStats.h"
#include "settings/SoundGame.h"

using engine::Node;
using engine::RefPtr;

namespace {

constexpr const char* kClick = "Sounds/click.mp3";
constexpr const char* kConfirm = "confirmreset";
// What a figure no game has set yet shows.
constexpr const char* kNone = "-";

void onClick(Node* root, const char* name, std::function<void()> action) {
    if (auto* button = engine::ui::seekWidget<engine::ui::Button>(root, name)) {
        button->addClickEventListener([action = std::move(action)](engine::Ref*) { action(); });
    }
}

void show(Node* row, const char* label, const std::string& text) {
    if (auto* field = engine::ui::seekWidget<engine::ui::Text>(row, label)) field->setString(text);
}

// Zero means that nothing is recorded yet: 0 gives "-", while 42 gives "42".
std::string orNone(int value) {
    return value > 0 ? std::to_string(value) : kNone;
}

}  // namespace

RefPtr<StatsLayer> StatsLayer::create() {
    RefPtr<StatsLayer> layer(new StatsLayer());
    return layer->init() ? layer : nullptr;
}

void StatsLayer::open(Node* parent) {
    if (!parent) return;
    SoundGame::getInstance()->playEffect(kClick, false);
    if (auto* existing = dynamic_cast<StatsLayer*>(parent->getChildByName(kName))) {
        // The figures may have changed since the dialog was last shown, and the question may have
        // been left open; both are put right before it becomes visible.
        existing->refresh();
        existing->askReset(false);
        existing->setVisible(true);
        return;
    }
    // The name given here is what the lookup above finds next time. A new dialog needs no refresh,
    // since init has done it.
    if (RefPtr<StatsLayer> dialog = create()) parent->addChild(dialog, kDialogZ, kName);
}

StatsLayer::~StatsLayer() {
    MenuLayer::stopListening(keyListener);
}

void StatsLayer::onExit() {
    Layer::onExit();
    MenuLayer::stopListening(keyListener);
}

bool StatsLayer::init() {
    if (!Layer::init()) return false;
    RefPtr<Node> root = engine::ui::LayoutLoader::createNode("StatsLayer.csb");
    if (root) addChild(root, 0);
    layoutRoot = root;
    onClick(root, "Button_Cancel", [this] { setVisible(false); });
    onClick(root, "Button_Reset", [this] { askReset(true); });
    onClick(root, "Button_ResetNo", [this] { askReset(false); });
    onClick(root, "Button_ResetYes", [this] {
        // The figures are cleared before they are read again; the other order would leave the old
        // ones on the screen.
        GameStats::reset();
        refresh();
        askReset(false);
    });
    keyListener = MenuLayer::listenForBackKey(kKeyPriority, [this] { closeByBackKey(); });
    refresh();
    return true;
}

void StatsLayer::closeByBackKey() {
    // The listener outlives hiding, so a hidden dialog has to ignore the key.
    if (!isVisible()) return;
    Node* confirm = engine::ui::seekWidgetByName(layoutRoot, kConfirm);
    // The back key undoes one step at a time: the first press answers the open question with no,
    // the next hides the dialog.
    if (confirm && confirm->isVisible()) {
        askReset(false);
        return;
    }
    setVisible(false);
}

void StatsLayer::askReset(bool shown) {
    if (Node* confirm = engine::ui::seekWidgetByName(layoutRoot, kConfirm)) {
        confirm->setVisible(shown);
    }
}

void StatsLayer::refresh() {
    for (const std::string& mode : GameStats::modes()) {
        // The mode's name is also the name of its row, and a mode without a row in the layout is
        // skipped.
        Node* row = engine::ui::seekWidgetByName(layoutRoot, mode);
        if (!row) continue;
        const GameStats::Figures f = GameStats::get(mode);
        show(row, "Text_Played", std::to_string(f.played));
        show(row, "Text_Won", std::to_string(f.won));
        show(row, "Text_WinRate", std::to_string(f.winRate()) + "%");
        show(row, "Text_Streak", std::to_string(f.streak));
        show(row, "Text_LongestStreak", std::to_string(f.longestStreak));
        // Whole seconds, rounded down: 754321 ms becomes 754 s, passed on as 12 minutes and 34
        // seconds. The test for a missing time uses the milliseconds, so a time of 999 ms still
        // counts as set.
        const int seconds = f.bestTimeMs / 1000;
        show(row, "Text_BestTime",
             f.bestTimeMs > 0 ? SolitaireKlondikeScene::formatClock(seconds / 60, seconds % 60)
                              : kNone);
        show(row, "Text_FewestMoves", orNone(f.fewestMoves));
        // Here presence is tested, not size, so a best score of 0 is shown as "0" and not as a
        // dash.
        show(row, "Text_BestScore", f.bestScore ? std::to_string(*f.bestScore) : kNone);
    }
}
