// Keyboard play, redo and the right button on the Klondike table: the same moves, rules
// and counters as touches give.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/KeyCode.h"
#include "klondike_scene/KlondikeTable.h"
#include "screens/HelpLayer.h"

using engine::kModCtrl;
using engine::kModShift;
using engine::letterKey;
using engine::Vec2;
using klondike_test::allColumns;
using klondike_test::columnsDeal;
using klondike_test::Deal;
using klondike_test::KlondikeTable;

namespace {

constexpr Vec2 kStockPlace{780, 1010};
constexpr Vec2 kFelt{900, 200};

void key(KlondikeTable& t, int code, int modifiers = 0) {
    t.run.key(code, modifiers);
    t.run.frames(1);
}

void keys(KlondikeTable& t, const std::vector<int>& codes) {
    for (int code : codes) key(t, code);
}

// Tab from no ring: the stock, the waste, then column 0.
void focusColumn(KlondikeTable& t, int column) {
    keys(t, {engine::kKeyTab, engine::kKeyTab, engine::kKeyTab});
    for (int i = 0; i < column; ++i) key(t, engine::kKeyRight);
    ASSERT_EQ(t.screen->getFocusPile(), column);
}

struct Outcome {
    std::vector<klondike_test::CardState> cards;
    int score, moves;
    bool operator==(const Outcome&) const = default;
};

Outcome outcome(const KlondikeTable& t) {
    return {t.snapshot(), t.screen->getScore(), t.screen->getMoves()};
}

}  // namespace

TEST(KlondikeKeys, TheRingGoesByTabInPlayOrderAndByTheArrowsAcrossTheTable) {
    using engine::kKeyDown, engine::kKeyLeft, engine::kKeyRight, engine::kKeyTab, engine::kKeyUp;
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> keys;  // code, modifiers
        int pile, place;
    };
    const Case cases[] = {
        {"first Tab: the stock", {{kKeyTab, 0}}, 12, 23},
        {"then the waste and column 0", {{kKeyTab, 0}, {kKeyTab, 0}, {kKeyTab, 0}}, 0, 0},
        {"Shift+Tab goes back round", {{kKeyTab, 0}, {kKeyTab, kModShift}}, 10, 0},
        {"Left from the stock: the waste", {{kKeyTab, 0}, {kKeyLeft, 0}}, 11, 0},
        {"Down from the stock: the column under it", {{kKeyTab, 0}, {kKeyDown, 0}}, 6, 6},
        {"Right along the columns, stopping at the last",
         {{kKeyTab, 0}, {kKeyDown, 0}, {kKeyLeft, 0}, {kKeyRight, 0}, {kKeyRight, 0}},
         6,
         6},
        {"Up past the face-up cards: the pile above",
         {{kKeyTab, 0}, {kKeyDown, 0}, {kKeyUp, 0}},
         12,
         23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KlondikeTable t;
        t.deal();
        EXPECT_EQ(t.screen->getFocusPile(), -1);
        for (auto [code, mods] : c.keys) key(t, code, mods);
        EXPECT_EQ(t.screen->getFocusPile(), c.pile);
        EXPECT_EQ(t.screen->getFocusPlace(), c.place);
        // A touch puts the ring away.
        t.tapAt(kFelt);
        EXPECT_EQ(t.screen->getFocusPile(), -1);
    }
}

// Enter picks up from the ringed card down, Enter on another pile drops there: the same
// move, counters and table as the drag.
TEST(KlondikeKeys, EnterPicksUpAndDropsAsTheDragDoes) {
    auto byDrag = [] {
        KlondikeTable t;
        t.deal(allColumns({"Kd", "5s", "6c", "9c", "Qs", "8h", "7s"}));
        t.dragAndSettle("8h", t.at("9c"));
        t.dragAndSettle("7s", t.at("8h"));
        return outcome(t);
    };
    auto byKeys = [] {
        KlondikeTable t;
        t.deal(allColumns({"Kd", "5s", "6c", "9c", "Qs", "8h", "7s"}));
        focusColumn(t, 5);
        key(t, engine::kKeyEnter);
        EXPECT_EQ(t.screen->getKeyHeld().size(), 1u);
        EXPECT_EQ(t.at("8h"), t.screen->cardPosition(5, 5) + Vec2(0, 24)) << "lifted";
        keys(t, {engine::kKeyLeft, engine::kKeyLeft, engine::kKeySpace});
        t.settle();
        keys(t, {engine::kKeyRight, engine::kKeyRight, engine::kKeyRight, engine::kKeyEnter,
                 engine::kKeyLeft, engine::kKeyLeft, engine::kKeyLeft, engine::kKeyEnter});
        t.settle();
        return outcome(t);
    };
    Outcome dragged = byDrag();
    EXPECT_EQ(byKeys(), dragged);
    EXPECT_EQ(dragged.moves, 2);
}

