/*
 * Repeats the main Spider moves on several landscape screen shapes: dragging a run, dealing a row
 * and finishing a run. Each case lays out a table, touches the cards where the wide layout shows
 * them, waits for the flights to settle and then checks both the piles and the resting positions.
 * Positions and sizes come from the screen's own layout, so one set of cases serves all shapes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "spider/SpiderTable.h"
#include "support/ScreenShape.h"

using engine::Vec2;
using spider_test::run;
using spider_test::SpiderTable;
using testing_support::ScopedScreen;
using testing_support::ScreenShape;

namespace {

// Spider on wide screens, through the same touches as on the portrait table, at the places
// the wide layout shows the cards.
class SpiderWide : public testing::TestWithParam<ScreenShape> {
  protected:
    // Declared before the table because members are built in this order: the screen shape must be
    // in force when the table is made, and it is released only after the table is gone.
    ScopedScreen shape{GetParam()};
    SpiderTable t;

    void SetUp() override {
        t.deal();
        // Without this the cases could pass on the portrait layout and prove nothing about the
        // wide one.
        ASSERT_TRUE(t.screen->getTableLayout().landscape);
    }
    const TableLayout& layout() const { return t.screen->getTableLayout(); }
    // The strip of a card that shows above the card on it (35 points on the portrait table).
    Vec2 grip(const Trump* c) const {
        return c->getPosition() + Vec2(0, Trump::kCellHeight * layout().cardScale * 0.35f);
    }
    // Every card of the columns and run piles at rest where the layout puts it, wholly on
    // the screen.
    void expectAtRest() const {
        // Positions are compared exactly, so call this only after settle(). The stock packets,
        // piles 18 to 22, are left out.
        const engine::Size design = layout().design;
        for (int pile = 0; pile < 18; ++pile) {
            for (Trump* card : t.model()->getFieldRow(pile)) {
                SCOPED_TRACE(testing::Message()
                             << "pile " << pile << " place " << card->getData()->getFieldY());
                EXPECT_EQ(t.at(card), t.screen->tablePosition(pile, card->getData()->getFieldY()));
                const engine::Rect box = card->getBoundingBox();
                EXPECT_GE(box.getMinX(), 0);
                EXPECT_LE(box.getMaxX(), design.width);
                EXPECT_LE(box.getMaxY(), design.height);
            }
        }
    }
};

// One face-up king, queen or jack in each column. None is a two or a nine, so the moves below have
// a single target: the card a case adds itself.
const std::map<int, std::string> kQuietTops = {{0, "Kc"}, {1, "Kd"}, {2, "Qc"}, {3, "Qd"},
                                               {4, "Kc"}, {5, "Kd"}, {6, "Qc"}, {7, "Qd"},
                                               {8, "Jc"}, {9, "Jd"}};

// A given text replaces the whole column, it is not added to the quiet top.
std::map<int, std::string> quietTableWith(const std::map<int, std::string>& columns) {
    std::map<int, std::string> table = kQuietTops;
    for (const auto& [n, text] : columns) table[n] = text;
    return table;
}

TEST_P(SpiderWide, ACardIsAtLeastATwelfthOfTheScreensWidth) {
    const float pixelsPerPoint = GetParam().height / layout().design.height;
    // A screen wider than 16:9 gets the cards its height allows.
    const float width = std::min(GetParam().width, GetParam().height * 16 / 9);
    EXPECT_GE(Trump::kCellWidth * layout().cardScale * pixelsPerPoint, width / 12);
}

TEST_P(SpiderWide, ARunDroppedOnACardOneHigherMovesThere) {
    t.arrange(quietTableWith({{0, "#Kc 8s 7s 6s"}, {1, "9d"}}));
    // One step down the column, measured before the drag. The finger keeps its offset from the
    // card's centre, so the eight is let go one step below the nine, where it will lie.
    const float step = t.at(t.card("8s")).y - t.at(t.card("7s")).y;
    t.drag(grip(t.card("8s")),
           t.at(t.card("9d")) + (grip(t.card("8s")) - t.at(t.card("8s"))) + Vec2(0, -step));
    t.settle();
    EXPECT_EQ(t.pile(1), "9d 8s 7s 6s");
    EXPECT_EQ(t.pile(0), "Kc");
    expectAtRest();
}

TEST_P(SpiderWide, ARowGivesEveryColumnOneCardFaceUp) {
    t.arrange(kQuietTops);
    const engine::RefVector<Trump>& packet = t.model()->getFieldRow(22);
    std::vector<Trump*> dealt(packet.begin(), packet.end());
    t.tap(dealt.back());
    t.settle();
    for (int c = 0; c < 10; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(t.model()->getFieldRow(c).size(), 2u);
        EXPECT_FALSE(t.top(c)->getData()->isReverse());
    }
    EXPECT_TRUE(t.model()->getFieldRow(22).empty());
    expectAtRest();
}

TEST_P(SpiderWide, AFinishedRunLeavesForTheFirstRunPile) {
    t.arrange(quietTableWith({{4, "#3c " + run('s', 13, 2)}, {7, "Kc As"}}));
    t.tap(t.card("As"));
    t.settle();
    // The layout leaves pile 10 empty, so these 13 cards are exactly the finished run.
    EXPECT_EQ(t.model()->getFieldRow(10).size(), 13u);
    EXPECT_EQ(t.pile(4), "3c");
    expectAtRest();
}

// Runs each case once per shape. The names become part of the test names, so they must be unique
// and alphanumeric. The last shape is wider than 16:9 and reaches the height limit in the card
// size case.
INSTANTIATE_TEST_SUITE_P(Shapes, SpiderWide,
                         testing::Values(testing_support::kWideScreen,
                                         ScreenShape{"Laptop", 1600, 900},
                                         ScreenShape{"FourByThree", 1440, 1080},
                                         ScreenShape{"UltraWide", 2560, 1080}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
