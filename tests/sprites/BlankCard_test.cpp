/*
 * Checks the marker sprite: what it shows when created, and how its hint lights a glow that goes
 * out again after three seconds. The hint tests put the marker on the running table of SpriteTest,
 * call runActionHint() and step the clock with tick(). They read the result from the sprite that
 * getHighlight() returns, since the marker itself runs no action and keeps its 0.9 scale.
 */
#include "sprites/BlankCard.h"

#include <gtest/gtest.h>

#include "sprites/Highlight.h"
#include "sprites/SpriteTestTable.h"

namespace {

TEST_F(SpriteTest, NewMarkerShowsTheTargetAtNinetyPercent) {
    auto marker = BlankCard::create(true, 4, 0);
    table->addChild(marker, -1);
    EXPECT_EQ(imageOf(marker), "play/target.png");
    EXPECT_FLOAT_EQ(marker->getScale(), 0.9f);
    EXPECT_TRUE(marker->isField());
    EXPECT_EQ(marker->getX(), 4);
    EXPECT_EQ(marker->getY(), 0);
    engine::Sprite* glow = marker->getHighlight();
    EXPECT_EQ(imageOf(glow), "play/hintHilight.png");
    EXPECT_FALSE(glow->isVisible());
    EXPECT_EQ(glow->getLocalZOrder(), -100);
    EXPECT_EQ(glow->getPosition(), engine::Vec2(49.5f, 70));
    EXPECT_FALSE(BlankCard::create(false, 12, 0)->isField());
}

TEST_F(SpriteTest, MarkerHintLightsForThreeSecondsOrUntilPutOut) {
    auto marker = BlankCard::create(false, 7, 0);
    table->addChild(marker, -1);
    marker->runActionHint();
    EXPECT_TRUE(marker->getHighlight()->isVisible());
    EXPECT_EQ(marker->getNumberOfRunningActions(), 0u) << "the marker itself stays still";
    tick(2.9999f);
    EXPECT_TRUE(marker->getHighlight()->isVisible());
    tick(0.0001f);
    EXPECT_FALSE(marker->getHighlight()->isVisible());
    EXPECT_FLOAT_EQ(marker->getScale(), 0.9f);

    marker->runActionHint();
    // No time passes between the hint and this call, so it is hide() that puts the glow out, not
    // the end of the wait.
    Highlight::hide(marker->getHighlight());
    EXPECT_FALSE(marker->getHighlight()->isVisible());
    marker->runActionHint();  // a new hint lights it again, for its own three seconds
    tick(2.9f);
    EXPECT_TRUE(marker->getHighlight()->isVisible());
}

// The second hint shows the glow again, but the first wait still ends first and hides it.
TEST_F(SpriteTest, SecondMarkerHintWithinTheWaitIsHiddenByTheFirst) {
    auto marker = BlankCard::create(true, 0, 0);
    table->addChild(marker, -1);
    marker->runActionHint();
    tick(1.8f);
    marker->runActionHint();
    EXPECT_TRUE(marker->getHighlight()->isVisible());
    // 1.8 + 1.2 = 3 s after the first hint its wait ends, although the second still has 1.8 s to
    // run.
    tick(1.2f);
    EXPECT_FALSE(marker->getHighlight()->isVisible());
    tick(1.8f);
    EXPECT_FALSE(marker->getHighlight()->isVisible());
}

}  // namespace
