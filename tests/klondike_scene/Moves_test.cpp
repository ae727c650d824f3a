/*
 * Plays touch moves on a dealt Klondike table and checks where the cards rest, what the move
 * counter says and how the bar behaves. A test names a few column tops, deals, taps or drags
 * through the table helper, lets the animations settle, then compares pile text, positions and
 * drawing order. Checks made before settling look at a card in mid-animation, so the virtual time
 * that passes before them matters. The drop rules run as a parameterised suite, the other
 * behaviours as single tests. Piles 0 to 6 are the columns, and 7 to 10 the foundations of clubs,
 * diamonds, hearts and spades.
 */
#include <gtest/gtest.h>

#include "klondike_scene/KlondikeTable.h"

using engine::Vec2;
using klondike_test::columnsDeal;
using klondike_test::Deal;
using klondike_test::KlondikeTable;

namespace {

// For tests that must choose the touch id themselves, such as two fingers at once or a cancelled
// touch.
engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

// The last `n` cards of a pile as text.
std::string topOf(const KlondikeTable& t, int pile, std::size_t n) {
    std::vector<std::string> words = klondike_test::split(t.pile(pile));
    std::string out;
    // The size is compared before subtracting because both are unsigned: a pile of one card with n
    // = 2 would wrap round to a huge index. A pile shorter than n comes back whole.
    for (std::size_t i = words.size() > n ? words.size() - n : 0; i < words.size(); ++i) {
        out += (out.empty() ? "" : " ") + words[i];
    }
    return out;
}

// One drop: `columns` are the dealt tops, `tapsFirst` are cards sent away by a tap before the
// drag, and `to` is where the dragged card is let go. `pile` is the one that must take it, which
// need not be the one nearest to `to`.
struct DropCase {
    const char* name;
    std::array<const char*, 7> columns;
    std::vector<std::string> tapsFirst;
    std::string dragged;
    Vec2 to;
    int pile;
    std::string expectedTop;
};

class KlondikeDrop : public ::testing::TestWithParam<DropCase> {};

}  // namespace

TEST_P(KlondikeDrop, TheFirstFittingTargetTakesTheCard) {
    const DropCase& c = GetParam();
    KlondikeTable t;
    Deal deal;
    for (int i = 0; i < 7; ++i) deal.columns[i] = c.columns[i];
    t.deal(deal);
    for (const auto& code : c.tapsFirst) t.tapAndSettle(code);
    // The taps above count as moves too, so the drag is measured against this: after one tapped
    // ace the counter goes from 1 to 2.
    int movesBefore = t.screen->getMoves();
    t.drag(c.dragged, c.to);
    t.settle();
    // The expected text sets how much of the pile is compared: "7c 6h" looks at the top two cards
    // and leaves out the unnamed face-down ones under them.
    std::size_t n = klondike_test::split(c.expectedTop).size();
    EXPECT_EQ(topOf(t, c.pile, n), c.expectedTop);
    EXPECT_EQ(t.screen->getMoves(), movesBefore + 1);
    // One snapshot per move, taken by every card.
    EXPECT_EQ(t.card(c.dragged)->getStates().size(),
              static_cast<std::size_t>(t.screen->getMoves()));
}