TEST(KlondikeKeys, AnUnfitDropOrEscapePutsThePickUpBackWithoutAMove) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool backKeyToDialogs;
    };
    const Case cases[] = {
        {"a pile that does not take it", {engine::kKeyLeft, engine::kKeyEnter}, false},
        {"the pile it came from", {engine::kKeyEnter}, false},
        {"Escape", {engine::kKeyBack}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KlondikeTable t;
        t.deal(columnsDeal({{3, "9c"}, {2, "Kd"}}));
        const auto dealt = t.snapshot();
        t.press("Button_Menu");
        t.run.keyBack();  // a hidden menu now listens for the back key
        ASSERT_FALSE(t.data()->isGamePause());
        t.takeHostCalls();
        focusColumn(t, 3);
        key(t, engine::kKeyEnter);
        keys(t, c.keys);
        t.settle();
        EXPECT_TRUE(t.screen->getKeyHeld().empty());
        EXPECT_EQ(t.snapshot(), dealt);
        EXPECT_EQ(t.screen->getMoves(), 0);
        EXPECT_TRUE(t.takeHostCalls().empty()) << "the back key went no further";
    }
}

TEST(KlondikeKeys, EnterOnTheStockDealsAndOnAFoundationSendsTheCardUp) {
    KlondikeTable t;
    Deal deal = columnsDeal({{1, "Ah"}});
    deal.stockTop = "9s";
    t.deal(deal);
    key(t, engine::kKeyTab);
    key(t, engine::kKeyEnter);
    t.settle();
    EXPECT_EQ(t.pile(klondike_test::kWaste), "9s");
    // On from the stock: the waste, column 0, then column 1.
    keys(t, {engine::kKeyTab, engine::kKeyTab, engine::kKeyRight});
    ASSERT_EQ(t.screen->getFocusPile(), 1);
    keys(t, {engine::kKeyEnter, engine::kKeyUp, engine::kKeyEnter});
    t.settle();
    EXPECT_EQ(t.pile(9), "Ah");
    EXPECT_EQ(t.screen->getMoves(), 2);
}

