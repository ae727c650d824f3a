#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "klondike_scene/KlondikeTable.h"
#include "support/ScreenShape.h"

using engine::Vec2;
using klondike_test::KlondikeTable;
using testing_support::kPortraitScreen;
using testing_support::kWideScreen;
using testing_support::ScopedScreen;
using testing_support::ScreenShape;
using testing_support::useScreen;

namespace {

constexpr ScreenShape kLaptop{"Laptop", 1600, 900};
constexpr ScreenShape kFourByThree{"FourByThree", 1440, 1080};

engine::Size design() {
    return engine::Director::getInstance()->getDesignResolutionSize();
}

// The screen changes shape under a finger that stays where it is: its design point moves.
Vec2 sameSpot(Vec2 p, engine::Size from, engine::Size to) {
    return {p.x / from.width * to.width, p.y / from.height * to.height};
}

// Every card of the table lies where the screen's layout puts it.
void expectAtRest(const KlondikeTable& t) {
    for (Trump* card : t.model()->getAllCards()) {
        const int pile = card->getData()->getFieldX();
        if (pile > 12) continue;  // the covered waste waits off the table
        SCOPED_TRACE(testing::Message() << "pile " << pile);
        EXPECT_EQ(card->getPosition(), t.screen->cardPosition(pile, card->getData()->getFieldY()));
    }
}

class KlondikeWide : public testing::TestWithParam<ScreenShape> {};

TEST_P(KlondikeWide, ACardIsAtLeastATenthOfTheScreensWidthAndTheTableFits) {
    ScopedScreen shape(GetParam());
    KlondikeTable t;
    t.deal();
    const TableLayout& layout = t.screen->getTableLayout();
    ASSERT_TRUE(layout.landscape);
    const float pixelsPerPoint = GetParam().height / layout.design.height;
    // A screen wider than 16:9 gets the cards its height allows.
    const float width = std::min(GetParam().width, GetParam().height * 16 / 9);
    EXPECT_GE(Trump::kCellWidth * layout.cardScale * pixelsPerPoint, width / 10);
    for (Trump* card : t.model()->getAllCards()) {
        const engine::Rect box = card->getBoundingBox();
        if (card->getData()->getFieldX() > 12) continue;
        EXPECT_GE(box.getMinX(), 0);
        EXPECT_LE(box.getMaxX(), layout.design.width);
        EXPECT_LE(box.getMaxY(), layout.design.height);
        EXPECT_GE(box.getMinY(), ColumnFan::kBarTop);
    }
    expectAtRest(t);
}

INSTANTIATE_TEST_SUITE_P(Shapes, KlondikeWide,
                         testing::Values(kWideScreen, kLaptop, kFourByThree,
                                         ScreenShape{"UltraWide", 2560, 1080}),
                         [](const auto& param) { return std::string(param.param.name); });

// A drag during which the window turns wide and back ends with the same table as one
// without: the held card stays under the finger, the cards at rest move with the layout.
TEST(KlondikeResize, AWindowTurnedWideAndBackMidDragEndsWithTheSameTable) {
    struct Case {
        const char* name;
        std::vector<ScreenShape> during;
    };
    std::vector<testing_support::CardState> without;
    for (const Case& c :
         {Case{"NoResize", {}}, Case{"WideAndBack", {kWideScreen, kPortraitScreen}},
          Case{"LaptopFourByThreeBack", {kLaptop, kFourByThree, kPortraitScreen}}}) {
        SCOPED_TRACE(c.name);
        ScopedScreen shape(kPortraitScreen);
        KlondikeTable t;
        t.deal();
        t.arrange({{0, "Qd"}, {1, "#4c Jc"}, {2, "Ks"}});
        Trump* jack = t.card("Jc");
        const Vec2 from = t.at("Jc");
        const Vec2 to = t.at("Qd") + Vec2(0, -50);
        Vec2 finger = from + (to - from) * 0.5f;
        t.run.touchDown(from);
        t.run.frames(1);
        t.run.touchMove(finger);
        t.run.frames(1);
        for (const ScreenShape& next : c.during) {
            const engine::Size before = design();
            const Vec2 held = jack->getPosition() - finger;
            useScreen(next);
            t.run.frames(1);
            finger = sameSpot(finger, before, design());
            EXPECT_NEAR((jack->getPosition() - finger).x, held.x / before.width * design().width,
                        0.01f)
                << "the held card stays under the finger";
            EXPECT_NEAR((jack->getPosition() - finger).y, held.y / before.height * design().height,
                        0.01f);
            t.run.touchMove(finger);
            t.run.frames(1);
        }
        t.run.touchMove(to);
        t.run.frames(1);
        t.run.touchUp(to);
        t.settle();
        EXPECT_EQ(t.pile(0), "Qd Jc");
        EXPECT_EQ(t.pile(1), "4c");
        if (without.empty()) {
            without = t.snapshot();
        } else {
            EXPECT_EQ(t.snapshot(), without);
        }
    }
}

// The deal's number shows on every shape: above the top row on the portrait table, on the
// score line between the score and the moves on a wide one, following the window's turns.
TEST(KlondikeResize, TheDealNumberShowsOnTheTableWhateverItsShape) {
    ScopedScreen shape(kPortraitScreen);
    KlondikeTable t;
    t.data()->setGameType(GameData::GameType::Normal);
    t.data()->nextDealNumber = 2147483647;
    t.showDealt();
    engine::Node* number = t.screen->getChildByName("Text_DealNumber");
    ASSERT_NE(number, nullptr);
    const Vec2 portrait = number->getPosition();
    auto placeOf = [&](const char* name) {
        engine::Node* node = t.find(name);
        return t.screen->convertToNodeSpace(
            node->getParent()->convertToWorldSpace(node->getPosition()));
    };
    for (const ScreenShape& wide : {kWideScreen, kLaptop, kFourByThree}) {
        SCOPED_TRACE(wide.name);
        useScreen(wide);
        t.run.frames(1);
        const engine::Rect box = number->getBoundingBox();
        EXPECT_GE(box.getMinX(), 0);
        EXPECT_LE(box.getMaxX(), design().width);
        EXPECT_LE(box.getMaxY(), design().height);
        EXPECT_EQ(number->getPositionY(), placeOf("Text_Score").y);
        EXPECT_GT(box.getMinX(), placeOf("Text_Score").x);
        EXPECT_LT(box.getMaxX(), placeOf("icMoves").x);
    }
    useScreen(kPortraitScreen);
    t.run.frames(1);
    EXPECT_EQ(number->getPosition(), portrait);
}

// A change of shape re-lays the table at once: cards at rest snap to their new places, a card
// in flight lands where the new layout puts it; and back again the table is as it was.
TEST(KlondikeResize, CardsAtRestSnapAndCardsInFlightLandOnTheNewLayout) {
    for (bool inFlight : {false, true}) {
        SCOPED_TRACE(inFlight ? "InFlight" : "AtRest");
        ScopedScreen shape(kPortraitScreen);
        KlondikeTable t;
        t.deal();
        t.arrange({{0, "Qd"}, {1, "#4c Jc"}, {2, "Ks"}});
        const auto before = t.snapshot();
        if (inFlight) {
            t.tap("Jc");
            t.run.frames(3);
            ASSERT_TRUE(t.screen->isCardMove());
        }
        useScreen(kWideScreen);
        t.run.frames(1);
        t.settle();
        expectAtRest(t);
        EXPECT_EQ(t.pile(0), inFlight ? "Qd Jc" : "Qd");
        useScreen(kPortraitScreen);
        t.run.frames(1);
        expectAtRest(t);
        if (!inFlight) {
            EXPECT_EQ(t.snapshot(), before);
        }
    }
}

}  // namespace
