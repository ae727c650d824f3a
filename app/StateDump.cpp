/*
 * Writes the state of the running game as one JSON object for scripts to read. json opens the
 * object and fills in the general settings, then finds the screen layer of the running scene and
 * walks its visible nodes for dialogs and labels. The helpers share one writer and rely on where
 * it stands: some add keys to the open object, others write a single value after a key, and each
 * must close whatever it opens. Table data appears only when the layer is a play screen, and
 * during a transition no layer is used at all.
 */
#include "app/StateDump.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/jni/HostMethods.h"
#include "engine/ui/Text.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "klondike/SolitaireKlondikeViewModel.h"
#include "settings/GameData.h"
#include "settings/GameStats.h"
#include "spider/SolitaireSpiderScene.h"
#include "spider/SolitaireSpiderViewModel.h"
#include "sprites/Trump.h"

using engine::Director;
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

namespace {

// A node counts as a dialog purely by its name being in this set, so a dialog missing here is not
// listed and its labels are not grouped under it.
const std::set<std::string>& dialogNames() {
    static const std::set<std::string> names = {"menulayer",  "helplayer",  "settinglayer",
                                                "selectsuit", "winlayer",   "layercalendar",
                                                "dialogquit", "statslayer", "playdeal"};
    return names;
}

// The screen layer of a scene is its first named child ("Klondike", "MainMenuScene"...).
engine::Node* screenLayer(engine::Scene* scene) {
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (!child->getName().empty()) return child;
    return nullptr;
}

// Parents come before their children. A hidden node is skipped with everything below it, so a
// visible dialog inside a hidden parent is not reported; a dialog nested in another is listed
// after it.
void collectDialogs(engine::Node* node, std::vector<std::string>& out) {
    for (engine::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (dialogNames().count(child->getName())) out.push_back(child->getName());
        collectDialogs(child, out);
    }
}

struct Label {
    std::vector<std::string> path;  // names of the named nodes from the screen down to it
    std::string dialog;             // the dialog it belongs to, if any
    std::string text;
};

// Walks the visible nodes with one shared path vector: a named node is pushed before its children
// are visited and popped after them, so path is back to its old state on return. Unnamed nodes add
// nothing to the path, and an unnamed text is not recorded, so each recorded path has at least one
// entry and path.back() is the label's own name.
void collectLabels(engine::Node* node, std::vector<std::string>& path, const std::string& dialog,
                   std::vector<Label>& out) {
    for (engine::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        const std::string& name = child->getName();
        if (!name.empty()) path.push_back(name);
        // The innermost dialog wins: inside a nested dialog the inner name replaces the outer one.
        std::string inDialog = dialogNames().count(name) ? name : dialog;
        if (auto* text = dynamic_cast<engine::ui::Text*>(child); text && !name.empty())
            out.push_back({path, inDialog, text->getString()});
        collectLabels(child, path, inDialog, out);
        if (!name.empty()) path.pop_back();
    }
}

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

// A label is keyed by its own name; a name that several visible labels share (the play
// screen's and the win dialog's "Text_Score", the calendar's 42 "Text_Day") is keyed by
// its dialog and name, or by its whole path when that is still shared.
void writeLabels(engine::Node* layer, Writer& w) {
    std::vector<Label> labels;
    std::vector<std::string> path;
    collectLabels(layer, path, "", labels);
    std::map<std::string, int> byName, byDialog;
    auto dialogKey = [](const Label& l) {
        return l.dialog.empty() ? l.path.back() : l.dialog + "/" + l.path.back();
    };
    // The counts must be complete before any key is written, since whether a name is shared is
    // known only after the last label.
    for (const auto& l : labels) {
        ++byName[l.path.back()];
        ++byDialog[dialogKey(l)];
    }
    for (const auto& l : labels) {
        // With a score on both the play screen and the win dialog, "Text_Score" counts 2 by name.
        // The dialog keys are "Text_Score" and "winlayer/Text_Score", one each, so these become
        // the keys. The 42 "Text_Day" labels share even the dialog key and get their full paths.
        std::string key = byName[l.path.back()] == 1    ? l.path.back()
                          : byDialog[dialogKey(l)] == 1 ? dialogKey(l)
                                                        : join(l.path);
        w.Key(key.c_str());
        w.String(l.text.c_str());
    }
}

// Writes one array as a single value, so the caller must be inside an array or just after a key.
// An empty pile gives [].
void writePile(const engine::RefVector<Trump>& cards, Writer& w) {
    w.StartArray();
    for (Trump* card : cards) {
        TrumpData* data = card->getData();
        w.StartObject();
        w.Key("suit");
        w.Int(data->getSuit());
        w.Key("value");
        w.Int(data->getValue());
        w.Key("down");
        w.Bool(data->isReverse());
        w.Key("x");
        // Two decimals keep float noise out of the dump: 12.3456 becomes 12.35.
        w.Double(std::round(card->getPositionX() * 100.0) / 100.0);
        w.Key("y");
        w.Double(std::round(card->getPositionY() * 100.0) / 100.0);
        w.EndObject();
    }
    w.EndArray();
}

// The table of a play screen: one array per pile number, bottom card first. A Spider screen
// has its own table (piles 0 to 22); the Klondike one beneath it stays unmade.
void writeTable(SolitaireKlondikeScene* screen, Writer& w) {
    w.Key("piles");
    w.StartArray();
    // Spider has to be tested first, because a Spider screen also passes as a
    // SolitaireKlondikeScene. If the model is null the piles array stays empty, but it is still
    // written and closed.
    if (auto* spider = dynamic_cast<SolitaireSpiderScene*>(screen)) {
        if (SolitaireSpiderViewModel* model = spider->getSpiderModel()) {
            for (int pile = 0; pile < SolitaireSpiderViewModel::kPileCount; ++pile)
                writePile(model->getFieldRow(pile), w);
        }
    } else if (SolitaireKlondikeViewModel* model = screen->getModel()) {
        for (int pile = 0; pile < SolitaireKlondikeViewModel::kPileCount; ++pile)
            writePile(model->getFieldRow(pile), w);
    }
    w.EndArray();
    w.Key("score");
    w.Int(screen->getScore());
    w.Key("moves");
    w.Int(screen->getMoves());
    w.Key("timePlay");
    w.Double(std::round(screen->getTimePlay() * 1000.0) / 1000.0);
    // Klondike only: the deal's number (null for a deal file) and the solver's verdict on
    // the table as it is (null while unknown).
    auto* model = dynamic_cast<SolitaireSpiderScene*>(screen) ? nullptr : screen->getModel();
    w.Key("dealNumber");
    // Both a Spider screen, whose model is null here, and a deal number of 0 or less end up as
    // null.
    if (model && model->getDealNumber() > 0) {
        w.Int64(model->getDealNumber());
    } else {
        w.Null();
    }
    w.Key("winnable");
    // The optional has three outcomes: true, false, and null for no verdict yet. The test asks
    // whether there is a verdict, so a false one is written as false.
    if (const std::optional<bool> winnable = screen->isWinnable()) {
        w.Bool(*winnable);
    } else {
        w.Null();
    }
    // On a Spider screen this key is left out altogether, unlike dealNumber, which is written as
    // null.
    if (!dynamic_cast<SolitaireSpiderScene*>(screen)) {
        w.Key("tableDropCount");
        w.Int(screen->getTableDropCount());
    }
}

// The figures of the running game's mode; away from a game, of the Klondike mode the
// player's choices give.
void writeStats(SolitaireKlondikeScene* screen, Writer& w) {
    auto* data = GameData::getInstance();
    std::string mode = screen ? screen->getStatsMode() : "";
    if (mode.empty()) {
        mode = GameStats::modeKey(dynamic_cast<SolitaireSpiderScene*>(screen) != nullptr,
                                  data->getGameType() == GameData::GameType::Daily,
                                  data->getDropCount(), static_cast<int>(data->getScoringType()),
                                  data->getNumberOfSuit());
    }
    const GameStats::Figures f = GameStats::get(mode);
    w.Key("stats");
    w.StartObject();
    w.Key("mode");
    w.String(mode.c_str());
    w.Key("played");
    w.Int(f.played);
    w.Key("won");
    w.Int(f.won);
    w.Key("winRate");
    w.Int(f.winRate());
    w.Key("streak");
    w.Int(f.streak);
    w.Key("longestStreak");
    w.Int(f.longestStreak);
    w.Key("bestTime");
    // Kept in milliseconds but written in seconds: 93500 becomes 93.5.
    w.Double(f.bestTimeMs / 1000.0);
    w.Key("fewestMoves");
    w.Int(f.fewestMoves);
    w.Key("bestScore");
    // Null means no best score exists yet, which keeps it apart from a real best of 0.
    if (f.bestScore) {
        w.Int(*f.bestScore);
    } else {
        w.Null();
    }
    w.EndObject();
}

// The pile the keyboard's ring is on; null off the play screens and while no ring shows.
void writeFocus(SolitaireKlondikeScene* screen, Writer& w) {
    w.Key("focus");
    // A negative pile number stands for no ring, while pile 0 is a valid position.
    if (screen && screen->getFocusPile() >= 0) {
        w.Int(screen->getFocusPile());
    } else {
        w.Null();
    }
}

void writeStrings(Writer& w, const std::vector<std::string>& items) {
    w.StartArray();
    for (const auto& s : items) w.String(s.c_str());
    w.EndArray();
}

}  // namespace