// Pile centres are 100 points apart from x = 180, with foundations at y = 1010 and a column's
// first card at 850. A face-down card pushes the next one down 20, so column 1's top card is at
// {280, 830}. In the last case y = 930 is halfway between column 0 and the clubs foundation, 80
// points from each.
INSTANTIATE_TEST_SUITE_P(Targets, KlondikeDrop,
                         ::testing::Values(DropCase{"ColumnTopOfOtherColourOneHigher",
                                                    {"", "7c", "6h", "", "", "", ""},
                                                    {},
                                                    "6h",
                                                    {280, 850 - 20},
                                                    1,
                                                    "7c 6h"},
                                           DropCase{"AceOnFirstFoundationSlotGoesToItsOwnSuit",
                                                    {"Ah", "", "", "", "", "", ""},
                                                    {},
                                                    "Ah",
                                                    {180, 1010},
                                                    9,
                                                    "Ah"},
                                           DropCase{"CardOnTheFoundationCardBelowIt",
                                                    {"Ac", "2c", "", "", "", "", ""},
                                                    {"Ac"},
                                                    "2c",
                                                    {180, 1010},
                                                    7,
                                                    "Ac 2c"},
                                           DropCase{"KingOnAnEmptyColumn",
                                                    {"Ac", "", "", "Kd", "", "", ""},
                                                    {"Ac"},
                                                    "Kd",
                                                    {180, 850},
                                                    0,
                                                    "Kd"},
                                           // Overlapping the red three of column 0 and the clubs
                                           // foundation at once: the column is tried first.
                                           DropCase{"ColumnBeforeFoundation",
                                                    {"3d", "Qh Ac", "2c", "", "", "", ""},
                                                    {"Ac"},
                                                    "2c",
                                                    {180, 930},
                                                    0,
                                                    "3d 2c"}),
                         [](const ::testing::TestParamInfo<DropCase>& param) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the suite and hold only letters, digits and underscores.
                             return std::string(param.param.name);
                         });

// The clubs foundation holds the ace and would take the two by itself, so the refusal comes from
// the three being dragged along with it.
TEST(KlondikeMoves, AGroupOfTwoIsRefusedByAFoundationAndSlidesBack) {
    KlondikeTable t;
    t.deal(columnsDeal({{0, "Ac"}, {1, "3h"}, {2, "2c"}}));
    t.tapAndSettle("Ac");
    t.dragAndSettle("2c", t.at("3h"));
    ASSERT_EQ(topOf(t, 1, 2), "3h 2c");
    Vec2 start = t.at("3h");
    int moves = t.screen->getMoves();

    // The two covers the three's centre, so the finger takes the strip 40 points above it. The
    // target is raised by the same 40, which brings the three itself to the foundation's centre at
    // 1010.
    t.dragFinger(t.grip("3h"), {180, 1010 + 40});
    // Part of the way through the slide home: after settling, a card that slid back could not be
    // told from one that never left.
    t.run.advance(0.1);
    EXPECT_NE(t.at("3h"), start);
    t.settle();
    EXPECT_EQ(t.at("3h"), start);
    EXPECT_EQ(t.at("2c"), start + Vec2(0, -50));
    EXPECT_EQ(topOf(t, 1, 2), "3h 2c");
    EXPECT_EQ(t.pile(7), "Ac");
    EXPECT_EQ(t.screen->getMoves(), moves);
    // A resting column card is drawn at its column number plus its place, so the two, third card
    // of column 1, must be back at 1 + 2 = 3.
    EXPECT_EQ(t.card("2c")->getLocalZOrder(), 1 + t.card("2c")->getData()->getFieldY());
}

TEST(KlondikeMoves, ADragOfLessThanFiftyPointsIsATap) {
    KlondikeTable t;
    t.deal(columnsDeal({{0, "Ah"}}));
    // Downwards, away from the foundations, so only the tap rule can bring the ace up there.
    t.run.drag(t.at("Ah"), t.at("Ah") + Vec2(0, -40));
    t.settle();
    EXPECT_EQ(t.pile(9), "Ah");
    EXPECT_EQ(t.at("Ah"), Vec2(380, 1010));
}

// The delay grows by 0.05 s per suit number: clubs (0) leave at once, diamonds (1) after 0.05 s,
// spades (3) after 0.15 s.
TEST(KlondikeMoves, ATappedAceLeavesForItsFoundationAfterItsSuitsDelay) {
    struct Case {
        const char* ace;
        int pile;
        float delay;
    };
    for (const Case& c : {Case{"Ac", 7, 0}, Case{"Ad", 8, 0.05f}, Case{"As", 10, 0.15f}}) {
        SCOPED_TRACE(c.ace);
        KlondikeTable t;
        t.deal(columnsDeal({{2, c.ace}}));
        Vec2 start = t.at(c.ace);
        t.tap(c.ace);
        if (c.delay > 0) {
            // Stops 0.02 s short of the delay, when the ace must still lie in its column. The 0.05
            // s that follow carry the clock past the delay and into the flight.
            t.run.advance(c.delay - 0.02);
            EXPECT_EQ(t.at(c.ace), start);
        }
        t.run.advance(0.05);
        EXPECT_GT(t.at(c.ace).y, start.y);
        t.settle();
        EXPECT_EQ(t.pile(c.pile), c.ace);
        EXPECT_EQ(t.at(c.ace), Vec2(180 + 100 * (c.pile - 7), 1010));
        EXPECT_EQ(t.takeSounds().back(), "Sounds/latbai.mp3");  // column 2's next card turns
    }
}

