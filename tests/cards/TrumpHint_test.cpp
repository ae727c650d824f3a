#include "cards/TrumpHint.h"

#include <gtest/gtest.h>

#include "sprites/SpriteTestTable.h"

namespace {

using HintTest = SpriteTest;

TEST_F(HintTest, OnlyTheMarkerFlashesWhenThereAreNoCards) {
    auto bystander = card(1, 5, false, 2, 2);
    auto marker = BlankCard::create(true, 3, 0);
    table->addChild(marker, -1);
    auto hint = TrumpHint::create();
    hint->blanks.pushBack(marker);
    hint->hint();
    EXPECT_TRUE(marker->getHighlight()->isVisible());
    EXPECT_EQ(bystander->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(bystander->getHighlight()->isVisible());
}

// A king run onto an empty column names the column's marker once per card: all the entries
// light it at the same moment and it goes dark after 3 s, as with one; the pulse is over in
// half a second.
TEST_F(HintTest, CardsPulseAndAMarkerNamedTwiceLightsOnce) {
    auto king = card(2, 13, false, 4, 3);
    auto queen = card(0, 12, false, 4, 4);
    auto marker = BlankCard::create(true, 5, 0);
    table->addChild(marker, -1);
    auto hint = TrumpHint::create();
    for (Trump* c : {king.get(), queen.get()}) {
        hint->cards.pushBack(c);
        hint->blanks.pushBack(marker);
    }
    hint->hint();
    for (Trump* c : {king.get(), queen.get()}) {
        EXPECT_EQ(c->getNumberOfRunningActions(), 1u);
        EXPECT_TRUE(c->getHighlight()->isVisible());
    }
    EXPECT_TRUE(marker->getHighlight()->isVisible());
    tick(0.25f);
    EXPECT_NEAR(king->getScale(), 1.2f, 1e-5);
    tick(0.25f);
    EXPECT_NEAR(queen->getScale(), 1.0f, 1e-5);
    EXPECT_TRUE(marker->getHighlight()->isVisible());
    tick(2.4f);
    EXPECT_TRUE(king->getHighlight()->isVisible());
    tick(0.1f);
    EXPECT_FALSE(marker->getHighlight()->isVisible());
    EXPECT_FALSE(king->getHighlight()->isVisible());
}

TEST_F(HintTest, ListsHoldTheirMembers) {
    auto hint = TrumpHint::create();
    engine::Sprite* glow = nullptr;
    {
        auto loose = Trump::create(TrumpData::create(0, 2, false));
        hint->cards.pushBack(loose);
        glow = loose->getHighlight();
    }
    ASSERT_EQ(hint->cards.size(), 1u);
    hint->hint();  // the card is still alive: the hint holds it
    EXPECT_TRUE(glow->isVisible());
}

}  // namespace
