#pragma once

// A Spider play screen on the headless director, for scenario tests: the game's resources,
// the real touch dispatcher, the virtual clock, a table that a case can lay out as it needs,
// and a few ways to look at it. Cards are named by rank and suit: "Ah", "Tc", "Ks" (suits
// c d h s are 0 1 2 3); a leading '#' marks a face-down card.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cards/GameRandom.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/jni/HostMethods.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "host/AppActivityStandIn.h"
#include "settings/GameData.h"
#include "settings/SoundGame.h"
#include "spider/SolitaireSpiderScene.h"
#include "spider/SolitaireSpiderViewModel.h"
#include "sprites/Trump.h"
#include "support/TempDir.h"

namespace spider_test {

constexpr int kFirstRunPile = SolitaireSpiderViewModel::kFirstRunPile;
constexpr int kFirstStock = SolitaireSpiderViewModel::kFirstStock;
constexpr int kLastStock = SolitaireSpiderViewModel::kLastStock;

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
// King down to ace of one suit as codes, bottom first: run('s', 13, 1) is "Ks Qs ... As".
inline std::string run(char suit, int from, int to) {
    std::string out;
    for (int v = from; v >= to; --v) {
        out += (out.empty() ? "" : " ") + codeOf(suitOf(suit), v);
    }
    return out;
}

// One card as the table holds it, for whole-table comparisons.
struct CardState {
    int suit, value, pile, place;
    bool down;
    float x, y;
    bool operator==(const CardState&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const CardState& c) {
    return out << codeOf(c.suit, c.value) << "@" << c.pile << "/" << c.place << (c.down ? "#" : "")
               << "(" << c.x << "," << c.y << ")";
}

class SpiderTable {
  public:
    explicit SpiderTable(int suits = 4) {
        engine::Director::getInstance()->reset();
        engine::AudioEngine::reset();
        engine::HostMethods::reset();
        AppActivityStandIn::install();
        SoundGame::destroyInstance();
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreDirectory(store.path());
        engine::FileUtils::getInstance()->setSearchPaths(
            {std::string(SOLITAIRE_SOURCE_DIR) + "/res"});
        GameRandom::setSeedOverride(11);
        data()->setGameType(GameData::GameType::Normal);
        data()->setNumberOfSuit(suits);
    }
    ~SpiderTable() {
        engine::Director::getInstance()->reset();
        GameData::destroyInstance();
        SoundGame::destroyInstance();
        engine::UserDefault::destroyInstance();
        GameRandom::clearSeedOverride();
    }
    SpiderTable(const SpiderTable&) = delete;
    SpiderTable& operator=(const SpiderTable&) = delete;

    static GameData* data() { return GameData::getInstance(); }

    // Shows a new play screen; the deal starts 1.5 s later.
    void show() {
        sceneRoot = SolitaireSpiderScene::createScene();
        engine::Director::getInstance()->runWithScene(sceneRoot);
        screen = dynamic_cast<SolitaireSpiderScene*>(sceneRoot->getChildren().front());
    }
    // Shows the screen and waits until the dealt top cards are face up.
    void deal() {
        show();
        run.advance(1.5);
        settle();
        takeSounds();
        takeHostCalls();
    }

    SolitaireSpiderViewModel* model() const { return screen->getSpiderModel(); }

    // The first card of that name in pile order, columns first (a double deck holds every
    // card at least twice).
    Trump* card(const std::string& code) const {
        for (int pile = 0; pile < SolitaireSpiderViewModel::kPileCount; ++pile) {
            for (Trump* c : model()->getFieldRow(pile)) {
                if (codeOf(c) == code) return c;
            }
        }
        ADD_FAILURE() << "no card " << code;
        return nullptr;
    }
    // The top card of a pile.
    Trump* top(int pile) const { return model()->getFieldRowBack(pile); }

