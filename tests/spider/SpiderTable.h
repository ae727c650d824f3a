#pragma once

// A Spider play screen on the headless director, for scenario tests: the game's resources,
// the real touch dispatcher, the virtual clock, a table that a case can lay out as it needs,
// and a few ways to look at it. Cards are named by rank and suit: "Ah", "Tc", "Ks" (suits
// c d h s are 0 1 2 3); a leading '#' marks a face-down card.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cards/GameRandom.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "spider/SolitaireSpiderScene.h"
#include "spider/SolitaireSpiderViewModel.h"
#include "support/TableFixture.h"

namespace spider_test {

using testing_support::CardState;
using testing_support::codeOf;
using testing_support::split;
using testing_support::suitOf;
using testing_support::valueOf;

constexpr int kFirstRunPile = SolitaireSpiderViewModel::kFirstRunPile;
constexpr int kFirstStock = SolitaireSpiderViewModel::kFirstStock;
constexpr int kLastStock = SolitaireSpiderViewModel::kLastStock;

// King down to ace of one suit as codes, bottom first: run('s', 13, 1) is "Ks Qs ... As".
inline std::string run(char suit, int from, int to) {
    std::string out;
    for (int v = from; v >= to; --v) {
        out += (out.empty() ? "" : " ") + codeOf(suitOf(suit), v);
    }
    return out;
}

// The Spider screen on a seeded deal, with a table that a case can lay out as it needs.
class SpiderTable : public testing_support::TableFixture<SpiderTable, SolitaireSpiderScene> {
  public:
    explicit SpiderTable(int suits = 4) {
        engine::FileUtils::getInstance()->setSearchPaths(
            {std::string(SOLITAIRE_SOURCE_DIR) + "/res"});
        GameRandom::setSeed(11);
        data()->setGameType(GameData::GameType::Normal);
        data()->setNumberOfSuit(suits);
    }

    // Shows the screen and waits until the dealt top cards are face up.
    void deal() { showDealt(); }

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
        restAll(all, [this](int p, int q) { return screen->tablePosition(p, q); });
        screen->updateScore();
    }

    engine::Vec2 at(const Trump* c) const { return c->getPosition(); }
    // The strip of a card that shows above the card lying on it in a column.
    static engine::Vec2 grip(const Trump* c) { return c->getPosition() + engine::Vec2(0, 35); }
    void tap(const Trump* c) { run.tap(c->getPosition()); }
    // The picked card ends `to - from` away from where it lay.
    void drag(engine::Vec2 from, engine::Vec2 to) { dragFinger(from, to); }
};

}  // namespace spider_test
