/*
 * Checks the card sprite against its record: the image it shows, its turn, deal, hint and win
 * animations, and the snapshots behind undo. A test changes the record through getData(), and
 * refresh() or flip() then brings the image into line. kMoveEvent has to be sent before a card is
 * changed, because it stores the state the card is about to leave; kUndoEvent takes the newest
 * snapshot off and returns the card to it. Time is stepped with tick() and frames(), so an
 * animation can be checked just before and just after each of its turning points.
 */
#include "sprites/Trump.h"

#include <gtest/gtest.h>

#include "sprites/SpriteTestTable.h"
#include "support/LogCapture.h"

namespace {

using engine::Rect;
using engine::Vec2;

// A cell starts at x = (value - 1) * 99, so value 7 starts at 6 * 99 = 594. Suits 2, 1, 0 and 3
// lie at y = 0, 140, 280 and 420. Suit 9 is expected in the same row as suit 3.
TEST(TrumpSheet, FaceCellIsColumnValueAndRowOfSuit) {
    struct Case {
        int suit, value;
        Rect cell;
    } cases[] = {
        {2, 13, {1188, 0, 99, 140}}, {1, 1, {0, 140, 99, 140}}, {0, 7, {594, 280, 99, 140}},
        {3, 1, {0, 420, 99, 140}},   {2, 1, {0, 0, 99, 140}},   {9, 13, {1188, 420, 99, 140}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trump::faceCell(c.suit, c.value), c.cell) << c.suit << "/" << c.value;
    }
}

TEST_F(SpriteTest, NewCardShowsItsFacingWithTheGlowHidden) {
    auto down = card(2, 13, true, 12, 0);
    EXPECT_EQ(imageOf(down), "cards/skin1Hidden.png");
    EXPECT_EQ(down->getTextureRect(), Rect(0, 0, 99, 140)) << "the whole back image";
    EXPECT_FALSE(down->isLastCard());
    EXPECT_TRUE(down->getStates().empty());

    engine::Sprite* glow = down->getHighlight();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->getParent(), down.get());
    EXPECT_FALSE(glow->isVisible());
    EXPECT_EQ(glow->getLocalZOrder(), -100);
    EXPECT_EQ(glow->getPosition(), Vec2(49.5f, 70));

    // This changes the record alone; the sprite keeps its old image until refresh() reads the
    // facing again. The rectangle has to change along with the image, from the whole back to the
    // cell at 12 * 99 = 1188.
    down->getData()->setReverse(false);
    down->refresh();
    EXPECT_EQ(imageOf(down), "cards/skin1.png");
    EXPECT_EQ(down->getTextureRect(), Rect(1188, 0, 99, 140));
    EXPECT_EQ(down->getContentSize(), engine::Size(99, 140));

    auto up = card(3, 1, false, 0, 0);
    EXPECT_EQ(up->getTextureRect(), Rect(0, 420, 99, 140));
}

TEST_F(SpriteTest, ZOrderChangeIsLogged) {
    auto c = card(2, 13, true, 3, 4);
    testing_support::LogCapture log;
    // card() has already added the card at order 3 + 4 = 7, so this sets the value it has, and the
    // line must be logged all the same.
    c->setLocalZOrder(7);
    EXPECT_EQ(c->getLocalZOrder(), 7);
    EXPECT_TRUE(log.contains("Trump Suit: 2, Value: 13, Zorder: 7,fieldY=4")) << log.text();
}

// The turn: edge-on at 0.15 s with the new image, flat again at 0.3 s, callback once.
TEST_F(SpriteTest, FlipChangesTheImageEdgeOn) {
    auto c = card(0, 5, true, 2, 2);
    c->getData()->setReverse(false);
    int calls = 0;
    c->flip([&] { ++calls; });

    // The first half turns through 90 degrees in 0.15 s, so 0.1 s gives 90 * 0.1 / 0.15 = 60.
    tick(0.1f);
    EXPECT_NEAR(c->getCameraTurn(), 60, 1e-3);
    EXPECT_EQ(imageOf(c), "cards/skin1Hidden.png") << "not yet edge-on";
    // At 0.1499 s the card is a hair short of edge-on, so the old image must still be there; the
    // next 0.0001 s brings the change.
    tick(0.0499f);
    EXPECT_EQ(imageOf(c), "cards/skin1Hidden.png");
    tick(0.0001f);
    EXPECT_TRUE(edgeOn(c)) << c->getCameraTurn();
    EXPECT_EQ(imageOf(c), "cards/skin1.png");
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(calls, 0);

    tick(0.1f);
    EXPECT_FALSE(flat(c));
    tick(0.05f);
    EXPECT_TRUE(flat(c)) << c->getCameraTurn();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
    // Further frames would show a callback that is called again after the turn has ended.
    frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(c->getData()->isReverse() == false) << "flip never changes the record";
}