    // The pile as codes, bottom first; face-down cards carry a leading '#'.
    std::string pile(int n) const {
        std::string text;
        for (Trump* c : model()->getFieldRow(n)) {
            if (!text.empty()) text += ' ';
            text += (c->getData()->isReverse() ? "#" : "") + codeOf(c);
        }
        return text;
    }

    // Lays the table out as given (pile -> "Ks Qh #5c", bottom first). Of the cards not
    // named, `packets` stock packets of ten are filled first (the highest-numbered packets
    // stay empty when fewer than five), and the rest lie face up in the run piles from 17
    // downwards, thirteen to a pile, so pile 10 stays free while fewer than 92 are left;
    // face down there, they count nothing towards the score.
    // Meant for the moment right after the deal, before any move was recorded.
    void arrange(const std::map<int, std::string>& piles, int packets = 5, bool restFaceUp = true) {
        SolitaireSpiderViewModel* m = model();
        std::vector<Trump*> all(m->getAllCards().begin(), m->getAllCards().end());
        for (int p = 0; p < SolitaireSpiderViewModel::kPileCount; ++p) m->getFieldRow(p).clear();
        std::set<Trump*> used;
        auto place = [m](Trump* c, int p, bool down) {
            engine::RefVector<Trump>& row = m->getFieldRow(p);
            c->getData()->setFieldX(p);
            c->getData()->setFieldY(static_cast<int>(row.size()));
            c->getData()->setReverse(down);
            row.pushBack(c);
        };
        for (const auto& [n, text] : piles) {
            for (std::string code : split(text)) {
                bool down = code[0] == '#';
                if (down) code = code.substr(1);
                auto it = std::find_if(all.begin(), all.end(), [&](Trump* c) {
                    return !used.count(c) && codeOf(c) == code;
                });
                if (it == all.end()) {
                    ADD_FAILURE() << "no card left for " << code;
                    continue;
                }
                used.insert(*it);
                place(*it, n, down);
            }
        }
        std::vector<Trump*> rest;
        for (Trump* c : all)
            if (!used.count(c)) rest.push_back(c);
        std::size_t next = 0;
        for (int p = kFirstStock; p < kFirstStock + packets; ++p) {
            for (int i = 0; i < 10 && next < rest.size(); ++i) place(rest[next++], p, true);
        }
        for (int p = SolitaireSpiderViewModel::kLastRunPile; next < rest.size(); --p) {
            if (p < kFirstRunPile) {
                ADD_FAILURE() << "too many cards left over";
                break;
            }
            for (int i = 0; i < 13 && next < rest.size(); ++i) place(rest[next++], p, !restFaceUp);
        }
        for (Trump* c : all) {
            c->refresh();
            c->setPosition(
                screen->tablePosition(c->getData()->getFieldX(), c->getData()->getFieldY()));
            c->setLocalZOrder(c->getData()->getFieldX() + c->getData()->getFieldY());
        }
        screen->updateScore();
    }

    // Steps frames until no card moves (at most `limit` seconds).
    void settle(double limit = 10) {
        for (double t = 0; t < limit && screen->isCardMove(); t += engine::HeadlessRunner::kFrame) {
            run.frames(1);
        }
        EXPECT_FALSE(screen->isCardMove()) << "cards still moving after " << limit << " s";
    }

    engine::Vec2 at(const Trump* c) const { return c->getPosition(); }
    // The strip of a card that shows above the card lying on it in a column.
    static engine::Vec2 grip(const Trump* c) { return c->getPosition() + engine::Vec2(0, 35); }
    void tap(const Trump* c) { run.tap(c->getPosition()); }
    void tapAt(engine::Vec2 p) { run.tap(p); }
    // A drag whose first step already passes the 50-point threshold, so the cards follow
    // the finger exactly and the picked card ends `to - from` away from where it lay.
    void drag(engine::Vec2 from, engine::Vec2 to) {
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
        return text ? text->getString() : "<missing " + name + ">";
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
    engine::HeadlessRunner run;
    engine::RefPtr<engine::Scene> sceneRoot;
    SolitaireSpiderScene* screen = nullptr;
};

}  // namespace spider_test
