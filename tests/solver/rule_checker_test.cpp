#include <gtest/gtest.h>

#include "RuleCheckerTable.h"

// The checker must refuse what the game refuses, or a bad line would pass the replay.
namespace {

// The ordered deck: column 0 holds index 0 (ace of suit 1), column 1 indices 1 and 2
// (ace of suit 0 face down under the ace of suit 2), ...; the stock's top is index 51.
std::vector<int> orderedDeal() {
    std::vector<int> deal(52);
    for (int i = 0; i < 52; ++i) deal[i] = i;
    return deal;
}

}  // namespace

TEST(RuleCheckerTable, RefusesWhatTheGameRefuses) {
    struct Case {
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"move 1 7 2", "two cards onto a foundation"},
        {"move 2 3 2", "a face-down card"},
        {"move 1 7 1", "an ace onto another suit's foundation"},
        {"move 1 1 1", "a pile onto itself"},
        {"move 12 0 1", "straight from the stock"},
        {"move 13 0 1", "from the covered waste"},
        {"move 0 12 1", "onto the stock"},
        {"recycle", "turning over a stock that is not empty"},
        {"move 11 0 1", "from an empty waste"},
        {"move 3 5 1", "onto a card that does not take it"},
    };
    for (const Case& c : cases) {
        RuleCheckerTable table(orderedDeal(), 1);
        const ReplayOutcome outcome = replayText(table, c.line);
        EXPECT_FALSE(outcome.accepted) << c.why;
    }
}

TEST(RuleCheckerTable, PlaysTheStockAsTheGameDoes) {
    RuleCheckerTable three(orderedDeal(), 3);
    ASSERT_TRUE(three.draw());
    ASSERT_EQ(three.pile(11).size(), 3u);
    // Index 51, then 50, then 49: the third drawn lies on top.
    EXPECT_EQ(three.pile(11).back().value, 13);
    EXPECT_EQ(three.pile(11).back().suit, 0);
    ASSERT_TRUE(three.draw());
    EXPECT_EQ(three.pile(13).size(), 3u);
    EXPECT_EQ(three.pile(11).size(), 3u);
    for (int i = 0; i < 6; ++i) three.draw();
    EXPECT_TRUE(three.pile(12).empty());
    EXPECT_FALSE(three.draw());
    ASSERT_TRUE(three.recycle());
    EXPECT_EQ(three.pile(12).size(), 24u);
    EXPECT_TRUE(three.pile(11).empty());
    EXPECT_TRUE(three.pile(13).empty());
    // The stock is back in its first order: its top is again index 51.
    EXPECT_EQ(three.pile(12).back().value, 13);
    EXPECT_EQ(three.pile(12).back().suit, 3);

    RuleCheckerTable one(orderedDeal(), 1);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(one.draw());
    EXPECT_EQ(one.pile(11).size(), 5u);
    EXPECT_TRUE(one.pile(13).empty());
}

TEST(RuleCheckerTable, AcceptsLegalMovesAndTurnsUpTheNewTop) {
    RuleCheckerTable table(orderedDeal(), 1);
    // Ace of suit 1 to its foundation (pile 8), ace of suit 2 off column 1 to pile 9.
    const ReplayOutcome outcome = replayText(table, "move 0 8 1\nmove 1 9 1\n");
    EXPECT_TRUE(outcome.accepted) << outcome.error;
    EXPECT_EQ(outcome.foundationCards, 2);
    EXPECT_FALSE(table.pile(1).back().faceDown);
    // Column 0 is empty now: only a king may come in.
    EXPECT_FALSE(replayText(table, "move 1 0 1").accepted);
}