// Every key does what its button does, through the same code.
TEST(KlondikeKeys, LettersAndChordsDoWhatTheButtonsDo) {
    struct Case {
        const char* what;
        int code, modifiers;
        std::function<void(KlondikeTable&)> check;
    };
    auto dealt = [](KlondikeTable& t) {
        EXPECT_EQ(t.screen->getMoves(), 1);
        EXPECT_EQ(t.pile(klondike_test::kWaste), "9s");
    };
    const Case cases[] = {
        {"H hints", letterKey('h'), 0,
         [](KlondikeTable& t) { EXPECT_LT(t.screen->getPenalty(), 0); }},
        {"S deals", letterKey('s'), 0, dealt},
        {"D deals", letterKey('d'), 0, dealt},
        {"Ctrl+Z undoes", letterKey('z'), kModCtrl,
         [](KlondikeTable& t) { EXPECT_EQ(t.screen->getMoves(), 0); }},
        {"F1 shows the help", engine::kKeyF1, 0,
         [](KlondikeTable& t) {
             EXPECT_TRUE(t.find("helplayer") && t.find("helplayer")->isVisible());
             EXPECT_TRUE(t.data()->isGamePause());
         }},
        {"N deals anew", letterKey('n'), 0,
         [](KlondikeTable& t) {
             t.run.advance(1.6);
             EXPECT_NE(engine::Director::getInstance()->getRunningScene(), t.sceneRoot.get());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KlondikeTable t;
        Deal deal = allColumns({"7c", "6h", "Ts", "9d", "2d", "Qc", "4c"});
        deal.stockTop = "9s";
        t.deal(deal);
        key(t, c.code, c.modifiers);
        t.settle();
        c.check(t);
    }
}

// Redo puts the undone move back with the score the move gave; the undo's own charge stays.
TEST(KlondikeRedo, PutsBackWhatUndoTookWithTheMovesOwnScore) {
    struct Case {
        const char* what;
        std::function<void(KlondikeTable&)> redo;
    };
    const Case cases[] = {
        {"Ctrl+Y", [](KlondikeTable& t) { key(t, letterKey('y'), kModCtrl); }},
        {"Ctrl+Shift+Z", [](KlondikeTable& t) { key(t, letterKey('z'), kModCtrl | kModShift); }},
        {"the menu",
         [](KlondikeTable& t) {
             t.press("Button_Menu");
             t.press("Button_Redo", t.find("menulayer"));
             EXPECT_FALSE(t.find("menulayer")->isVisible());
             EXPECT_FALSE(t.data()->isGamePause());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KlondikeTable t;
        t.data()->setScoringType(GameData::ScoringType::Standard);
        t.deal(columnsDeal({{1, "Ah"}}));
        t.tapAndSettle("Ah");
        const auto moved = t.snapshot();
        const int score = t.screen->getScore();
        t.press("Button_Undo");
        t.settle();
        EXPECT_EQ(t.screen->getRedoCount(), 1u);
        c.redo(t);
        t.settle();
        EXPECT_EQ(t.snapshot(), moved);
        EXPECT_EQ(t.screen->getMoves(), 3);
        EXPECT_EQ(t.screen->getScore(), score - 2);
        EXPECT_EQ(t.screen->getRedoCount(), 0u);
        // And it can be undone again, back to the deal.
        t.press("Button_Undo");
        t.settle();
        EXPECT_EQ(t.model()->getFieldRow(1).size(), 2u);
    }
}

TEST(KlondikeRedo, ANewMoveLeavesNothingToRedo) {
    KlondikeTable t;
    t.deal();
    t.tapAt(kStockPlace);
    t.settle();
    t.tapAt(kStockPlace);
    t.settle();
    t.press("Button_Undo");
    t.settle();
    t.press("Button_Undo");
    t.settle();
    EXPECT_EQ(t.screen->getRedoCount(), 2u);
    t.tapAt(kStockPlace);
    t.settle();
    EXPECT_EQ(t.screen->getRedoCount(), 0u);
    const auto now = t.snapshot();
    key(t, letterKey('y'), kModCtrl);
    t.settle();
    EXPECT_EQ(t.snapshot(), now);
    EXPECT_EQ(t.screen->getMoves(), 5);
}

TEST(KlondikeRightClick, SendsAFaceUpTopCardToItsFoundationIfItFits) {
    KlondikeTable t;
    t.deal(columnsDeal({{1, "Ah"}, {2, "5c"}}));
    t.run.rightClick(t.at("5c"));
    t.settle();
    EXPECT_EQ(t.screen->getMoves(), 0);
    t.run.rightClick(t.at("Ah"));
    t.settle();
    EXPECT_EQ(t.pile(9), "Ah");
    EXPECT_EQ(t.screen->getMoves(), 1);
}

// On bare felt every card that can safely go goes, one move each, with the cards their
// landings turn up; a card a lower one of the other colour may still need stays.
TEST(KlondikeRightClick, OnTheFeltSendsUpEveryCardThatCanSafelyGo) {
    KlondikeTable t;
    t.deal();
    // Clubs and hearts up to four, the rest of diamonds and spades up but for their kings.
    t.arrange({{0, "#5h 5c"},
               {1, "Kd"},
               {2, "Ks"},
               {3, "6c 6h"},
               {4, "7c 7h 8c 8h 9c 9h"},
               {5, "Tc Th Jc Jh Qc Qh Kc Kh"}});
    t.run.rightClick(kFelt);
    t.settle();
    // The fives, the five of hearts once it is turned up, then both sixes.
    EXPECT_EQ(t.pile(0), "");
    EXPECT_EQ(t.pile(3), "");
    EXPECT_EQ(t.model()->getDropRow(7).size(), 6u);
    EXPECT_EQ(t.model()->getDropRow(9).size(), 6u);
    EXPECT_EQ(t.pile(1), "Kd") << "a red king may still take a black queen";
    EXPECT_EQ(t.pile(2), "Ks");
    EXPECT_EQ(t.screen->getMoves(), 4);
}

// The card a move uncovers turns up when that move lands, and undo takes the turn back with
// that move, not with a later one sent up in the same sweep.
TEST(KlondikeRightClick, UndoAfterASweepTakesBackEachMoveWithTheCardItTurnedUp) {
    KlondikeTable t;
    t.deal();
    // Both aces and twos go up at once; the kings turned up and left stay.
    t.arrange(
        {{0, "#Kd Ac"}, {1, "Kh 2c"}, {klondike_test::kStock, "3c 4c 5c 6c 7c 8c 9c Tc Jc Qc Kc"}});
    const auto before = t.snapshot();
    t.run.rightClick(kFelt);
    t.settle();
    ASSERT_EQ(t.pile(0), "Kd");
    ASSERT_EQ(t.pile(1), "Kh");
    t.press("Button_Undo");
    t.settle();
    EXPECT_EQ(t.pile(0), "Kd") << "the two of clubs comes back, the king stays turned up";
    EXPECT_EQ(t.pile(1), "Kh 2c");
    t.press("Button_Undo");
    t.settle();
    EXPECT_EQ(t.pile(0), "#Kd Ac");
    EXPECT_EQ(t.snapshot(), before);
}
