#pragma once

// A Klondike play screen on the headless director, for scenario tests: a deal written as a
// daily deal file, the real touch dispatcher, the virtual clock, and a few ways to look at
// the table. Cards are named by rank and suit: "Ah", "Tc", "Ks" (suits c d h s are 0 1 2 3).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cards/GameRandom.h"
#include "cards/TrumpModel.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/jni/HostMethods.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "host/AppActivityStandIn.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "klondike/SolitaireKlondikeViewModel.h"
#include "settings/GameData.h"
#include "settings/SoundGame.h"
#include "sprites/Trump.h"
#include "support/TempDir.h"

namespace klondike_test {

constexpr int kWaste = 11;
constexpr int kStock = 12;
constexpr int kCovered = 13;

inline int suitOf(char c) {
    return static_cast<int>(std::string("cdhs").find(c));
}
inline int valueOf(char c) {
    return static_cast<int>(std::string("A23456789TJQK").find(c)) + 1;
}
inline std::string codeOf(int suit, int value) {
    return std::string(1, "A23456789TJQK"[value - 1]) + "cdhs"[suit];
}
inline std::string codeOf(const Trump* card) {
    return codeOf(card->getData()->getSuit(), card->getData()->getValue());
}

inline std::vector<std::string> split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The order in which a deal file lays out the cards. Only what a case cares about is named;
// every other card fills the remaining places, kings first.
struct Deal {
    // Bottom card first. A column named with fewer cards than it holds gets them on top.
    std::array<std::string, 7> columns;
    // The top of the stock, drawn first: "Kc Qd" draws Kc, then Qd.
    std::string stockTop;

    std::vector<std::string> order() const {
        std::vector<std::string> named;
        for (const auto& column : columns) {
            for (const auto& code : split(column)) named.push_back(code);
        }
        for (const auto& code : split(stockTop)) named.push_back(code);
        // High cards first, so that the cards a case does not name are rarely aces or twos
        // that would go somewhere by themselves.
        std::vector<std::string> rest;
        for (int value = 13; value >= 1; --value) {
            for (int suit : {1, 0, 2, 3}) {
                std::string code = codeOf(suit, value);
                if (std::find(named.begin(), named.end(), code) == named.end())
                    rest.push_back(code);
            }
        }
        std::vector<std::string> out;
        auto take = [&rest] {
            std::string code = rest.front();
            rest.erase(rest.begin());
            return code;
        };
        for (int c = 0; c < 7; ++c) {
            std::vector<std::string> top = split(columns[c]);
            for (int n = 0; n < c + 1 - static_cast<int>(top.size()); ++n) out.push_back(take());
            for (const auto& code : top) out.push_back(code);
        }
        std::vector<std::string> stock = split(stockTop);
        while (out.size() + stock.size() < 52) out.push_back(take());
        for (auto it = stock.rbegin(); it != stock.rend(); ++it) out.push_back(*it);
        return out;
    }

    std::string fileText() const {
        std::string text;
        for (const auto& code : order()) {
            char line[8];
            std::snprintf(line, sizeof line, "%02d\n",
                          TrumpModel::deckIndex(suitOf(code[1]), valueOf(code[0])));
            text += line;
        }
        return text;
    }
};

// One card as the table holds it, for whole-table comparisons.
struct CardState {
    int suit, value, pile, place;
    bool down;
    float x, y;
    bool operator==(const CardState&) const = default;
};

class KlondikeTable {
  public:
    KlondikeTable() {
        engine::Director::getInstance()->reset();
        engine::AudioEngine::reset();
        engine::HostMethods::reset();
        AppActivityStandIn::install();
        SoundGame::destroyInstance();
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreDirectory(store.path());
        engine::FileUtils::getInstance()->setSearchPaths(
            {deals.path(), std::string(SOLITAIRE_SOURCE_DIR) + "/res"});
        // A daily date whose deal file is number 0: 1 April of a common year.
        data()->setYearSelect(2025);
        data()->setMonthSelect(4);
        data()->setDaySelect(1);
        data()->setGameType(GameData::GameType::Daily);
    }
    ~KlondikeTable() {
        engine::Director::getInstance()->reset();
        GameData::destroyInstance();
        SoundGame::destroyInstance();
        engine::UserDefault::destroyInstance();
        GameRandom::clearSeedOverride();
    }
    KlondikeTable(const KlondikeTable&) = delete;
    KlondikeTable& operator=(const KlondikeTable&) = delete;

    static GameData* data() { return GameData::getInstance(); }

    void writeDeal(const Deal& deal) const {
        deals.write("winablegames/solitaire0.txt", deal.fileText());
    }

    // Shows a new play screen; the deal starts 1.5 s later.
    void show() {
        sceneRoot = SolitaireKlondikeScene::createScene();
        engine::Director::getInstance()->runWithScene(sceneRoot);
        screen = dynamic_cast<SolitaireKlondikeScene*>(sceneRoot->getChildren().front());
    }
    // Shows the screen with this deal and waits until its top cards are face up.
    void deal(const Deal& d = Deal()) {
        writeDeal(d);
        show();
        run.advance(1.5);
        settle();
        takeSounds();
        takeHostCalls();
    }

    SolitaireKlondikeViewModel* model() const { return screen->getModel(); }