TEST_F(SpriteTest, FlipWithoutCallbackRunsTheWholeTurn) {
    auto c = card(1, 9, false, 1, 0);
    c->getData()->setReverse(true);
    c->flip(nullptr);
    // The second half is still running here, so a missing callback must not cut the turn short
    // once the image has changed.
    tick(0.29f);
    EXPECT_EQ(c->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(imageOf(c), "cards/skin1Hidden.png");
    tick(0.01f);
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(flat(c));
}

TEST_F(SpriteTest, DealTweenWaitsSlidesThenSetsTheDrawingOrder) {
    for (bool withCallback : {true, false}) {
        auto c = card(1, 4, true, 3, 2, {780, 1010});
        // card() added the card at 3 + 2 = 5, the very order expected at the end. Starting from 0
        // makes the change on arrival visible.
        c->setLocalZOrder(0);
        int calls = 0;
        c->tweenOnDeal(
            0.5f, 0.3f, {480, 810},
            withCallback ? std::function<void()>([&] { ++calls; }) : std::function<void()>());
        tick(0.5f);
        EXPECT_EQ(c->getPosition(), Vec2(780, 1010)) << "still waiting";
        // Now 0.65 s in, halfway through the 0.3 s slide. The checks only ask for a place between
        // the two ends, so they hold for any easing that stays between them.
        tick(0.15f);
        EXPECT_GT(c->getPositionX(), 480);
        EXPECT_LT(c->getPositionX(), 780);
        EXPECT_EQ(c->getLocalZOrder(), 0);
        tick(0.15f);
        EXPECT_EQ(c->getPosition(), Vec2(480, 810));
        EXPECT_EQ(c->getLocalZOrder(), 5) << "pile + place";
        EXPECT_EQ(calls, withCallback ? 1 : 0);
        EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(SpriteTest, HintPulsesFromTheCurrentScaleAndShowsTheGlow) {
    auto c = card(2, 3, false, 4, 4);
    // A starting scale other than 1 shows that the pulse multiplies the current scale: 0.7 * 1.2 =
    // 0.84, then back to 0.7 rather than to 1.
    c->setScale(0.7f);
    c->runActionHint();
    EXPECT_TRUE(c->getHighlight()->isVisible());
    tick(0.25f);
    EXPECT_NEAR(c->getScale(), 0.84f, 1e-5);
    EXPECT_TRUE(c->getHighlight()->isVisible());
    tick(0.25f);
    EXPECT_NEAR(c->getScale(), 0.7f, 1e-5);
    // The glow outlasts the pulse, so the hint is not missed.
    tick(2.4999f);
    EXPECT_TRUE(c->getHighlight()->isVisible());
    // 0.25 + 0.25 + 2.4999 + 0.0001 = 3 s, counted from the start of the hint and not from the end
    // of the pulse.
    tick(0.0001f);
    EXPECT_FALSE(c->getHighlight()->isVisible());
}

// Equal time per segment: after an eighth of the star's 3 s the card is at its second
// point; the way back runs the points in reverse; the pair repeats for ever.
TEST_F(SpriteTest, WinOrbitTurnsUpAndCirclesForEver) {
    // The way out takes 3 s whatever the path, so a segment lasts 3 s divided by their number:
    // eight for path 1, four for path 0. Path 7 is expected to run like path 0. secondBack is the
    // point reached one segment into the way back.
    struct Case {
        int path;
        float segment;
        Vec2 second, secondBack;
    } cases[] = {
        {1, 3.0f / 8, {480, 130}, {130, 480}},
        {0, 3.0f / 4, {180, 844}, {780, 844}},
        {7, 3.0f / 4, {180, 844}, {780, 844}},
    };
    for (const auto& c : cases) {
        auto win = card(3, 12, true, 9, 3);
        // The card was dealt face down and nothing here calls refresh(), so runActionWin() itself
        // must turn the record up and change the image.
        win->runActionWin(c.path);
        EXPECT_FALSE(win->getData()->isReverse());
        EXPECT_EQ(imageOf(win), "cards/skin1.png");
        tick(c.segment);
        EXPECT_NEAR(win->getPositionX(), c.second.x, 0.01) << c.path;
        EXPECT_NEAR(win->getPositionY(), c.second.y, 0.01) << c.path;
        tick(3 - c.segment);
        tick(c.segment);
        EXPECT_NEAR(win->getPositionX(), c.secondBack.x, 0.01) << c.path;
        EXPECT_NEAR(win->getPositionY(), c.secondBack.y, 0.01) << c.path;
        tick(3 - c.segment);
        // Each tick is one whole trip out and back, 3 + 3 = 6 s, so after twenty of them the card
        // is at the start of a lap again.
        for (int lap = 0; lap < 20; ++lap) tick(6);
        tick(c.segment);
        EXPECT_NEAR(win->getPositionX(), c.second.x, 0.01) << c.path;
        EXPECT_EQ(win->getNumberOfRunningActions(), 1u);
        // The orbit does not end by itself, so it is stopped before the next case puts another
        // card on the table.
        win->stopAllActions();
    }
}

// Moves a card as a play screen would after "eventmovecard": new pile, place, facing and
// position.
void moveTo(Trump* c, int pile, int place, bool down, Vec2 at) {
    c->getData()->setFieldX(pile);
    c->getData()->setFieldY(place);
    c->getData()->setReverse(down);
    c->setPosition(at);
    // Comes last because refresh() takes the facing from the record, which must be up to date by
    // then.
    c->refresh();
}

TEST_F(SpriteTest, EverySnapshotUndoneReturnsTheFirstPlaceAndFace) {
    auto c = card(1, 6, true, 3, 2, {480, 810});
    struct Step {
        int pile, place;
        bool down;
        Vec2 at;
    } steps[] = {
        {5, 0, false, {680, 850}},
        {8, 1, false, {280, 1010}},
        {11, 0, false, {650, 1010}},
        {13, 0, false, {-200, -200}},
    };
    for (const auto& s : steps) {
        // Sent before the card moves, so the first snapshot holds pile 3, place 2, face down, and
        // each later one holds the step before it.
        send(Trump::kMoveEvent);
        moveTo(c, s.pile, s.place, s.down, s.at);
    }
    ASSERT_EQ(c->getStates().size(), 4u);
    ASSERT_EQ(c->getPositions().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        send(Trump::kUndoEvent);
        // Lets one undo finish before the next begins. The longest is the last, back to place 2: 2
        // * 0.05 s of waiting and 0.3 s of sliding.
        frames(40);
    }
    const TrumpData* d = c->getData();
    EXPECT_EQ(d->getFieldX(), 3);
    EXPECT_EQ(d->getFieldY(), 2);
    EXPECT_TRUE(d->isReverse());
    EXPECT_EQ(c->getPosition(), Vec2(480, 810));
    EXPECT_EQ(imageOf(c), "cards/skin1Hidden.png");
    EXPECT_EQ(c->getLocalZOrder(), 5);
    EXPECT_TRUE(c->getStates().empty());
    EXPECT_TRUE(c->getPositions().empty());

    send(Trump::kUndoEvent);  // nothing left to undo
    EXPECT_EQ(c->getPosition(), Vec2(480, 810));
}

TEST_F(SpriteTest, ACardThatStaysSharesOneRecordUntilItMoves) {
    auto c = card(0, 10, false, 6, 6, {780, 730});
    // Three moves in which this card stays put. Each still adds an entry, so that one undo event
    // matches one entry on every card, but the entries share one record.
    for (int i = 0; i < 3; ++i) send(Trump::kMoveEvent);
    moveTo(c, 8, 1, false, {280, 1010});
    send(Trump::kMoveEvent);
    const engine::RefVector<TrumpData>& states = c->getStates();
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states.at(0), states.at(2));
    EXPECT_NE(states.at(2), states.at(3));
    EXPECT_EQ(states.at(3)->getFieldX(), 8);
    // The older record keeps pile 6 although the card has moved to pile 8 since, so a snapshot
    // does not follow the card's own data.
    EXPECT_EQ(states.at(0)->getFieldX(), 6);
    EXPECT_NE(states.at(3), c->getData()) << "a record, not the card's own data";
}

TEST_F(SpriteTest, CardThatDidNotMoveOnlyDropsItsSnapshot) {
    auto c = card(0, 10, false, 6, 6, {780, 730});
    send(Trump::kMoveEvent);
    // 42 differs from the resting order 6 + 6 = 12, so an undo that put the card back in place
    // would show here.
    c->setLocalZOrder(42);
    send(Trump::kUndoEvent);
    EXPECT_TRUE(c->getStates().empty());
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(c->getLocalZOrder(), 42);
    EXPECT_EQ(imageOf(c), "cards/skin1.png");
}

// A card that the move only turned up slides to where it lies, still face up, and shows its
// back only on arrival; it is drawn above the table meanwhile.
TEST_F(SpriteTest, UndoOfATurnUpShowsTheBackOnArrival) {
    auto c = card(3, 8, true, 2, 1, {380, 830});
    send(Trump::kMoveEvent);
    c->getData()->setReverse(false);
    c->refresh();
    send(Trump::kUndoEvent);
    // The record turns down at once; only the image waits for the end of the slide.
    EXPECT_TRUE(c->getData()->isReverse());
    EXPECT_EQ(c->getLocalZOrder(), 1 + 999);
    // Place 1 waits 1 * 0.05 s and slides for 0.3 s, so this stops 0.01 s before arrival at 0.35
    // s.
    tick(0.05f + 0.29f);
    EXPECT_EQ(imageOf(c), "cards/skin1.png");
    EXPECT_EQ(c->getCameraTurn(), 0) << "no turn-over plays";
    tick(0.01f);
    EXPECT_EQ(imageOf(c), "cards/skin1Hidden.png");
    EXPECT_EQ(c->getLocalZOrder(), 3);
    EXPECT_EQ(c->getPosition(), Vec2(380, 830));
}

// Each card waits for its place times 0.05 s, then slides for 0.3 s.
TEST_F(SpriteTest, AnimatedUndoWaitsByPlaceThenSlides) {
    auto c = card(2, 2, false, 4, 3, {580, 700});
    send(Trump::kMoveEvent);
    moveTo(c, 9, 1, false, {380, 1010});
    c->runActionHint();  // stopped by the undo
    send(Trump::kUndoEvent);
    EXPECT_EQ(c->getNumberOfRunningActions(), 1u);
    // The wait follows the place the card returns to, 3 * 0.05 = 0.15 s, and not place 1, which it
    // is leaving.
    tick(0.15f);
    EXPECT_EQ(c->getPosition(), Vec2(380, 1010)) << "still waiting";
    tick(0.15f);
    EXPECT_NE(c->getPosition(), Vec2(380, 1010));
    EXPECT_NE(c->getPosition(), Vec2(580, 700));
    EXPECT_EQ(c->getLocalZOrder(), 3 + 999);
    // 0.15 s of waiting and 0.3 s of sliding are now over, and the raised order 3 + 999 gives way
    // to pile + place, 4 + 3 = 7.
    tick(0.15f);
    EXPECT_EQ(c->getPosition(), Vec2(580, 700));
    EXPECT_EQ(c->getLocalZOrder(), 7);
}

// The covered waste lies off screen: on the Klondike screen its cards come back at once.
TEST_F(SpriteTest, CoveredWasteRestoresAtOnceOnlyOnTheKlondikeScreen) {
    for (const char* screen : {"Klondike", "Spider"}) {
        table->setName(screen);
        auto c = card(1, 12, false, 11, 0, {650, 1010});
        send(Trump::kMoveEvent);
        moveTo(c, 13, 0, false, {-200, -200});
        send(Trump::kUndoEvent);
        const bool atOnce = std::string(screen) == "Klondike";
        EXPECT_EQ(c->getPosition() == Vec2(650, 1010), atOnce) << screen;
        EXPECT_EQ(c->getNumberOfRunningActions(), atOnce ? 0u : 1u) << screen;
        // The record is back in pile 11 on both screens before any time passes; only the sprite's
        // way there differs.
        EXPECT_EQ(c->getData()->getFieldX(), 11);
        frames(30);
        EXPECT_EQ(c->getPosition(), Vec2(650, 1010)) << screen;
        EXPECT_EQ(c->getLocalZOrder(), 11);
        // The table holds the card too, so without this it would outlive the round and go on
        // answering the events of the next one.
        c->removeFromParent();
    }
}

TEST_F(SpriteTest, CardThatLeftTheSceneNoLongerRecords) {
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    const size_t before = events->getListenerCount();
    auto c = card(0, 1, false, 7, 0);
    EXPECT_EQ(events->getListenerCount(), before + 2);
    send(Trump::kMoveEvent);
    EXPECT_EQ(c->getStates().size(), 1u);
    c->removeFromParent();
    EXPECT_EQ(events->getListenerCount(), before);
    send(Trump::kMoveEvent);
    send(Trump::kUndoEvent);
    EXPECT_EQ(c->getStates().size(), 1u);
}

// Cards of a table that is not shown yet record too; one that is dropped without ever being
// shown takes its listeners with it.
TEST_F(SpriteTest, CardOutsideTheSceneListensUntilItIsGone) {
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    const size_t before = events->getListenerCount();
    {
        auto c = Trump::create(TrumpData::create(1, 1, true));
        send(Trump::kMoveEvent);
        // The card was never added to a node, so it must have been listening since its creation.
        EXPECT_EQ(c->getStates().size(), 1u);
    }
    EXPECT_EQ(events->getListenerCount(), before);
    // The card went with the block above, as c was its only holder in the test. A listener left
    // behind would now be called for a card that no longer exists.
    send(Trump::kMoveEvent);
    send(Trump::kUndoEvent);
}

TEST_F(SpriteTest, LastCardFlag) {
    auto c = card(0, 1, false, 0, 0);
    c->setLastCard(true);
    EXPECT_TRUE(c->isLastCard());
    c->setLastCard(false);
    EXPECT_FALSE(c->isLastCard());
}

}  // namespace
