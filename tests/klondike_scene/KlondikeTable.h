#pragma once

// A Klondike play screen on the headless director, for scenario tests: a deal written as a
// daily deal file, the real touch dispatcher, the virtual clock, and a few ways to look at
// the table. Cards are named by rank and suit: "Ah", "Tc", "Ks" (suits c d h s are 0 1 2 3).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cards/TrumpModel.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/ui/Button.h"
#include "klondike/KlondikeAdvisor.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "klondike/SolitaireKlondikeViewModel.h"
#include "klondike/WinnableDeal.h"
#include "support/TableFixture.h"
#include "support/TempDir.h"

namespace klondike_test {

using testing_support::CardState;
using testing_support::codeOf;
using testing_support::split;
using testing_support::suitOf;
using testing_support::valueOf;

constexpr int kWaste = 11;
constexpr int kStock = 12;
constexpr int kCovered = 13;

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

// A deal that names only some columns' top cards (column -> cards, bottom first).
inline Deal columnsDeal(const std::map<int, std::string>& columns) {
    Deal deal;
    for (const auto& [column, cards] : columns)
        deal.columns[static_cast<std::size_t>(column)] = cards;
    return deal;
}

// A deal that names the top cards of all seven columns.
inline Deal allColumns(const std::array<std::string, 7>& columns) {
    Deal deal;
    deal.columns = columns;
    return deal;
}

// The Klondike screen on a deal written as a daily deal file.
class KlondikeTable : public testing_support::TableFixture<KlondikeTable, SolitaireKlondikeScene> {
  public:
    KlondikeTable() {
        engine::FileUtils::getInstance()->setSearchPaths(
            {deals.path(), std::string(SOLITAIRE_SOURCE_DIR) + "/res"});
        // A daily date whose deal file is number 0: 1 April of a common year.
        data()->setYearSelect(2025);
        data()->setMonthSelect(4);
        data()->setDaySelect(1);
        data()->setGameType(GameData::GameType::Daily);
        // The table search's hints unless a case asks for the solver's, and the game's own
        // proof of a winnable deal.
        KlondikeAdvisor::setMode(KlondikeAdvisor::Mode::Off);
        WinnableDeal::setBudget({});
    }

    void writeDeal(const Deal& deal) const {
        deals.write("winablegames/solitaire0.txt", deal.fileText());
    }

    // Shows the screen with this deal and waits until its top cards are face up.
    void deal(const Deal& d = Deal()) {
        writeDeal(d);
        showDealt();
    }

    SolitaireKlondikeViewModel* model() const { return screen->getModel(); }

    Trump* card(const std::string& code) const {
        for (Trump* c : model()->getAllCards()) {
            if (codeOf(c) == code) return c;
        }
        ADD_FAILURE() << "no card " << code;
        return nullptr;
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
        restAll(all, [this](int p, int q) { return screen->cardPosition(p, q); });
    }

    // Long waits at one callback per second (the clock's own interval).
    void seconds(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->tick(1.0f);
    }

    engine::Vec2 at(const std::string& code) const { return card(code)->getPosition(); }
    // The strip of a card that shows above the card lying on it in a column.
    engine::Vec2 grip(const std::string& code) const { return at(code) + engine::Vec2(0, 40); }
    void tap(const std::string& code) { run.tap(at(code)); }
    // Drags the card so that it ends at `to`.
    void drag(const std::string& code, engine::Vec2 to) { dragFinger(at(code), to); }
    // The same, then waits until every card is at rest.
    void tapAndSettle(const std::string& code) {
        tap(code);
        settle();
    }
    void dragAndSettle(const std::string& code, engine::Vec2 to) {
        drag(code, to);
        settle();
    }

    testing_support::TempDir deals;
};

}  // namespace klondike_test
