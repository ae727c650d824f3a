/*
 * These tests press the hint and undo buttons on arranged tables and compare glowing cards,
 * charges and whole-table snapshots. A hint press searches for moves only when no earlier finds
 * are waiting, charges for all it found, and then shows one move per press. An undo takes back the
 * latest recorded move but counts as a move itself and costs two points. Snapshots are taken after
 * the table has settled, because cards in flight have not reached their places.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/core/KeyCode.h"
#include "klondike_scene/KlondikeTable.h"

using engine::Vec2;
using klondike_test::allColumns;
using klondike_test::Deal;
using klondike_test::KlondikeTable;

namespace {

// The cards and markers whose glow shows right now.
std::set<std::string> glowing(const KlondikeTable& t) {
    // Cards are named by their code and empty-column markers by number, such as column0. Glows on
    // other markers are not reported.
    std::set<std::string> out;
    for (Trump* card : t.model()->getAllCards()) {
        if (card->getHighlight()->isVisible()) out.insert(klondike_test::codeOf(card));
    }
    for (int column = 0; column < 7; ++column) {
        if (t.model()->getFieldBlank(column)->getHighlight()->isVisible()) {
            out.insert(std::string("column").append(std::to_string(column)));
        }
    }
    return out;
}

// Lets no time pass afterwards, so the glow can be read while it is still showing.
void pressHint(KlondikeTable& t) {
    t.press("Button_Hint");
}

// Lets the pulses and glows of a shown hint run out.
void afterHint(KlondikeTable& t) {
    t.run.advance(0.6);
}

// Waits for the cards to come to rest, so that the next press or snapshot meets a quiet table.
void pressUndo(KlondikeTable& t) {
    t.press("Button_Undo");
    t.settle();
}

}  // namespace

TEST(KlondikeHint, FirstPressPaysForEveryMoveFoundTheNextOnesAreFree) {
    KlondikeTable t;
    t.deal(allColumns({"7c", "6h", "Ts", "9d", "2d", "Qc", "4c"}));

    pressHint(t);
    EXPECT_EQ(glowing(t), (std::set<std::string>{"6h", "7c"}));
    // Two moves are on offer, 6h to 7c and 9d to Ts, at two points each. Both are paid for now
    // although only the first is shown.
    EXPECT_EQ(t.screen->getPenalty(), -4);
    afterHint(t);
    pressHint(t);
    // Just 0.6 s have passed, less than the three seconds a glow can last, so it is the new press
    // that ended the first pair's glow.
    EXPECT_EQ(glowing(t), (std::set<std::string>{"9d", "Ts"}));
    EXPECT_EQ(t.screen->getPenalty(), -4);
    afterHint(t);
    pressHint(t);  // the list is used up: search and pay again
    EXPECT_EQ(glowing(t), (std::set<std::string>{"6h", "7c"}));
    EXPECT_EQ(t.screen->getPenalty(), -8);
}

// The glow is easy to miss in half a second: it stays until the player's next input, or
// three seconds; the pulse and the charge are as before.
TEST(KlondikeHint, TheGlowStaysUntilTheNextInputOrThreeSeconds) {
    // The waits of 2.9 and 3.05 s sit on either side of the limit. The other rows act after one
    // second, well inside it.
    struct Case {
        const char* what;
        double wait;
        std::function<void(KlondikeTable&)> input;
        bool glows;
    };
    const Case cases[] = {
        {"left alone", 2.9, nullptr, true},
        {"three seconds", 3.05, nullptr, false},
        {"a tap on the felt", 1,
         [](KlondikeTable& t) {
             t.tapAt({900, 200});
         },
         false},
        {"an arrow key", 1, [](KlondikeTable& t) { t.run.key(engine::kKeyLeft); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KlondikeTable t;
        t.deal(allColumns({"7c", "6h", "Ts", "9d", "2d", "Qc", "4c"}));
        pressHint(t);
        t.run.advance(c.wait);
        // The rows that only wait have an empty function, and calling one would throw.
        if (c.input) c.input(t);
        EXPECT_EQ(glowing(t).empty(), !c.glows);
        EXPECT_EQ(t.screen->getPenalty(), -4);
    }
}

TEST(KlondikeHint, AMoveMakesTheNextPressSearchAgain) {
    KlondikeTable t;
    t.deal(allColumns({"7c", "6h", "Ts", "9d", "2d", "Qc", "4c"}));
    pressHint(t);
    afterHint(t);
    t.dragAndSettle("9d", t.at("Ts"));
    // The move changed the table, so finds still waiting could be wrong and are dropped.
    EXPECT_FALSE(t.screen->hasPendingHints());
    pressHint(t);
    EXPECT_TRUE(glowing(t).count("6h"));
    // Moving 9d turned up a card the test did not choose, which may offer moves of its own. So
    // only a further charge is checked, not its size.
    EXPECT_LT(t.screen->getPenalty(), -4);
}

TEST(KlondikeHint, ARunOfThreePulsesEveryCardAndItsTargetAndCostsSix) {
    KlondikeTable t;
    t.deal(allColumns({"8h", "Kd 7c", "Kh 6d", "9s", "2c", "Jd", "4h"}));
    t.dragAndSettle("7c", t.at("8h"));
    t.dragAndSettle("6d", t.at("7c"));
    ASSERT_EQ(t.pile(0), "8h 7c 6d");
    // Read after the two drags, so that the difference below is the hint's charge alone.
    int penalty = t.screen->getPenalty();

    pressHint(t);
    // The whole run 8h 7c 6d can go on 9s. The uncovered kings add no move because no column is
    // empty.
    EXPECT_EQ(glowing(t), (std::set<std::string>{"8h", "7c", "6d", "9s"}));
    // Two points for each card of the run: 3 * 2 = 6.
    EXPECT_EQ(t.screen->getPenalty(), penalty - 6);
    EXPECT_EQ(t.screen->getHintCount(), 0u);
}

TEST(KlondikeHint, AKingIsShownTheEmptyColumn) {
    KlondikeTable t;
    t.deal(allColumns({"Ac", "Kd", "Ts", "8h", "2d", "Jc", "4c"}));
    // Column 0 was dealt a single card, so sending the ace to its foundation leaves the column
    // empty for a king.
    t.tapAndSettle("Ac");
    pressHint(t);
    std::set<std::string> shown = glowing(t);
    EXPECT_TRUE(shown.count("Kd") && shown.count("column0")) << shown.size();
}

TEST(KlondikeHint, WithNoMoveTheStockTopPulsesAndNothingIsCharged) {
    KlondikeTable t;
    Deal deal;
    // Every top card has an even value, with T as 10 and Q as 12, so none is one below another,
    // and no ace can start a foundation.
    deal.columns = {"2c", "4h", "6s", "8d", "Tc", "Qh", "2h"};
    deal.stockTop = "5d";
    t.deal(deal);
    pressHint(t);
    EXPECT_EQ(glowing(t), std::set<std::string>{"5d"});
    EXPECT_EQ(t.screen->getPenalty(), 0);
}

TEST(KlondikeHint, WithNoMoveAndNoStockNothingHappens) {
    KlondikeTable t;
    t.deal();
    // All cards from ten up lie in column 0, fifteen of them face down, and the rest are on the
    // foundations. The jack cannot leave: its ten is buried beneath it, and an empty column takes
    // only a king.
    t.arrange({{0, "#Tc #Td #Th #Ts #Jc #Jd #Jh #Qc #Qd #Qh #Qs #Kc #Kd #Kh #Ks Js"}});
    pressHint(t);
    EXPECT_TRUE(glowing(t).empty());
    EXPECT_EQ(t.screen->getPenalty(), 0);
    EXPECT_FALSE(t.screen->isCardMove());
}

TEST(KlondikeUndo, BeforeTheFirstMoveNothingHappens) {
    KlondikeTable t;
    t.deal();
    auto before = t.snapshot();
    pressUndo(t);
    EXPECT_EQ(t.screen->getMoves(), 0);
    EXPECT_EQ(t.screen->getPenalty(), 0);
    EXPECT_EQ(t.snapshot(), before);
}

TEST(KlondikeUndo, AKingGoesBackAndItsUncoveredCardTurnsDownAgain) {
    KlondikeTable t;
    t.deal();
    // Spades up to ten on their foundation, the jack in the stock, the queen under the king.
    t.arrange({{0, "Ks"}, {3, "#Qs Kd"}, {klondike_test::kStock, "#Js"}});
    // With the jack still in the stock, neither the queen nor the king of spades can follow the
    // ten on the foundation.
    auto before = t.snapshot();
    // Columns stand 100 apart from 180, so x = 680 is column 5, empty in this arrangement.
    t.dragAndSettle("Kd", {680, 850});
    ASSERT_EQ(t.pile(5), "Kd");
    ASSERT_EQ(t.pile(3), "Qs");
    int score = t.screen->getScore();

    pressUndo(t);
    EXPECT_EQ(t.pile(3), "#Qs Kd");
    EXPECT_TRUE(t.pile(5).empty());
    EXPECT_EQ(t.snapshot(), before);
    // The undo is added to the move count instead of lowering it: one drag and one undo make 2.
    EXPECT_EQ(t.screen->getMoves(), 2);
    EXPECT_EQ(t.screen->getPenalty(), -2);
    // The 5 points that came with the move are taken back, and the undo's own charge of 2 comes on
    // top.
    EXPECT_EQ(t.screen->getScore(), score - 5 - 2);
}

TEST(KlondikeUndo, DrawThreeComesBackInOrderWithTheEarlierWasteInView) {
    KlondikeTable t;
    // Must come before the deal, since a table keeps the draw count it was dealt with.
    t.data()->setDropCount(3);
    t.deal();
    t.tapAt({780, 1010});
    t.settle();
    auto afterOne = t.snapshot();
    std::string waste = t.pile(klondike_test::kWaste);
    t.tapAt({780, 1010});
    t.settle();
    // Makes sure the second draw really changed the waste. Otherwise the comparison after the undo
    // would prove nothing.
    ASSERT_NE(t.pile(klondike_test::kWaste), waste);

    pressUndo(t);
    EXPECT_EQ(t.pile(klondike_test::kWaste), waste);
    EXPECT_EQ(t.snapshot(), afterOne);
}

TEST(KlondikeUndo, TheTurnOverComesBack) {
    KlondikeTable t;
    t.deal();
    // One card per tap, so 24 taps empty the stock. The tap after the loop then turns the waste
    // back over.
    for (int i = 0; i < 24; ++i) {
        t.tapAt({780, 1010});
        t.settle();
    }
    auto emptied = t.snapshot();
    t.tapAt({780, 1010});
    t.settle();
    ASSERT_EQ(t.model()->getCloseStockCards().size(), 24u);
    pressUndo(t);
    EXPECT_EQ(t.snapshot(), emptied);
}

TEST(KlondikeUndo, UndoingEveryMoveGivesBackTheDeal) {
    KlondikeTable t;
    t.data()->setDropCount(3);
    Deal deal;
    deal.columns = {"Ac", "7c", "6h", "Ts", "9d", "Kd", "2c"};
    deal.stockTop = "4s 5s Qc";
    t.deal(deal);
    auto dealt = t.snapshot();

    t.tapAndSettle("Ac");
    t.tapAndSettle("2c");
    t.dragAndSettle("6h", t.at("7c"));
    t.tapAt({780, 1010});
    t.settle();
    // The three drawn cards land one upon another, so Qc, third from the top of the stock, is now
    // the top of the waste and free to go.
    t.dragAndSettle("Qc", t.at("Kd"));
    // After the first draw 21 cards are left in the stock. Seven draws of three empty it, and the
    // eighth tap turns the waste over, so that is undone too.
    for (int i = 0; i < 8; ++i) {
        t.tapAt({780, 1010});
        t.settle();
    }
    t.drag("2c", t.at("9d") + Vec2(0, 200));  // a refused drag records nothing
    t.settle();
    int moves = t.screen->getMoves();
    // A draw of three counts as one move, as does the turn-over, which gives 13 in all.
    ASSERT_EQ(moves, 1 + 1 + 1 + 1 + 1 + 8);

    for (int i = 0; i < moves; ++i) pressUndo(t);
    EXPECT_EQ(t.snapshot(), dealt);
    EXPECT_TRUE(t.model()->getAllCards().front()->getStates().empty());
    pressUndo(t);  // nothing left to take back
    // Thirteen moves and thirteen undos make 26. The extra press on an empty history adds neither
    // a move nor a charge.
    EXPECT_EQ(t.screen->getMoves(), 2 * moves);
    EXPECT_EQ(t.screen->getPenalty(), -2 * moves);
    // A move leaves the recorded places of other cards alone, so a wrong undo could leave a pile
    // in the right order but wrongly numbered. This compares number and index in every pile.
    for (int pile = 0; pile < 16; ++pile) {
        const auto& row = t.model()->getFieldRow(pile);
        for (std::size_t i = 0; i < row.size(); ++i) {
            EXPECT_EQ(row[i]->getData()->getFieldY(), static_cast<int>(i));
        }
    }
}
