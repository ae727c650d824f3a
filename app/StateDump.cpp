#include "app/StateDump.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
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
#include "sprites/Trump.h"
#include "settings/GameData.h"

using engine::Director;
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

namespace {

const std::set<std::string>& dialogNames() {
    static const std::set<std::string> names = {"menulayer",    "helplayer",   "settinglayer",
                                                "selectsuit",   "winlayer",    "layercalendar",
                                                "dialogquit"};
    return names;
}

// The screen layer of a scene is its first named child ("Klondike", "MainMenuScene"...).
engine::Node* screenLayer(engine::Scene* scene) {
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (!child->getName().empty()) return child;
    return nullptr;
}

void collectDialogs(engine::Node* node, std::vector<std::string>& out) {
    for (engine::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (dialogNames().count(child->getName())) out.push_back(child->getName());
        collectDialogs(child, out);
    }
}

void collectLabels(engine::Node* node, Writer& w) {
    for (engine::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (auto* text = dynamic_cast<engine::ui::Text*>(child); text && !text->getName().empty()) {
            w.Key(text->getName().c_str());
            w.String(text->getString().c_str());
        }
        collectLabels(child, w);
    }
}

// The table of a play screen: one array per pile number, bottom card first.
void writeTable(SolitaireKlondikeScene* screen, Writer& w) {
    w.Key("piles");
    w.StartArray();
    if (SolitaireKlondikeViewModel* model = screen->getModel()) {
        for (int pile = 0; pile < SolitaireKlondikeViewModel::kPileCount; ++pile) {
            w.StartArray();
            for (Trump* card : model->getFieldRow(pile)) {
                TrumpData* data = card->getData();
                w.StartObject();
                w.Key("suit");
                w.Int(data->getSuit());
                w.Key("value");
                w.Int(data->getValue());
                w.Key("down");
                w.Bool(data->isReverse());
                w.Key("x");
                w.Double(std::round(card->getPositionX() * 100.0) / 100.0);
                w.Key("y");
                w.Double(std::round(card->getPositionY() * 100.0) / 100.0);
                w.EndObject();
            }
            w.EndArray();
        }
    }
    w.EndArray();
    w.Key("score");
    w.Int(screen->getScore());
    w.Key("moves");
    w.Int(screen->getMoves());
    w.Key("timePlay");
    w.Double(std::round(screen->getTimePlay() * 1000.0) / 1000.0);
}

void writeStrings(Writer& w, const std::vector<std::string>& items) {
    w.StartArray();
    for (const auto& s : items) w.String(s.c_str());
    w.EndArray();
}

}  // namespace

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

    engine::Scene* scene = director->getRunningScene();
    engine::Node* layer = scene && !scene->isTransition() ? screenLayer(scene) : nullptr;
    std::vector<std::string> dialogs;
    if (layer) collectDialogs(layer, dialogs);
    w.Key("dialogs");
    writeStrings(w, dialogs);
    w.Key("labels");
    w.StartObject();
    if (layer) collectLabels(layer, w);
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
    if (auto* screen = dynamic_cast<SolitaireKlondikeScene*>(layer)) writeTable(screen, w);
    w.EndObject();
    return buffer.GetString();
}