    Trump* card(const std::string& code) const {
        for (Trump* c : model()->getAllCards()) {
            if (codeOf(c) == code) return c;
        }
        ADD_FAILURE() << "no card " << code;
        return nullptr;
    }

    // The pile as codes, bottom first; face-down cards carry a leading '#'.
    std::string pile(int n) const {
        std::string text;
        for (Trump* c : model()->getFieldRow(n)) {
            if (!text.empty()) text += ' ';
            if (c->getData()->isReverse()) text += '#';
            text += codeOf(c);
        }
        return text;
    }

    // Lays the table out as given (pile -> "Ks Qh #5c", bottom first) and puts every card not
    // named on the foundation of its suit in value order. Meant for the moment right after
    // the deal, before any move was recorded.
    void arrange(const std::map<int, std::string>& piles) {
        SolitaireKlondikeViewModel* m = model();
        std::vector<Trump*> all(m->getAllCards().begin(), m->getAllCards().end());
        for (Trump* c : all) m->moveCardModel(c, 14);
        std::vector<Trump*> named;
        for (const auto& [n, text] : piles) {
            for (std::string code : split(text)) {
                bool down = code[0] == '#';
                if (down) code = code.substr(1);
                Trump* c = card(code);
                m->moveCardModel(c, n);
                c->getData()->setReverse(down);
                named.push_back(c);
            }
        }
        std::sort(all.begin(), all.end(), [](Trump* a, Trump* b) {
            return a->getData()->getValue() < b->getData()->getValue();
        });
        for (Trump* c : all) {
            if (std::find(named.begin(), named.end(), c) != named.end()) continue;
            m->moveCardModel(c, 7 + c->getData()->getSuit());
            c->getData()->setReverse(false);
        }
        for (Trump* c : all) {
            c->refresh();
            c->setPosition(
                screen->cardPosition(c->getData()->getFieldX(), c->getData()->getFieldY()));
            c->setLocalZOrder(c->getData()->getFieldX() + c->getData()->getFieldY());
        }
    }

    // Steps frames until no card moves (at most `limit` seconds).
    void settle(double limit = 10) {
        for (double t = 0; t < limit && screen->isCardMove(); t += engine::HeadlessRunner::kFrame) {
            run.frames(1);
        }
        EXPECT_FALSE(screen->isCardMove()) << "cards still moving after " << limit << " s";
    }

    // Long waits at one callback per second (the clock's own interval).
    void seconds(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->tick(1.0f);
    }

    engine::Vec2 at(const std::string& code) const { return card(code)->getPosition(); }
    // The strip of a card that shows above the card lying on it in a column.
    engine::Vec2 grip(const std::string& code) const { return at(code) + engine::Vec2(0, 40); }
    void tap(const std::string& code) { run.tap(at(code)); }
    void tapAt(engine::Vec2 p) { run.tap(p); }
    // A drag whose first step already passes the 50-point threshold, so the cards follow
    // the finger exactly and the picked card ends at `to`.
    void drag(const std::string& code, engine::Vec2 to) { dragFinger(at(code), to); }
    void dragFinger(engine::Vec2 from, engine::Vec2 to) {
        engine::Vec2 way = to - from;
        float length = way.length();
        engine::Vec2 first = length > 60 ? from + way * (60 / length) : to;
        run.touchDown(from);
        run.frames(1);
        run.touchMove(first);
        for (int i = 1; i <= 10; ++i) {
            run.frames(1);
            run.touchMove(first + (to - first) * (static_cast<float>(i) / 10));
        }
        run.frames(1);
        run.touchUp(to);
    }

    engine::Node* find(const std::string& name, engine::Node* root = nullptr) const {
        return engine::ui::seekWidgetByName(root ? root : screen, name);
    }
    std::string label(const std::string& name, engine::Node* root = nullptr) const {
        auto* text =
            dynamic_cast<engine::ui::Text*>(find(name, root ? root : screen->getLayoutRoot()));
        return text ? text->getString() : std::string("<missing ").append(name).append(">");
    }
    // Taps the middle of a widget as a finger would.
    void press(const std::string& name, engine::Node* root = nullptr) {
        engine::Node* widget = find(name, root);
        ASSERT_NE(widget, nullptr) << name;
        engine::Size size = widget->getContentSize();
        run.tap(widget->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }

    std::vector<std::string> takeSounds() { return engine::AudioEngine::takeStartedFiles(); }
    std::vector<std::string> takeHostCalls() { return engine::HostMethods::takeRecordedCalls(); }

    std::vector<CardState> snapshot() const {
        std::vector<CardState> out;
        for (Trump* c : model()->getAllCards()) {
            TrumpData* d = c->getData();
            out.push_back({d->getSuit(), d->getValue(), d->getFieldX(), d->getFieldY(),
                           d->isReverse(), c->getPositionX(), c->getPositionY()});
        }
        return out;
    }

    testing_support::TempDir store;
    testing_support::TempDir deals;
    engine::HeadlessRunner run;
    engine::RefPtr<engine::Scene> sceneRoot;
    SolitaireKlondikeScene* screen = nullptr;
};

inline std::ostream& operator<<(std::ostream& out, const CardState& c) {
    return out << codeOf(c.suit, c.value) << "@" << c.pile << "/" << c.place << (c.down ? "#" : "")
               << "(" << c.x << "," << c.y << ")";
}

}  // namespace klondike_test
