/*
 * Plays small arranged tables through taps, drags and buttons, then checks the score, the clock
 * and the move counter through the screen's getters and the label text. Each test builds its own
 * KlondikeTable, and a scoring type, where one is needed, is set before the cards are dealt. Cards
 * take time to land, so moves are given time before their result is read.
 */
#include <gtest/gtest.h>

#include "klondike_scene/KlondikeTable.h"

using klondike_test::allColumns;
using klondike_test::Deal;
using klondike_test::KlondikeTable;

namespace {

// Column tops that allow exactly two moves, 6h onto 7c and 9d onto Ts.
Deal twoMoves() {
    Deal deal;
    deal.columns = {"7c", "6h", "Ts", "9d", "2d", "Qc", "4c"};
    return deal;
}

}  // namespace

TEST(KlondikeScore, StandardOpensAtZeroAndCountsEachTurnUp) {
    KlondikeTable t;
    t.deal(allColumns({"", "7c", "6h", "Ts", "9d", "8s", ""}));
    EXPECT_EQ(t.screen->getScore(), 0);
    t.dragAndSettle("6h", t.at("7c"));
    EXPECT_EQ(t.screen->getScore(), 5);
    t.dragAndSettle("9d", t.at("Ts"));
    t.dragAndSettle("8s", t.at("9d"));
    EXPECT_EQ(t.screen->getScore(), 15);
    EXPECT_EQ(t.label("Text_Score"), "15");
}

TEST(KlondikeScore, StandardHintPenaltiesNeverTakeTheScoreBelowZero) {
    KlondikeTable t;
    t.deal(twoMoves());
    t.press("Button_Hint");
    // The 4 points are kept as a penalty even while the score is held at 0, so the debt comes off
    // the next gain: 5 - 4 = 1, not 5.
    EXPECT_EQ(t.screen->getPenalty(), -4);
    EXPECT_EQ(t.screen->getScore(), 0);
    t.settle();
    t.dragAndSettle("6h", t.at("7c"));
    EXPECT_EQ(t.screen->getScore(), 5 - 4);
}

TEST(KlondikeScore, VegasOpensAtMinus52AndPaysFiveAFoundationCard) {
    KlondikeTable t;
    t.data()->setScoringType(GameData::ScoringType::Vegas);
    t.deal(allColumns({"Ac", "Ad", "Ah", "As", "", "", ""}));
    EXPECT_EQ(t.screen->getScore(), -52);
    EXPECT_EQ(t.label("Text_Score"), "-52");
    for (const char* ace : {"Ac", "Ad", "Ah", "As"}) {
        t.tap(ace);
        t.settle();
    }
    // -52 plus four aces at 5 each is -32; the undo below takes one ace back, which gives -37.
    EXPECT_EQ(t.screen->getScore(), -32);
    // Penalties do not count under Vegas.
    t.press("Button_Undo");
    t.settle();
    EXPECT_EQ(t.screen->getScore(), -37);
}

// The score stands still under a dialog; a card that landed meanwhile is counted as soon as
// the dialog has closed.
TEST(KlondikeScore, ACardThatLandedUnderADialogIsCountedWhenItCloses) {
    KlondikeTable t;
    t.data()->setScoringType(GameData::ScoringType::Vegas);
    t.deal(allColumns({"Ac", "", "", "", "", "", ""}));
    t.tap("Ac");
    t.data()->setGamePause(true);  // a dialog opened while the ace was flying
    t.run.advance(2);
    // The pause does not stop a card in flight. Without this check a score of -52 could simply
    // mean that the ace had not arrived.
    ASSERT_EQ(t.pile(7), "Ac");
    EXPECT_EQ(t.screen->getScore(), -52);
    t.data()->setGamePause(false);
    // No frame is run after the pause ends: the score must already read -52 + 5 = -47.
    EXPECT_EQ(t.screen->getScore(), -47);
    EXPECT_EQ(t.label("Text_Score"), "-47");
}

TEST(KlondikeScore, NoScoringHidesTheScoreFromTheFirstUpdate) {
    KlondikeTable t;
    t.data()->setScoringType(GameData::ScoringType::None);
    t.writeDeal({});
    t.show();
    EXPECT_TRUE(t.find("Text_Score")->isVisible());
    t.run.advance(1.5);
    t.settle();
    EXPECT_FALSE(t.find("Text_Score")->isVisible());
    EXPECT_FALSE(t.find("icScore")->isVisible());
    EXPECT_EQ(t.screen->getScore(), 0);
}

TEST(KlondikeClock, ShowsWholeMinutesAndTwoDigitSeconds) {
    KlondikeTable t;
    t.writeDeal({});
    t.show();
    t.run.advance(1.5);  // the clock starts with the deal
    EXPECT_EQ(t.label("Text_Time"), "0:00");
    t.run.advance(125.6);
    // 125.6 s is cut to 125, not rounded up, and shows as 2:05. Minutes do not roll over into
    // hours, so 3725 s shows as 62:05.
    EXPECT_EQ(t.screen->getTimePlay(), 125);
    EXPECT_EQ(t.label("Text_Time"), "2:05");
    t.seconds(3725 - 125);
    EXPECT_EQ(t.label("Text_Time"), "62:05");
}

TEST(KlondikeClock, PausedTimeIsNotCounted) {
    KlondikeTable t;
    t.deal();
    t.seconds(10);
    double before = t.screen->getTimePlay();
    std::string shown = t.label("Text_Time");
    t.data()->setGamePause(true);
    t.seconds(60);
    t.data()->setGamePause(false);
    EXPECT_EQ(t.screen->getTimePlay(), before);
    EXPECT_EQ(t.label("Text_Time"), shown);
    // The paused minute leaves no backlog: this second adds 1, not 61.
    t.seconds(1);
    EXPECT_EQ(t.screen->getTimePlay(), before + 1);
}

TEST(KlondikeMoveCounter, CountsEveryMoveAndShowsIt) {
    KlondikeTable t;
    Deal deal;
    deal.columns[0] = "Ac";
    t.deal(deal);
    t.tapAndSettle("Ac");
    t.tapAt({780, 1010});
    t.settle();
    EXPECT_EQ(t.screen->getMoves(), 2);
    EXPECT_EQ(t.label("Text_Moves"), "2");
}
