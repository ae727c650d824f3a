/*
 * Plays Spider by drag, tap, stock and keyboard and checks where cards land, in which drawing
 * order, and what each play does to moves and score. Most cases start from a quiet table whose
 * tops take none of the low cards, then replace a few columns so that only the wanted targets
 * exist. The rules tested build on each other: a same-suit run moves as one, a landing can finish
 * a suit, a finished suit leaves for a run pile, and an uncovered card turns up. settle()
 * separates a play from its final state; checks placed before it look at cards in flight.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/KeyCode.h"
#include "spider/SpiderTable.h"

using engine::Vec2;
using spider_test::run;
using spider_test::SpiderTable;

namespace {

// The two-finger case sends its touches straight through the dispatcher, because it has to choose
// a different id for each finger.
engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

// The height is left to the caller because it depends on the cards beneath: 14 points down for a
// face-down card, 35 for a face-up one.
Vec2 columnPlace(int column, float y) {
    return {165.0f + 70.0f * static_cast<float>(column), y};
}

// Ten tops of clubs and diamonds, high cards that take none of the low cards the cases move.
const std::map<int, std::string> kQuietTops = {{0, "Kc"}, {1, "Kd"}, {2, "Qc"}, {3, "Qd"},
                                               {4, "Kc"}, {5, "Kd"}, {6, "Qc"}, {7, "Qd"},
                                               {8, "Jc"}, {9, "Jd"}};

// Works on a copy of the quiet tops. A given text replaces the whole column, so a high card that
// should stay at the bottom has to be repeated in it.
std::map<int, std::string> quietTableWith(const std::map<int, std::string>& columns) {
    std::map<int, std::string> table = kQuietTops;
    for (const auto& [n, text] : columns) table[n] = text;
    return table;
}

}  // namespace

TEST(SpiderDrag, ARunDroppedOnACardOneHigherMovesThereWhateverTheSuit) {
    SpiderTable t;
    t.deal();
    t.arrange(quietTableWith({{0, "#Kc 8s 7s 6s"}, {1, "9d"}}));
    Trump* eight = t.card("8s");
    const int score = t.screen->getScore();
    t.drag(SpiderTable::grip(eight), t.at(t.card("9d")) + Vec2(0, 35));
    // Discards the sounds made up to the drop, so the later check hears only the uncovered card
    // turning over.
    t.takeSounds();
    t.settle();
    EXPECT_EQ(t.pile(1), "9d 8s 7s 6s");
    EXPECT_EQ(t.pile(0), "Kc") << "the card uncovered turns up by itself";
    EXPECT_EQ(t.takeSounds(), (std::vector<std::string>{"Sounds/latbai.mp3"}));
    for (int place = 1; place <= 3; ++place) {
        Trump* c = t.model()->getFieldRow(1)[static_cast<std::size_t>(place)];
        // The nine is face up at 920, so the run lands at 885, 850 and 815.
        EXPECT_EQ(c->getPosition(), columnPlace(1, 920.0f - 35.0f * static_cast<float>(place)));
        EXPECT_EQ(c->getLocalZOrder(), 1 + place);
    }
    EXPECT_EQ(t.screen->getMoves(), 1);
    // The run was face up before and after; the five points come from the king that turned up.
    EXPECT_EQ(t.screen->getScore(), score + 5);
    EXPECT_EQ(eight->getStates().size(), 1u);
    // The snapshot is the place the run rested in, not where the finger let it go.
    EXPECT_EQ(eight->getPositions().back(), columnPlace(0, 920 - 14));
}

TEST(SpiderDrag, ARunDroppedOnAnEmptyColumnsMarkerTakesItWhateverItsFirstCard) {
    SpiderTable t;
    t.deal();
    auto table = quietTableWith({{0, "Kc 8s 7s"}});
    table.erase(3);
    t.arrange(table);
    // Column 3 stands at x 165 + 210 = 375. Nothing but the marker lies there, so the eight needs
    // no higher card to be accepted.
    t.drag(SpiderTable::grip(t.card("8s")), Vec2(375, 920 + 35));
    t.settle();
    EXPECT_EQ(t.pile(3), "8s 7s");
    EXPECT_EQ(t.at(t.card("8s")), columnPlace(3, 920));
    EXPECT_EQ(t.at(t.card("7s")), columnPlace(3, 885));
}

TEST(SpiderDrag, ADropOnNoLegalTargetSlidesTheRunBackUnderItsStart) {
    SpiderTable t;
    t.deal();
    t.arrange(quietTableWith({{0, "Kc 8s 7s 6s"}, {1, "Th"}}));
    Trump* eight = t.card("8s");
    const Vec2 start = t.at(eight);
    t.drag(SpiderTable::grip(eight), t.at(t.card("Th")) + Vec2(0, 35));  // a ten takes no eight
    // After 0.1 s the run is still on its way, which shows that it slides back instead of jumping.
    t.run.advance(0.1);
    EXPECT_NE(t.at(eight), start);
    t.settle();
    EXPECT_EQ(t.pile(0), "Kc 8s 7s 6s");
    EXPECT_EQ(t.at(eight), start);
    EXPECT_EQ(t.at(t.card("7s")), start + Vec2(0, -35));
    EXPECT_EQ(t.at(t.card("6s")), start + Vec2(0, -70));
    EXPECT_EQ(t.card("6s")->getLocalZOrder(), 0 + 3);
    EXPECT_EQ(t.screen->getMoves(), 0);
    // A refused drop saves no state, so a later undo does not meet a move that never took place.
    EXPECT_TRUE(eight->getStates().empty());
}

TEST(SpiderDrag, TheHeldRunStaysUnderTheFingerOnceItPassesFiftyPoints) {
    SpiderTable t;
    t.deal();
    t.arrange(quietTableWith({{0, "Kc 8s 7s"}}));
    Trump* eight = t.card("8s");
    Trump* seven = t.card("7s");
    const Vec2 start = t.at(eight);
    const Vec2 finger = SpiderTable::grip(eight);
    t.run.touchDown(finger);
    // Four steps of 12 points end at 48, just short of the limit.
    for (int step = 1; step <= 4; ++step) {
        t.run.frames(1);
        t.run.touchMove(finger + Vec2(0, -12.0f * static_cast<float>(step)));
    }
    EXPECT_EQ(t.at(eight), start) << "48 points: not yet a drag";
    // Sideways steps now add to the 48 points: in a straight line the first is about 49.0 points
    // from the start, the second 52.0.
    for (int step = 1; step <= 20; ++step) {
        t.run.frames(1);
        t.run.touchMove(finger + Vec2(10.0f * static_cast<float>(step), -48));
    }
    // The run stands at the full finger offset, so the distance covered before the drag began is
    // made up and not lost.
    EXPECT_EQ(t.at(eight), start + Vec2(200, -48));
    EXPECT_EQ(t.at(seven), start + Vec2(200, -48 - 35));
    EXPECT_EQ(eight->getLocalZOrder(), 0 + 1 + 999) << "held above everything";
    // No eight can be placed here, so letting go sends the run home.
    t.run.touchUp(finger + Vec2(200, -48));
    t.settle();
    EXPECT_EQ(t.at(eight), start);
}

TEST(SpiderDrag, ADragOfFortyPointsIsATap) {
    SpiderTable t;
    t.deal();
    t.arrange(quietTableWith({{0, "Kc 8s"}, {5, "9h"}}));
    Trump* eight = t.card("8s");
    // 40 points stay below the drag limit, so on release the eight is played like a tapped card
    // and finds the nine in column 5 by itself.
    t.run.drag(t.at(eight), t.at(eight) + Vec2(0, -40));
    t.settle();
    EXPECT_EQ(t.pile(5), "9h 8s");
    EXPECT_EQ(t.screen->getMoves(), 1);
}

TEST(SpiderDrag, ADraggedStockCardGoesBackToItsPlaceInTheDrawingOrder) {
    SpiderTable t;
    t.deal();
    t.arrange(kQuietTops);
    Trump* top = t.top(22);
    const Vec2 start = t.at(top);
    t.drag(start, {480, 500});
    t.settle();
    EXPECT_EQ(t.at(top), start) << "a stock card is never dragged";
    // The card goes back to pile number plus place: 22 + 9 for the tenth card of the packet.
    EXPECT_EQ(top->getLocalZOrder(), 22 + 9);
    EXPECT_EQ(t.model()->getFieldRow(22).size(), 10u);
    EXPECT_EQ(t.screen->getMoves(), 0);
}

// One tap and its outcome. The given columns are laid first and the emptied ones removed
// afterwards, so a column named in both ends up empty.
struct TapCase {
    const char* name;
    std::map<int, std::string> columns;  // laid over the quiet tops
    std::vector<int> emptied;            // columns left empty
    const char* tapped;
    int pile;                  // where the tapped card lies afterwards
    std::string expectedPile;  // that pile, bottom first
};

class SpiderTap : public ::testing::TestWithParam<TapCase> {};

TEST_P(SpiderTap, ATappedRunGoesToTheFirstColumnThatTakesIt) {
    const TapCase& c = GetParam();
    SpiderTable t;
    t.deal();
    auto table = quietTableWith(c.columns);
    for (int n : c.emptied) table.erase(n);
    t.arrange(table);
    Trump* tapped = t.card(c.tapped);
    // The place has to be read before the tap, because the move changes the card's own pile and
    // place.
    const int from = tapped->getData()->getFieldX();
    const bool alone = t.model()->isLast(from, tapped->getData()->getFieldY());
    // A top card can be touched at its position, while a covered one must be touched on the strip
    // that still shows.
    t.tapAt(alone ? t.at(tapped) : SpiderTable::grip(tapped));
    t.settle();
    EXPECT_EQ(tapped->getData()->getFieldX(), c.pile);
    EXPECT_EQ(t.pile(c.pile), c.expectedPile);
    EXPECT_EQ(t.screen->getMoves(), 1);
}

// In the second case columns 4 and 1 are both empty and listed out of order, so landing in 1 shows
// that the leftmost wins. In the third, column 8 wins over the empty column 1 although it lies
// further right. In the last, a tap on the eight leaves the nine above it behind. The names become
// part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Targets, SpiderTap,
    ::testing::Values(
        // Columns 2 and 3 both take the seven; the leftmost wins, and no overlap is needed.
        TapCase{
            "LeftmostColumnOneHigher", {{2, "8h"}, {3, "8d"}, {6, "Qc 7s"}}, {}, "7s", 2, "8h 7s"},
        TapCase{"EmptyColumnWhenNoneIsHigher", {{6, "Qc 5c"}}, {4, 1}, "5c", 1, "5c"},
        TapCase{"HigherCardBeforeEmptyColumn", {{6, "Qc 5c"}, {8, "6h"}}, {1}, "5c", 8, "6h 5c"},
        TapCase{"ARunFromItsMiddle", {{0, "9s 8s 7s"}, {2, "9h"}}, {}, "8s", 2, "9h 8s 7s"}),
    [](const ::testing::TestParamInfo<TapCase>& param) { return std::string(param.param.name); });

TEST(SpiderTapRefused, ARunThatFitsNowhereShakesInPlace) {
    SpiderTable t;
    t.deal();
    t.arrange(quietTableWith({{6, "Qc 7s 6s"}}));
    Trump* seven = t.card("7s");
    Trump* six = t.card("6s");
    const Vec2 at7 = t.at(seven);
    const Vec2 at6 = t.at(six);
    t.tapAt(SpiderTable::grip(seven));
    // Two frames are enough to catch the cards off their places; the shake moves both cards of the
    // run sideways.
    t.run.frames(2);
    EXPECT_NE(t.at(seven).x, at7.x);
    EXPECT_NE(t.at(six).x, at6.x);
    EXPECT_EQ(seven->getLocalZOrder(), 6 + 1) << "back in its drawing order at once";
    t.settle();
    EXPECT_EQ(t.at(seven), at7);
    EXPECT_EQ(t.at(six), at6);
    EXPECT_EQ(t.screen->getMoves(), 0);
}

TEST(SpiderTapRefused, ACardCoveredByAnotherSuitDoesNothing) {
    SpiderTable t;
    t.deal();
    // The four of diamonds on the five of clubs is one lower but of another suit.
    t.arrange(quietTableWith({{6, "Qc 5c 4d"}, {8, "6h"}}));
    // The six of hearts would take the five, so the refusal comes from the four lying on it and
    // not from a missing target.
    const auto before = t.snapshot();
    Trump* five = t.card("5c");
    t.tapAt(SpiderTable::grip(five));
    t.run.frames(3);
    // A group that cannot be lifted gets no shake, unlike a run that can be lifted but fits
    // nowhere.
    EXPECT_FALSE(t.screen->isCardMove()) << "nothing shakes";
    EXPECT_EQ(t.snapshot(), before);
    EXPECT_EQ(t.screen->getMoves(), 0);
}

// A tap while cards move lands them first and is then played on the table they leave.
TEST(SpiderInputWhileMoving, ATapDuringAMoveIsPlayedOnceTheMoveHasLanded) {
    SpiderTable t;
    t.deal();
    t.arrange(quietTableWith({{0, "Kc 8s"}, {1, "Kd 8d"}, {5, "9h"}, {6, "9c"}}));
    // Both nines could take either eight, and column 5 comes first. Once the eight of spades lies
    // there, the second eight has to go to column 6; read against the earlier table, it would have
    // chosen column 5.
    t.tap(t.card("8s"));
    ASSERT_TRUE(t.screen->isCardMove());
    t.tap(t.card("8d"));  // the nine of hearts is taken once the eight of spades lands
    // This third tap arrives while the eight of diamonds is moving and must still reach the empty
    // table, where it hides the bar.
    t.tapAt({480, 400});
    t.settle();
    EXPECT_EQ(t.pile(5), "9h 8s");
    EXPECT_EQ(t.pile(6), "9c 8d");
    EXPECT_EQ(t.screen->getMoves(), 2);
    EXPECT_FALSE(t.screen->isBarShown());
}

// A finished run takes a second to leave; a tap meanwhile is not lost.
TEST(SpiderInputWhileMoving, ATapRightAfterARunIsFinishedIsPlayed) {
    SpiderTable t;
    t.deal();
    t.arrange(
        quietTableWith({{0, spider_test::run('s', 13, 2)}, {1, "Kd As"}, {2, "Kh 5h"}, {3, "6c"}}));
    t.tap(t.card("As"));
    t.run.frames(25);  // the ace has landed; the run is on its way
    ASSERT_TRUE(t.screen->isCardMove());
    // The model already holds all thirteen cards in the run pile while they are still in flight on
    // the screen.
    ASSERT_EQ(t.model()->getFieldRow(spider_test::kFirstRunPile).size(), 13u);
    t.tap(t.card("5h"));
    // Checked without settling: the press lands the run first and then enters the new move in the
    // model at once.
    EXPECT_EQ(t.pile(3), "6c 5h");
    t.settle();
    EXPECT_EQ(t.pile(0), "");
    EXPECT_EQ(t.screen->getMoves(), 2);
    // The king is the last to leave and takes place 12, the top of the run pile.
    EXPECT_EQ(t.card("Ks")->getPosition(), t.screen->tablePosition(spider_test::kFirstRunPile, 12));
}

TEST(SpiderTapRefused, ASecondFingerIsIgnoredAndACancelledTouchEndsItsTracking) {
    SpiderTable t;
    t.deal();
    t.arrange(quietTableWith({{0, "Kc 8s"}, {5, "9h"}, {7, "8d"}}));
    Trump* eight = t.card("8s");
    const Vec2 start = t.at(eight);
    dispatcher()->dispatchTouchBegan(500, start);
    t.run.frames(1);
    // Alone, this press and release on the eight of diamonds would be a tap that sends it to the
    // nine of hearts.
    dispatcher()->dispatchTouchBegan(501, t.at(t.card("8d")));
    dispatcher()->dispatchTouchEnded(501, t.at(t.card("8d")));
    t.run.frames(1);
    EXPECT_EQ(t.pile(7), "8d") << "the second finger moved nothing";
    // About 224 points from the start, well past the drag limit, so the first finger now really
    // holds the card.
    dispatcher()->dispatchTouchMoved(500, start + Vec2(200, -100));
    dispatcher()->dispatchTouchMoved(500, start + Vec2(210, -110));
    t.run.frames(1);
    EXPECT_NE(t.at(eight), start);
    dispatcher()->dispatchTouchCancelled(500, start + Vec2(210, -110));
    t.settle();
    EXPECT_EQ(t.at(eight), start) << "a cancelled drag goes home";
    EXPECT_EQ(t.pile(0), "Kc 8s");
    // -1 means that no finger is being followed. If the old id stayed after a cancelled touch, the
    // next touch would be ignored as a second finger.
    EXPECT_EQ(t.screen->getTouchId(), -1);
    t.tap(eight);
    t.settle();
    EXPECT_EQ(t.pile(5), "9h 8s") << "the next touch is taken";
}

TEST(SpiderStock, ARowGivesEveryColumnOneCardFaceUpTheFirstToColumnZero) {
    SpiderTable t;
    t.deal();
    auto table = kQuietTops;
    for (int n : {2, 5, 7}) table.erase(n);  // empty columns are dealt to as well
    t.arrange(table);
    std::vector<Trump*> dealt;
    const engine::RefVector<Trump>& packet = t.model()->getFieldRow(22);
    // The packet empties when it is dealt, so its cards are copied first, from the top down, which
    // is the order in which columns 0 to 9 receive them. The index is unsigned, so it is tested
    // before it is lowered and never passes below zero.
    for (std::size_t i = packet.size(); i-- > 0;) dealt.push_back(packet[i]);
    // The sizes before the deal give the place where each new card lands: 0 in an emptied column
    // and 1 in the others.
    const std::vector<std::size_t> sizes = [&] {
        std::vector<std::size_t> s;
        for (int c = 0; c < 10; ++c) s.push_back(t.model()->getFieldRow(c).size());
        return s;
    }();
    const int score = t.screen->getScore();
    const Vec2 stockTop = t.at(dealt.front());
    ASSERT_EQ(stockTop, Vec2(725, 1040));

    t.tapAt(stockTop);
    // At 0.03 s only the first card has left, so the second and third still lie on the same spot.
    t.run.advance(0.03);
    EXPECT_NE(t.at(dealt[0]), stockTop);
    EXPECT_EQ(t.at(dealt[1]), t.at(dealt[2])) << "the second card leaves 0.05 s after the first";
    t.settle();
    for (int c = 0; c < 10; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(t.model()->getFieldRow(c).size(), sizes[static_cast<std::size_t>(c)] + 1);
        EXPECT_EQ(t.top(c), dealt[static_cast<std::size_t>(c)]);
        EXPECT_FALSE(t.top(c)->getData()->isReverse());
        EXPECT_EQ(t.top(c)->getLocalZOrder(),
                  c + static_cast<int>(sizes[static_cast<std::size_t>(c)]));
        // In the emptied columns 2, 5 and 7 the card lands at 920; elsewhere it lies one face-up
        // step lower, at 885.
        EXPECT_EQ(t.at(t.top(c)),
                  columnPlace(
                      c, 920.0f - 35.0f * static_cast<float>(sizes[static_cast<std::size_t>(c)])));
    }
    EXPECT_TRUE(t.model()->getFieldRow(22).empty());
    EXPECT_EQ(t.screen->getMoves(), 1);
    // Ten cards turned face up in the columns at five points each.
    EXPECT_EQ(t.screen->getScore(), score + 50);
    // The addresses are compared, so this holds only if the next stock pile is row 21 itself and
    // not an equal copy.
    EXPECT_EQ(&t.model()->getCloseStockCards(), &t.model()->getFieldRow(21));
}

TEST(SpiderStock, OnlyTheTopOfTheNextPacketTakesATapAndAnEmptyStockNone) {
    SpiderTable t;
    t.deal();
    t.arrange(kQuietTops, 2);  // packets 18 and 19
    t.tapAt({575, 1040});      // packet 18 shows only left of packet 19
    t.settle();
    EXPECT_EQ(t.model()->getFieldRow(18).size(), 10u);
    // Packet 19 rests at x 165 + 35 × 13 = 620 and has to go before packet 18 at x 585 can be
    // dealt.
    t.tapAt({620, 1040});
    t.settle();
    EXPECT_TRUE(t.model()->getFieldRow(19).empty());
    t.tapAt({575, 1040});
    t.settle();
    EXPECT_TRUE(t.model()->getFieldRow(18).empty());
    EXPECT_EQ(t.screen->getMoves(), 2);
    // Clears the sounds of the two deals, so the last check covers only the taps on the empty
    // stock.
    t.takeSounds();
    for (Vec2 p : {Vec2(585, 1040), Vec2(725, 1040)}) t.tapAt(p);
    t.settle();
    EXPECT_EQ(t.screen->getMoves(), 2) << "no card there to touch";
    EXPECT_TRUE(t.takeSounds().empty());
}

TEST(SpiderRuns, AFinishedRunLeavesForTheFirstEmptyRunPileAceFirst) {
    struct Case {
        const char* name;
        bool pileTenTaken;
        int target;
    };
    for (const Case& c : {Case{"PileTenFree", false, 10}, Case{"PileTenTaken", true, 11}}) {
        SCOPED_TRACE(c.name);
        SpiderTable t;
        t.deal();
        auto table = quietTableWith({{4, "#3c " + run('s', 13, 2)}, {7, "Kc As"}});
        // Filling pile 10 with a complete suit makes it the first run pile but no longer an empty
        // one, so the next suit must go to 11.
        if (c.pileTenTaken) table[10] = run('h', 13, 1);
        t.arrange(table);
        // The score is read after the layout, because a suit already in pile 10 has its own
        // points.
        const int score = t.screen->getScore();
        Trump* ace = t.card("As");
        Trump* king = t.card("Ks");
        const Vec2 kingAt = t.at(king);
        t.tap(ace);
        // The run leaves the moment the ace lands on it.
        while (t.model()->getFieldRow(c.target).size() < 13) t.run.frames(1);
        t.run.frames(1);
        // One face-down three and twelve face-up cards lie beneath the ace, so it landed at 920 -
        // 14 - 420 = 486.
        EXPECT_NE(t.at(ace), columnPlace(4, 920 - 14 - 35 * 12)) << "the ace leaves at once";
        // The thirteen cards leave 0.05 s apart, so the king waits 12 × 0.05 = 0.6 s. With the
        // frame above, the two advances stop just before and just after that.
        t.run.advance(0.56);
        EXPECT_EQ(t.at(king), kingAt) << "the king waits 0.6 s";
        t.run.advance(0.06);
        EXPECT_NE(t.at(king), kingAt);
        t.settle();
        const engine::RefVector<Trump>& pile = t.model()->getFieldRow(c.target);
        ASSERT_EQ(pile.size(), 13u);
        EXPECT_EQ(pile.front(), ace);
        EXPECT_EQ(pile.back(), king);
        for (Trump* card : pile) {
            // Run piles stand 50 points apart: pile 10 at x 180, pile 11 at x 230.
            EXPECT_EQ(t.at(card), Vec2(180.0f + 50.0f * static_cast<float>(c.target - 10), 1040));
            EXPECT_EQ(card->getLocalZOrder(), c.target + card->getData()->getFieldY());
        }
        EXPECT_EQ(t.pile(4), "3c");
        EXPECT_EQ(t.screen->getMoves(), 1) << "taking a run off is part of the move";
        // Thirteen column cards (5 each) became run-pile cards (10 each); the three turned up.
        EXPECT_EQ(t.screen->getScore(), score + 13 * 5 + 5);
    }
}

TEST(SpiderRuns, ARunThatReachesDownIntoAFaceDownCardStays) {
    SpiderTable t;
    t.deal();
    t.arrange(quietTableWith({{4, "#3c #Ks " + run('s', 12, 2)}, {7, "Kc As"}}));
    t.tap(t.card("As"));
    t.settle();
    // The three, the king, eleven cards from queen to two and the ace make 14; all of them stay.
    EXPECT_EQ(t.model()->getFieldRow(4).size(), 14u) << "a face-down king finishes nothing";
    EXPECT_TRUE(t.model()->getFieldRow(10).empty());
}

TEST(SpiderRuns, TwoRunsFinishedByOneRowBothLeave) {
    SpiderTable t;
    t.deal();
    auto table = quietTableWith({{0, run('s', 13, 2)}, {1, run('h', 13, 2)}});
    // The packet's top goes to column 0, the next card to column 1.
    table[22] = "3c 3c 3d 3d 4c 4c 4d 4d Ah As";
    // No packets are dealt out by the helper here, so the stock consists of the one written into
    // the table. Its text runs bottom first, which puts the ace of spades on top for column 0 and
    // the ace of hearts next for column 1.
    t.arrange(table, 0);
    t.tapAt(t.at(t.top(22)));
    t.settle();
    // Both aces finish a suit in the same row, so the two suits must take different run piles.
    EXPECT_EQ(t.model()->getFieldRow(10).size(), 13u);
    EXPECT_EQ(t.model()->getFieldRow(11).size(), 13u);
    EXPECT_TRUE(t.model()->getFieldRow(0).empty());
    EXPECT_TRUE(t.model()->getFieldRow(1).empty());
}

// Keyboard play on the Spider table: the same group, rules and moves as a drag; the stock
// last in the Tab order; redo after undo puts the move back.
TEST(SpiderKeys, EnterPicksUpARunAndDropsItAsTheDragDoesAndRedoPutsItBack) {
    auto play = [](bool byKeys) {
        SpiderTable t;
        t.deal();
        t.arrange(quietTableWith({{0, "#Kc 8s 7s 6s"}, {1, "9d"}}));
        if (byKeys) {
            t.run.key(engine::kKeyTab);  // column 0
            // The focus starts on the top card, the six; two steps up reach the eight, and Enter
            // then lifts everything from there down.
            for (int i = 0; i < 2; ++i) t.run.key(engine::kKeyUp);
            t.run.key(engine::kKeyEnter);
            EXPECT_EQ(t.screen->getKeyHeld().size(), 3u);
            t.run.key(engine::kKeyRight);
            t.run.key(engine::kKeyEnter);
        } else {
            t.drag(SpiderTable::grip(t.card("8s")), t.at(t.card("9d")) + Vec2(0, 35));
        }
        t.settle();
        EXPECT_EQ(t.pile(1), "9d 8s 7s 6s");
        return std::make_pair(t.snapshot(), t.screen->getMoves());
    };
    const auto dragged = play(false);
    // Snapshot and move count are compared together, so the keys must leave the same table at the
    // same price as the drag.
    EXPECT_EQ(play(true), dragged);

    SpiderTable t;
    t.deal();
    // Ten presses pass through the columns and the eleventh reaches the stock.
    for (int i = 0; i < 11; ++i) t.run.key(engine::kKeyTab);
    EXPECT_EQ(t.screen->getFocusPile(), spider_test::kFirstStock);
    t.run.key(engine::kKeyEnter);
    t.settle();
    const auto dealt = t.snapshot();
    EXPECT_EQ(t.screen->getMoves(), 1);
    t.run.key(engine::letterKey('z'), engine::kModCtrl);
    t.settle();
    EXPECT_NE(t.snapshot(), dealt);
    t.run.key(engine::letterKey('y'), engine::kModCtrl);
    t.settle();
    EXPECT_EQ(t.snapshot(), dealt);
    // Dealing, undo and redo count as one move each.
    EXPECT_EQ(t.screen->getMoves(), 3);
}

// A column of thirty cards, as one suit reaches in ordinary play, closes up its face-down and
// face-up steps alike so that its top card lies wholly above the bar, where a tap takes it.
// The column opens out again as cards leave, and undo brings back the closed-up places.
TEST(SpiderTallColumn, ClosesUpAboveTheBarAndItsTopCardTakesATap) {
    // The table is set up with a single suit, which allows so many spades in one column.
    SpiderTable t(1);
    t.deal();
    t.arrange({{0, "#Ks #Qs #Js #Ts #9s " + run('s', 13, 1) + " " + run('s', 13, 2)}, {1, "3s"}},
              0);
    // Five face-down cards, a full suit and twelve more make 30. At full steps the last would lie
    // at 920 - 5 × 14 - 24 × 35 = 10, down where the bar is. The full suit in the middle stays
    // because other cards lie on it.
    const engine::RefVector<Trump>& tall = t.model()->getFieldRow(0);
    ASSERT_EQ(tall.size(), 30u);
    // Asks the screen for the resting place each time, since the steps change with the number of
    // cards.
    auto rest = [&t](int pile, int place) { return t.screen->tablePosition(pile, place); };
    t.expectColumnAtRestAboveBar(tall, rest);
    const float downStep = t.at(tall[0]).y - t.at(tall[1]).y;
    const float upStep = t.at(tall[5]).y - t.at(tall[6]).y;
    EXPECT_LT(upStep, 35.0f);
    // Both steps shrink by the same factor, so their ratio stays 14 / 35 = 0.4.
    EXPECT_NEAR(downStep / upStep, 14.0f / 35.0f, 1e-4f) << "both steps close up alike";
    EXPECT_NEAR(t.at(tall[29]).y - t.at(tall[28]).y, -upStep, 1e-3f);

    Trump* two = t.top(0);
    t.tap(two);
    t.settle();
    EXPECT_EQ(t.pile(1), "3s 2s");
    ASSERT_EQ(tall.size(), 29u);
    t.expectColumnAtRestAboveBar(tall, rest);
    EXPECT_GT(t.at(tall[5]).y - t.at(tall[6]).y, upStep) << "one card fewer, a little more room";

    // The undo has to move the cards that stayed as well, since they had spread out when the two
    // left.
    t.press("Button_Undo");
    t.settle();
    ASSERT_EQ(tall.size(), 30u);
    EXPECT_EQ(t.top(0), two);
    t.expectColumnAtRestAboveBar(tall, rest);
}

// A run dropped on a column closes it up while the run flies; every card lands on its place
// in the closed-up column, and a run that fits nowhere goes back to the closed-up places it
// was picked up from.
TEST(SpiderTallColumn, ARunMovedOntoOrBackToATallColumnLandsOnItsClosedUpPlaces) {
    SpiderTable t(1);
    t.deal();
    t.arrange({{0, "#Ks #Qs #Js #Ts #9s " + run('s', 13, 1) + " " + run('s', 13, 9)},
               {1, "#Ks 8s 7s 6s 5s"},
               {2, "Ks"}},
              0);
    // The reference follows the column through both drags, so its size and cards below are always
    // the current ones.
    const engine::RefVector<Trump>& tall = t.model()->getFieldRow(0);
    auto rest = [&t](int pile, int place) { return t.screen->tablePosition(pile, place); };
    const Vec2 bottomUp = t.at(tall[5]);
    // The 23rd card lies at 920 - 5 × 14 - 17 × 35 = 255, which is still clear of the bar.
    EXPECT_EQ(bottomUp, columnPlace(0, 920 - 14 * 5)) << "23 cards still fit at full steps";

    Trump* eight = t.model()->getFieldRow(1)[1];
    // The first offset names the next free place under the top card and the second is the lift
    // used by the other drags; they cancel out, so the finger ends at the top card's own position.
    t.drag(SpiderTable::grip(eight), t.at(t.top(0)) + Vec2(0, -35) + Vec2(0, 35));
    t.settle();
    // At full steps 27 cards would reach down to 920 - 70 - 21 × 35 = 115, so the landing makes
    // the column close up.
    ASSERT_EQ(tall.size(), 27u);
    EXPECT_EQ(tall[23], eight);
    t.expectColumnAtRestAboveBar(tall, rest);
    EXPECT_EQ(t.at(tall[5]).x, bottomUp.x);
    EXPECT_GT(t.at(tall[5]).y, bottomUp.y) << "the cards already there closed up too";

    // The two drags test different ways back to rest: the first gives the run new places, this one
    // must return it to the closed-up places and not to full steps.
    t.drag(SpiderTable::grip(eight), Vec2(480, 400));
    t.settle();
    EXPECT_EQ(tall.size(), 27u) << "nothing takes the run there";
    t.expectColumnAtRestAboveBar(tall, rest);
}

// Redo brings back the spacing the move gave a tall column, also for the cards it left alone.
TEST(SpiderTallColumn, RedoPutsTheColumnBackAsTheMoveLeftIt) {
    SpiderTable t(1);
    t.deal();
    t.arrange({{0, "#Ks #Qs #Js #Ts #9s " + run('s', 13, 1) + " " + run('s', 13, 2)}, {1, "3s"}},
              0);
    t.tap(t.top(0));
    t.settle();
    // The snapshot takes in the cards that did not move but were spaced anew, so a redo that
    // restored only the moved card would fail.
    const auto moved = t.snapshot();
    t.press("Button_Undo");
    t.settle();
    // Makes sure the undo really changed the table; otherwise the final check could pass with a
    // redo that does nothing.
    ASSERT_NE(t.snapshot(), moved);
    t.run.key(engine::letterKey('y'), engine::kModCtrl);
    t.settle();
    EXPECT_EQ(t.snapshot(), moved);
}
