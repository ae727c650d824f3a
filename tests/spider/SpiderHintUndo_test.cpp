/*
 * Checks what the hint and undo buttons do to the cards, the score and the move count. A case lays
 * out a small table by text, plays or presses, and compares pulsing cards or whole snapshots. A
 * hint search charges 2 points for each card that its hints would move and keeps the unshown hints
 * for later presses; an undo charges 2 points and counts as a move. Both buttons also work while
 * cards are still moving, which some cases test by leaving out settle() between the steps.
 */
#include <gtest/gtest.h>

#include "spider/SpiderTable.h"

using engine::Vec2;
using spider_test::run;
using spider_test::SpiderTable;

namespace {

// Four one-card moves, each onto a column top: 9h onto Td, 8c onto 9h, Qs onto Kd and 4c
// onto 5h. No column is empty and no other top takes another.
const std::map<int, std::string> kFourHints = {{0, "Kc 9h"}, {1, "Kc 8c"}, {2, "Kd"}, {3, "Qs"},
                                               {4, "5h"},    {5, "4c"},    {6, "Td"}, {7, "2h"},
                                               {8, "2d"},    {9, "2c"}};

// No move at all: kings and deuces only.
const std::map<int, std::string> kNoHints = {{0, "Kc"}, {1, "Kd"}, {2, "Kh"}, {3, "Ks"}, {4, "Kc"},
                                             {5, "Kd"}, {6, "Kh"}, {7, "Ks"}, {8, "2c"}, {9, "2d"}};

// A card at rest has scale 0.7; the small margin keeps rounding errors from counting as a pulse.
bool pulsing(const Trump* card) {
    return card->getScale() > 0.7f + 1e-4f;
}

// The cards pulsing a few frames after a press.
std::vector<std::string> pulsingCards(SpiderTable& t) {
    // Time moves on here, so a second call after the same press sees a later moment of the pulse.
    t.run.frames(5);
    std::vector<std::string> out;
    for (int pile = 0; pile < SolitaireSpiderViewModel::kPileCount; ++pile) {
        for (Trump* c : t.model()->getFieldRow(pile))
            if (pulsing(c)) out.push_back(spider_test::codeOf(c));
    }
    return out;
}

// Cards are collected by pile, so a target may come before or after the card that moves to it;
// sorting makes the comparison independent of that. Digits sort before letters, hence "9h" before
// "Td".
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

TEST(SpiderHint, OnePressPaysForEveryHintFoundTheNextShowTheRestFree) {
    SpiderTable t;
    t.deal();
    t.arrange(kFourHints);
    const int score = t.screen->getScore();
    const std::vector<std::vector<std::string>> expected = {
        {"9h", "Td"}, {"8c", "9h"}, {"Kd", "Qs"}, {"4c", "5h"}};
    // The hints come in the order of the columns they move from: 0, 1, 3 and 5. All four are paid
    // for at the first press, 4 × 2 = 8 points.
    for (std::size_t press = 0; press < 4; ++press) {
        SCOPED_TRACE(press);
        t.press("Button_Hint");
        EXPECT_EQ(sorted(pulsingCards(t)), expected[press]);
        EXPECT_EQ(t.screen->getPenalty(), -8) << "charged once, at the first press";
        EXPECT_EQ(t.screen->getScore(), score - 8);
        // The pulse has to end before the next press, or its cards would be counted with those of
        // the next hint.
        t.settle();
    }
    EXPECT_FALSE(t.screen->hasPendingHints());
    t.press("Button_Hint");
    EXPECT_EQ(sorted(pulsingCards(t)), expected[0]) << "the fifth press searches again";
    EXPECT_EQ(t.screen->getPenalty(), -16);
    EXPECT_EQ(t.label("Text_Score"), std::to_string(score - 16));
    EXPECT_EQ(t.screen->getMoves(), 0);
}

TEST(SpiderHint, ARunOfThreeOntoAColumnCostsSixAndPulsesTheTargetToo) {
    // Only the whole run 8s 7s 6s fits on the nine, so the search finds one hint of three cards
    // and charges 3 × 2 = 6. The target pulses but is not charged for.
    SpiderTable t;
    t.deal();
    auto table = kNoHints;
    table[0] = "Kc 8s 7s 6s";
    table[1] = "9d";
    t.arrange(table);
    t.press("Button_Hint");
    EXPECT_EQ(sorted(pulsingCards(t)), (std::vector<std::string>{"6s", "7s", "8s", "9d"}));
    EXPECT_EQ(t.screen->getPenalty(), -6);
    EXPECT_FALSE(t.screen->hasPendingHints()) << "the only hint is used up";
}

TEST(SpiderHint, AnEmptyColumnLightsItsMarkerForEveryGroupThatCanGoThere) {
    SpiderTable t;
    t.deal();
    auto table = kNoHints;
    // A column missing from the map is laid out empty.
    table.erase(3);
    t.arrange(table);
    t.press("Button_Hint");
    t.run.frames(5);
    BlankCard* marker = t.model()->getFieldBlank(3);
    EXPECT_TRUE(marker->getHighlight()->isVisible());
    // The first hint moves the king of column 0, and its target is a marker instead of a card, so
    // just one card pulses.
    EXPECT_EQ(sorted(pulsingCards(t)), (std::vector<std::string>{"Kc"}));
    // Nine tops, each a group of one that the empty column takes.
    EXPECT_EQ(t.screen->getPenalty(), -18);
    // Nine hints were found and paid for, 9 × 2 = 18, and one of them is on show.
    EXPECT_EQ(t.screen->getHintCount(), 8u);
}

TEST(SpiderHint, WithoutAMoveTheNextPacketsTopPulsesAndAnEmptyStockShowsNothing) {
    for (int packets : {5, 0}) {
        SCOPED_TRACE(packets);
        SpiderTable t;
        t.deal();
        t.arrange(kNoHints, packets);
        std::vector<std::string> expected;
        // With five packets in stock the next to be dealt is packet 22; with none the expected
        // list stays empty.
        if (packets) expected.push_back(spider_test::codeOf(t.top(22)));
        t.press("Button_Hint");
        EXPECT_EQ(pulsingCards(t), expected);
        EXPECT_EQ(t.screen->getPenalty(), 0);
        EXPECT_FALSE(t.screen->hasPendingHints());
    }
}

// A press while cards move lands them first, then searches the table they leave: the
// same hints, at the same cost, as a press after waiting.
TEST(SpiderHint, WhileCardsMoveLandsThemAndSearchesTheTableTheyLeave) {
    struct Seen {
        int penalty;
        std::size_t hints;
        std::vector<spider_test::CardState> cards;
        // The comparison covers penalty, hint count and card states together, so the quick and the
        // waiting play must agree in all three.
        bool operator==(const Seen&) const = default;
    };
    auto play = [](bool wait) {
        SpiderTable t;
        t.deal();
        t.arrange(kFourHints);
        // The queen is alone in column 3, so her move empties it. A search of the table before she
        // lands would therefore find other hints.
        t.tap(t.card("Qs"));
        EXPECT_TRUE(t.screen->isCardMove());
        if (wait) t.settle();
        t.press("Button_Hint");
        // The count is read before settling, as the press itself must already have landed the
        // cards and searched.
        Seen seen{t.screen->getPenalty(), t.screen->getHintCount(), {}};
        t.settle();
        seen.cards = t.snapshot();
        return seen;
    };
    Seen waited = play(true);
    Seen quick = play(false);
    // Guards the comparison below against passing merely because neither play found a hint.
    EXPECT_NE(quick.penalty, 0);
    EXPECT_EQ(quick, waited);
}

TEST(SpiderUndo, BeforeAnyMoveItDoesNothing) {
    SpiderTable t;
    t.deal();
    const auto before = t.snapshot();
    t.press("Button_Undo");
    t.settle();
    EXPECT_EQ(t.snapshot(), before);
    EXPECT_EQ(t.screen->getMoves(), 0);
    EXPECT_EQ(t.screen->getPenalty(), 0);
}

TEST(SpiderUndo, StepsBackMoveByMoveDownToTheDealAndNoFurther) {
    SpiderTable t;
    t.deal();
    t.arrange({{0, "#Kc 8s 7s"},
               {1, "9d"},
               {2, "#Qh 5c"},
               {3, "6h"},
               {4, "Kd"},
               {5, "Kd"},
               {6, "Kh"},
               {7, "Ks"},
               {8, "2c"},
               {9, "2d"}});
    // The two snapshots, here and after the first move, are the states that the undos must reach
    // in reverse order.
    const auto dealt = t.snapshot();
    const int score = t.screen->getScore();
    t.drag(SpiderTable::grip(t.card("8s")), t.at(t.card("9d")) + Vec2(0, 35));
    t.settle();
    const auto afterFirst = t.snapshot();
    t.tap(t.card("5c"));
    t.settle();
    ASSERT_EQ(t.pile(3), "6h 5c");
    ASSERT_EQ(t.pile(2), "Qh");
    ASSERT_EQ(t.screen->getMoves(), 2);

    t.press("Button_Undo");
    t.settle();
    EXPECT_EQ(t.snapshot(), afterFirst);
    EXPECT_EQ(t.pile(2), "#Qh 5c");
    EXPECT_EQ(t.screen->getMoves(), 3) << "an undo counts as a move";
    EXPECT_EQ(t.screen->getPenalty(), -2);

    t.press("Button_Undo");
    t.settle();
    EXPECT_EQ(t.snapshot(), dealt)
        << "the dragged run is back where it rested, not where it was let go";
    EXPECT_EQ(t.pile(0), "#Kc 8s 7s");
    // Both cards that had turned up are face down again and their five points each are gone, which
    // leaves just the two penalties of 2.
    EXPECT_EQ(t.screen->getScore(), score - 4);

    t.press("Button_Undo");
    t.settle();
    EXPECT_EQ(t.snapshot(), dealt);
    EXPECT_EQ(t.screen->getMoves(), 4);
    EXPECT_EQ(t.screen->getPenalty(), -4) << "nothing left to undo costs nothing";
}

TEST(SpiderUndo, ARowFromTheStockGoesBackFaceDownInItsOrder) {
    SpiderTable t;
    t.deal();
    t.arrange(kNoHints);
    const auto before = t.snapshot();
    t.tapAt(t.at(t.top(22)));
    t.settle();
    ASSERT_TRUE(t.model()->getFieldRow(22).empty());
    t.press("Button_Undo");
    t.settle();
    EXPECT_EQ(t.snapshot(), before);
    ASSERT_EQ(t.model()->getFieldRow(22).size(), 10u);
    // The row was dealt face up, so the undo has to turn the cards over as well as move them.
    for (Trump* card : t.model()->getFieldRow(22)) EXPECT_TRUE(card->getData()->isReverse());
}

TEST(SpiderUndo, OneUndoTakesBackTheMoveAndTheRunItFinished) {
    SpiderTable t;
    t.deal();
    auto table = kNoHints;
    table[4] = "#3c " + run('s', 13, 2);
    table[7] = "Kc As";
    // Although column 3 is empty, the tapped ace goes to the two in column 4, because a higher
    // card is preferred to an empty column.
    table.erase(3);
    t.arrange(table);
    const auto before = t.snapshot();
    t.tap(t.card("As"));
    t.settle();
    ASSERT_EQ(t.model()->getFieldRow(10).size(), 13u);
    t.press("Button_Undo");
    t.settle();
    // One press has to restore three things: the ace's place, the run taken off to pile 10, and
    // the face-down three that turned up under it.
    EXPECT_EQ(t.snapshot(), before);
    EXPECT_TRUE(t.model()->getFieldRow(10).empty());
    EXPECT_EQ(t.pile(7), "Kc As");
}

TEST(SpiderUndo, WhileCardsMoveTakesBackTheMoveAndForgetsTheHintsOfTheTableLeft) {
    SpiderTable t;
    t.deal();
    t.arrange(kFourHints);
    const auto arranged = t.snapshot();
    t.tap(t.card("Qs"));
    t.press("Button_Undo");
    // The interrupted move counts as one and its undo as another, already before the cards come to
    // rest.
    EXPECT_EQ(t.screen->getMoves(), 2);
    t.settle();
    EXPECT_EQ(t.snapshot(), arranged);
    t.tap(t.card("Qs"));
    t.settle();
    t.press("Button_Hint");
    t.settle();
    ASSERT_TRUE(t.screen->hasPendingHints());
    // The pending hints describe the table that this undo leaves, so showing them afterwards would
    // point at places that have changed.
    t.press("Button_Undo");
    EXPECT_FALSE(t.screen->hasPendingHints());
    EXPECT_EQ(t.screen->getMoves(), 4);
}