// Returns "transition" while one scene is replacing another, so a script can tell that the new
// screen is not ready; an empty string means no scene or no named layer.
std::string StateDump::sceneName() {
    engine::Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return "";
    if (scene->isTransition()) return "transition";
    engine::Node* layer = screenLayer(scene);
    return layer ? layer->getName() : "";
}

std::string StateDump::json() {
    auto* director = Director::getInstance();
    auto* data = GameData::getInstance();
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    w.Key("t");
    w.Double(std::round(director->getTime() * 1000.0) / 1000.0);
    w.Key("scene");
    w.String(sceneName().c_str());
    w.Key("paused");
    w.Bool(data->isGamePause());
    w.Key("gameType");
    w.Int(static_cast<int>(data->getGameType()));
    w.Key("dropCount");
    w.Int(data->getDropCount());
    w.Key("scoringType");
    w.Int(static_cast<int>(data->getScoringType()));
    w.Key("suits");
    w.Int(data->getNumberOfSuit());
    w.Key("layout");
    w.String(director->isLandscape() ? "landscape" : "portrait");
    w.Key("design");
    w.StartArray();
    w.Int(static_cast<int>(director->getDesignResolutionSize().width));
    w.Int(static_cast<int>(director->getDesignResolutionSize().height));
    w.EndArray();

    engine::Scene* scene = director->getRunningScene();
    // In a transition the layer is null, so dialogs and labels are written empty, the table keys
    // are missing and focus is null.
    engine::Node* layer = scene && !scene->isTransition() ? screenLayer(scene) : nullptr;
    std::vector<std::string> dialogs;
    if (layer) collectDialogs(layer, dialogs);
    w.Key("dialogs");
    writeStrings(w, dialogs);
    w.Key("labels");
    w.StartObject();
    if (layer) writeLabels(layer, w);
    w.EndObject();
    w.Key("sounds");
    writeStrings(w, engine::AudioEngine::takeStartedFiles());
    w.Key("host");
    writeStrings(w, engine::HostMethods::takeRecordedCalls());
    w.Key("best");
    w.StartObject();
    w.Key("standard");
    w.Int(data->getBestScoreSolitaire());
    w.Key("vegas");
    w.Int(data->getBestScoreVegas());
    w.Key("spider");
    w.Int(data->getBestScoreSpider());
    w.EndObject();
    // A layer that is null or not a play screen casts to null, which writeStats and writeFocus
    // accept; writeTable uses its pointer unchecked and is called only behind the test below.
    writeStats(dynamic_cast<SolitaireKlondikeScene*>(layer), w);
    if (auto* screen = dynamic_cast<SolitaireKlondikeScene*>(layer)) writeTable(screen, w);
    writeFocus(dynamic_cast<SolitaireKlondikeScene*>(layer), w);
    w.EndObject();
    return buffer.GetString();
}
