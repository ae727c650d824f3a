#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "klondike_scene/KlondikeTable.h"

using engine::Vec2;
using klondike_test::columnsDeal;
using klondike_test::Deal;
using klondike_test::KlondikeTable;

namespace {

constexpr Vec2 kStockPlace{780, 1010};
constexpr Vec2 kWastePlace{650, 1010};
// Bare felt below the bar's band: a touch there does nothing of its own.
constexpr Vec2 kFelt{900, 200};

std::vector<int> zOrders(const KlondikeTable& t) {
    std::vector<int> out;
    for (Trump* card : t.model()->getAllCards()) out.push_back(card->getLocalZOrder());
    return out;
}

// What a table came to; one table lives at a time, so two runs compare through this.
struct Outcome {
    std::vector<klondike_test::CardState> cards;
    std::vector<int> z;
    int score, moves;
    std::vector<std::string> sounds;
    bool operator==(const Outcome&) const = default;
};

Outcome outcome(KlondikeTable& t) {
    return {t.snapshot(), zOrders(t), t.screen->getScore(), t.screen->getMoves(), t.takeSounds()};
}

void stillTouch(KlondikeTable& t) {
    t.run.touchDown(kFelt);
    t.run.touchUp(kFelt);
}

}  // namespace

// However fast the stock is tapped, every tap deals: the first card still flying lands when
// the next tap comes.
TEST(KlondikeInputWhileMoving, StockTapsAtAnyPaceDealOneTurnEach) {
    for (int draw : {1, 3}) {
        for (double gap : {0.05, 0.1, 0.3}) {
            SCOPED_TRACE(std::to_string(draw) + " at " + std::to_string(gap) + " s");
            auto play = [draw](double pause) {
                KlondikeTable t;
                t.data()->setDropCount(draw);
                t.deal();
                for (int tap = 0; tap < 6; ++tap) {
                    t.tapAt(kStockPlace);
                    if (pause > 0) {
                        t.run.advance(pause - engine::HeadlessRunner::kFrame);
                    } else {
                        t.settle();
                    }
                }
                t.settle();
                EXPECT_EQ(t.model()->getCloseStockCards().size(), 24u - 6 * draw);
                return outcome(t);
            };
            Outcome waited = play(0);
            Outcome quick = play(gap);
            EXPECT_EQ(quick.moves, 6);
            EXPECT_EQ(quick, waited);
        }
    }
}

TEST(KlondikeInputWhileMoving, ADragBegunDuringAFlightTakesTheCardWhereItLands) {
    KlondikeTable t;
    Deal deal = columnsDeal({{3, "9c"}});
    deal.stockTop = "8h";
    t.deal(deal);
    t.tapAt(kStockPlace);
    ASSERT_TRUE(t.screen->isCardMove());
    ASSERT_NE(t.at("8h"), kWastePlace);
    t.dragFinger(kWastePlace, t.at("9c"));
    t.settle();
    EXPECT_EQ(t.model()->getFieldRowBack(3), t.card("8h"));
    EXPECT_EQ(t.screen->getMoves(), 2);
}

// Whatever an input cuts short ends as waiting would have left it: places, facing, drawing
// order, score and the sounds played.
TEST(KlondikeInputWhileMoving, ACutShortAnimationLeavesTheTableWaitingLeaves) {
    struct Case {
        const char* what;
        int draw;
        Deal deal;
        std::function<void(KlondikeTable&)> act;
    };
    Deal drawThree;
    drawThree.stockTop = "2d 3d Qh 4c 5c 6c";
    const Case cases[] = {
        {"the deal", 1, Deal(), nullptr},
        {"an ace up, the card under it turned", 1, columnsDeal({{1, "Ah"}}),
         [](KlondikeTable& t) { t.tap("Ah"); }},
        {"two draws of three", 3, drawThree,
         [](KlondikeTable& t) {
             t.tapAt(kStockPlace);
             t.run.frames(2);
             t.tapAt(kStockPlace);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome waited;
        {
            KlondikeTable w;
            w.data()->setDropCount(c.draw);
            w.deal(c.deal);
            if (c.act) {
                c.act(w);
                w.settle();
            }
            waited = outcome(w);
        }

        KlondikeTable t;
        t.data()->setDropCount(c.draw);
        t.writeDeal(c.deal);
        t.show();
        t.run.advance(1.5);
        if (c.act) {
            t.settle();
            t.takeSounds();
            c.act(t);
        } else {
            t.run.frames(10);  // the deal is under way
        }
        ASSERT_TRUE(t.screen->isCardMove());
        stillTouch(t);
        EXPECT_FALSE(t.screen->isCardMove());
        EXPECT_TRUE(t.screen->isBarShown());
        Outcome cut = outcome(t);
        // The deal's sounds were taken with the dealt table.
        if (!c.act) cut.sounds = waited.sounds;
        EXPECT_EQ(cut, waited);
    }
}