TEST(KlondikeMoves, ATappedKingRunGoesToTheLeftmostEmptyColumn) {
    KlondikeTable t;
    t.deal(columnsDeal({{0, "Ac"}, {4, "Ks"}, {5, "Qh"}}));
    // Sending the ace up is what empties column 0, which held only that card.
    t.tapAndSettle("Ac");
    t.dragAndSettle("Qh", t.at("Ks"));
    t.tapAt(t.grip("Ks"));
    t.settle();
    EXPECT_EQ(t.pile(0), "Ks Qh");
    EXPECT_EQ(t.at("Ks"), Vec2(180, 850));
    EXPECT_EQ(t.at("Qh"), Vec2(180, 800));
    // The king left a face-down card on top of column 4, and the move must have turned it up.
    EXPECT_FALSE(t.model()->getFieldRowBack(4)->getData()->isReverse());
}

// With no column empty and the foundations bare, neither the king nor the run under it has
// anywhere to go.
TEST(KlondikeMoves, ATapThatFitsNowhereShakesTheRunInPlace) {
    KlondikeTable t;
    t.deal(columnsDeal({{4, "Ks"}, {5, "Qh"}}));
    t.dragAndSettle("Qh", t.at("Ks"));
    Vec2 king = t.at("Ks");
    Vec2 queen = t.at("Qh");
    int moves = t.screen->getMoves();

    t.tapAt(t.grip("Ks"));
    // Two frames in, the shake shows as a sideways offset only; the height must not change.
    t.run.frames(2);
    EXPECT_NE(t.at("Ks").x, king.x);
    EXPECT_EQ(t.at("Ks").y, king.y);
    t.settle();
    EXPECT_EQ(t.at("Ks"), king);
    EXPECT_EQ(t.at("Qh"), queen);
    EXPECT_EQ(t.screen->getMoves(), moves);
    EXPECT_EQ(t.card("Ks")->getLocalZOrder(), 4 + 4);
    EXPECT_EQ(t.card("Qh")->getLocalZOrder(), 4 + 5);
}

// Both black sevens would take the six; column 1 wins because it is further left than column 3.
TEST(KlondikeMoves, ATappedCardGoesToTheFirstColumnThatTakesIt) {
    KlondikeTable t;
    t.deal(columnsDeal({{1, "7c"}, {3, "7s"}, {5, "6d"}}));
    t.tapAndSettle("6d");
    EXPECT_EQ(topOf(t, 1, 2), "7c 6d");
}

TEST(KlondikeMoves, AFoundationTopDroppedBackOnItsFoundationIsAQuietMove) {
    KlondikeTable t;
    t.deal(columnsDeal({{0, "Ac"}, {1, "2c"}}));
    t.tapAndSettle("Ac");
    t.tapAndSettle("2c");
    ASSERT_EQ(t.pile(7), "Ac 2c");
    // Drops the sounds of the two setup moves, so that the check at the end hears only this one.
    t.takeSounds();
    int moves = t.screen->getMoves();

    t.run.touchDown({180, 1010});
    t.run.frames(1);
    // Going 110 points away first makes this a drag. The release is only about 14 points from the
    // start, which without the detour would count as a tap.
    t.run.touchMove({180, 900});
    t.run.frames(1);
    t.run.touchMove({190, 1000});
    t.run.frames(1);
    t.run.touchUp({190, 1000});
    t.settle();
    EXPECT_EQ(t.pile(7), "Ac 2c");
    EXPECT_EQ(t.at("2c"), Vec2(180, 1010));
    EXPECT_EQ(t.screen->getMoves(), moves + 1);
    EXPECT_TRUE(t.takeSounds().empty());
}

