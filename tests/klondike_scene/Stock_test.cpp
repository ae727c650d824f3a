/*
 * Plays the Klondike stock through taps on the screen and checks which cards reach the waste, in
 * what order and where they lie. Each test builds its own table, deals or arranges it, then taps
 * and lets the cards settle before it reads the model. Drawing and turning the waste over go
 * through the same tap: what the stock still holds decides which of the two happens.
 */
#include <gtest/gtest.h>

#include "klondike_scene/KlondikeTable.h"

using engine::Vec2;
using klondike_test::Deal;
using klondike_test::KlondikeTable;

namespace {

constexpr Vec2 kStockPlace{780, 1010};

// Returns a copy, so an order taken now can be compared after later draws. The back is the card
// drawn next.
std::vector<Trump*> stockOrder(const KlondikeTable& t) {
    const auto& stock = t.model()->getCloseStockCards();
    return {stock.begin(), stock.end()};
}

void tapStock(KlondikeTable& t) {
    t.tapAt(kStockPlace);
    t.settle();
}

}  // namespace

TEST(KlondikeStock, DrawOneTurnsTheTopCardOntoTheWaste) {
    KlondikeTable t;
    Deal deal;
    deal.stockTop = "9h 5c";
    t.deal(deal);
    tapStock(t);
    EXPECT_EQ(t.pile(klondike_test::kWaste), "9h");
    EXPECT_EQ(t.at("9h"), Vec2(650, 1010));
    EXPECT_EQ(t.card("9h")->getLocalZOrder(), 11);
    tapStock(t);
    EXPECT_EQ(t.pile(klondike_test::kWaste), "9h 5c");
    EXPECT_EQ(t.at("5c"), Vec2(650, 1010));
    EXPECT_EQ(t.card("5c")->getLocalZOrder(), 12);
    EXPECT_EQ(t.model()->getCloseStockCards().size(), 22u);
    EXPECT_EQ(t.screen->getMoves(), 2);
    EXPECT_EQ(t.takeSounds(), (std::vector<std::string>{"Sounds/latbai.mp3", "Sounds/latbai.mp3"}));
}

TEST(KlondikeStock, DrawThreeDealsWhatIsLeftAndTheTurnOverRestoresTheFirstOrder) {
    KlondikeTable t;
    t.data()->setDropCount(3);
    Deal deal;
    deal.columns[3] = "Ks";
    deal.stockTop = "2d 3d Qh";
    t.deal(deal);

    tapStock(t);
    EXPECT_EQ(t.pile(klondike_test::kWaste), "2d 3d Qh");
    EXPECT_EQ(t.at("2d"), Vec2(620, 1010));
    EXPECT_EQ(t.at("Qh"), Vec2(680, 1010));
    t.dragAndSettle("Qh", t.at("Ks"));
    ASSERT_EQ(t.model()->getFieldRowBack(3), t.card("Qh"));

    // The first draw left 24 - 3 = 21 cards, which seven draws of three use up exactly.
    for (int i = 0; i < 7; ++i) tapStock(t);
    ASSERT_TRUE(t.model()->getCloseStockCards().empty());
    EXPECT_EQ(t.model()->getFieldRow(klondike_test::kWaste).size(), 3u);
    // The earlier draws wait under cover, off the table.
    for (Trump* card : t.model()->getFieldRow(klondike_test::kCovered)) {
        EXPECT_EQ(card->getPosition(), Vec2(-200, -200));
    }

    tapStock(t);  // the empty stock: turn the waste over
    std::vector<Trump*> first = stockOrder(t);
    // The queen now lies in column 3, so 24 - 1 = 23 cards come back.
    ASSERT_EQ(first.size(), 23u);
    EXPECT_EQ(first.back(), t.card("2d"));
    EXPECT_EQ(first[first.size() - 2], t.card("3d"));
    for (Trump* card : first) {
        EXPECT_TRUE(card->getData()->isReverse());
        EXPECT_EQ(card->getPosition(), kStockPlace);
    }
    EXPECT_EQ(t.screen->getMoves(), 1 + 1 + 7 + 1);

    for (int i = 0; i < 7; ++i) tapStock(t);
    // Seven draws take 21 of the 23. The stock is drawn from its back, so first[1] goes before
    // first[0].
    ASSERT_EQ(t.model()->getCloseStockCards().size(), 2u);
    Trump* nextTop = first[1];
    Trump* last = first[0];
    tapStock(t);
    EXPECT_TRUE(t.model()->getCloseStockCards().empty());
    const auto& waste = t.model()->getFieldRow(klondike_test::kWaste);
    ASSERT_EQ(waste.size(), 2u);
    EXPECT_EQ(waste[0], nextTop);
    EXPECT_EQ(waste[1], last);
    EXPECT_EQ(last->getPosition(), Vec2(650, 1010));

    tapStock(t);
    EXPECT_EQ(stockOrder(t), first);
}

TEST(KlondikeStock, TurningOverAnEmptyWasteStillCountsAMove) {
    KlondikeTable t;
    t.deal();
    t.arrange({{0, "#Kh Ks"}});
    // Drops the sounds recorded so far, so that the exact comparison below sees the tap's alone.
    t.takeSounds();
    tapStock(t);
    EXPECT_EQ(t.screen->getMoves(), 1);
    EXPECT_EQ(t.takeSounds(), std::vector<std::string>{"Sounds/latlaibai.mp3"});
    EXPECT_TRUE(t.model()->getCloseStockCards().empty());
}