// A touch begun while the ace flies lands it first; then it is a touch like any other: a
// drag that fits nowhere goes home, a tap on the felt's middle band toggles the bar.
TEST(KlondikeMoves, ATouchDuringAMoveLandsItFirstAndIsThenATouchLikeAnyOther) {
    struct Case {
        const char* what;
        bool onCard;
        float y;
        bool toggles;
    };
    for (const Case& c :
         {Case{"drag to the band", true, 500, false}, Case{"drag below it", true, 200, false},
          Case{"tap in the band", false, 500, true}, Case{"tap above it", false, 700, false}}) {
        SCOPED_TRACE(c.what);
        KlondikeTable t;
        t.deal(columnsDeal({{0, "Ah"}, {3, "9c"}}));
        t.tap("Ah");
        ASSERT_TRUE(t.screen->isCardMove());
        Vec2 nine = t.at("9c");
        // On the felt the finger goes down and up at the same point, a tap. From the nine it
        // travels from y = 790 to 500 or 200, well past the 50 points that start a drag.
        Vec2 from = c.onCard ? nine : Vec2(900, c.y);
        t.run.touchDown(from);
        // Checked before any frame runs: the touch itself has to land the ace, not the passing of
        // time.
        EXPECT_FALSE(t.screen->isCardMove());
        EXPECT_EQ(t.at("Ah"), Vec2(380, 1010));
        t.run.frames(1);
        t.run.touchMove({from.x, c.y});
        t.run.touchUp({from.x, c.y});
        // The bar starts out shown, so only the tap at y = 500 may hide it; a drag let go at that
        // same height must not.
        EXPECT_EQ(t.screen->isBarShown(), !c.toggles);
        t.settle();
        EXPECT_EQ(t.at("9c"), nine);
        EXPECT_EQ(t.pile(9), "Ah");
    }
}

TEST(KlondikeMoves, TheBarSlidesAwayAndBackAtATapOnTheEmptyTable) {
    KlondikeTable t;
    t.deal();
    engine::Node* bar = t.find("bottom");
    ASSERT_NE(bar, nullptr);
    t.tapAt({480, 400});
    EXPECT_FALSE(t.screen->isBarShown());
    t.run.advance(0.3);
    EXPECT_EQ(bar->getPosition(), Vec2(480, -50));
    t.press("Button_Show");
    EXPECT_TRUE(t.screen->isBarShown());
    t.run.advance(0.3);
    EXPECT_EQ(bar->getPosition(), Vec2(480, 50));
}

// Followed by mistake, the second finger's tap would send the ace to pile 9. That pile is checked
// in the middle of the drag and again at the end, and the first finger's drag must still finish.
TEST(KlondikeMoves, ASecondFingerIsIgnoredWhileTheFirstIsFollowed) {
    KlondikeTable t;
    t.deal(columnsDeal({{0, "Ah"}, {1, "7c"}, {2, "6h"}}));
    Vec2 six = t.at("6h");
    dispatcher()->dispatchTouchBegan(1, six);
    t.run.frames(1);
    dispatcher()->dispatchTouchBegan(2, t.at("Ah"));
    t.run.frames(1);
    dispatcher()->dispatchTouchEnded(2, t.at("Ah"));
    t.run.frames(1);
    EXPECT_TRUE(t.pile(9).empty());
    dispatcher()->dispatchTouchMoved(1, t.at("7c"));
    t.run.frames(1);
    dispatcher()->dispatchTouchEnded(1, t.at("7c"));
    t.settle();
    EXPECT_EQ(topOf(t, 1, 2), "7c 6h");
    EXPECT_TRUE(t.pile(9).empty());
}

TEST(KlondikeMoves, ACancelledTouchSendsTheCardsHomeAndFreesTheScreen) {
    KlondikeTable t;
    t.deal(columnsDeal({{0, "Ah"}, {2, "6h"}}));
    Vec2 six = t.at("6h");
    dispatcher()->dispatchTouchBegan(5, six);
    t.run.frames(1);
    // 120 points is past the drag threshold, so the six is off its place when the touch is
    // cancelled.
    dispatcher()->dispatchTouchMoved(5, six + Vec2(0, -120));
    t.run.frames(1);
    dispatcher()->dispatchTouchCancelled(5, six + Vec2(0, -120));
    // -1 means no finger is being followed. Were the old id kept, the tap on the ace below would
    // be ignored as a second finger's.
    EXPECT_EQ(t.screen->getTouchId(), -1);
    t.settle();
    EXPECT_EQ(t.at("6h"), six);
    EXPECT_EQ(t.card("6h")->getLocalZOrder(), 2 + 2);
    EXPECT_EQ(t.screen->getMoves(), 0);

    t.tapAndSettle("Ah");
    EXPECT_EQ(t.pile(9), "Ah");
}

TEST(KlondikeMoves, ADraggedCardCatchesUpWithTheFingerOnceTheDragStarts) {
    KlondikeTable t;
    t.deal();
    Trump* card = t.screen->getModel()->getFieldRowBack(6);
    Vec2 start = card->getPosition();
    Vec2 finger = start + Vec2{6, 30};  // held near its top edge, not at its centre
    t.run.touchDown(finger);
    for (int step = 1; step <= 12; ++step) {
        t.run.frames(1);
        t.run.touchMove(finger + Vec2{0, -10.0f * step});
        // The drag starts beyond 50 points, not at 50: steps 1 to 5 leave the card in place, and
        // step 6 puts it the full 60 points down. The finger's offset from the centre is kept
        // throughout.
        Vec2 expected = step * 10 > 50 ? start + Vec2{0, -10.0f * step} : start;
        EXPECT_EQ(card->getPosition(), expected) << "after " << step * 10 << " points";
    }
    t.run.touchUp(finger + Vec2{0, -120});
}

// Six face-down cards under a king-to-ace run reach past the bar at full steps: the column
// closes up just enough that its ace lies above the bar and takes a tap, and opens out to the
// full steps again once it is short enough.
TEST(KlondikeMoves, ATallColumnClosesUpAboveTheBarAndOpensOutAgain) {
    KlondikeTable t;
    t.deal();
    // Column 0 keeps the other diamonds off their foundation, which stays empty and can take the
    // ace. Column 6 gets 6 face-down and 13 face-up cards; at full steps its ace would lie at 850
    // - 6 * 20 - 12 * 50 = 130.
    t.arrange({{0, "#2d #4d #6d #8d #Td Qd"},
               {6, "#2c #3c #4c #5c #6c #7c Kd Qs Jd Ts 9d 8s 7d 6s 5d 4s 3d 2s Ad"}});
    // A reference to the live row, so its size drops from 19 to 18 once the ace has gone.
    const engine::RefVector<Trump>& tall = t.model()->getFieldRow(6);
    auto rest = [&t](int pile, int place) { return t.screen->cardPosition(pile, place); };
    t.expectColumnAtRestAboveBar(tall, rest);
    EXPECT_GT(t.at("7c").y - t.at("Kd").y, 0);
    EXPECT_LT(t.at("7c").y - t.at("Kd").y, 20.0f) << "the face-down step closes up too";

    t.tapAndSettle("Ad");
    EXPECT_EQ(t.pile(8), "Ad");
    ASSERT_EQ(tall.size(), 18u);
    for (std::size_t place = 0; place < tall.size(); ++place) {
        // The first six steps are face-down ones of 20, the rest face-up ones of 50. The king at
        // place 6 rests at 850 - 120 = 730, the last card at place 17 at 730 - 11 * 50 = 180.
        const float down = static_cast<float>(std::min<std::size_t>(place, 6));
        const float up = static_cast<float>(place > 6 ? place - 6 : 0);
        EXPECT_EQ(tall[place]->getPosition(), Vec2(780, 850 - 20 * down - 50 * up)) << place;
    }
}
