#include <gtest/gtest.h>

#include "GameModelTable.h"
#include "ReplayEnv.h"
#include "TableText.h"
#include "klondike_scene/KlondikeTable.h"

// The adapter turns the stock over by itself, since the play screen's stock taps are bound
// to its animations. Here the real screen, dealt the same daily deal, is tapped on its stock
// through whole rounds, and after every tap both tables must hold the same cards in the
// same order and facing, pile by pile.
namespace {

using replaytest::state;

const engine::Vec2 kStockPlace{780, 1010};

class ScreenStock : public replaytest::ReplayTest,
                    public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ScreenStock, TapsOnTheStockLeaveTheTableAsTheAdapterDoes) {
    const auto [number, draw] = GetParam();
    klondike_test::KlondikeTable screen;
    GameModelTable::selectDailyDeal(number, draw);
    screen.show();
    screen.run.advance(1.5);
    screen.settle();
    ASSERT_NE(screen.model(), nullptr);

    GameModelTable table(number, draw);
    ASSERT_TRUE(table.isDealt()) << table.refusal();
    ASSERT_EQ(state(*screen.model()), state(table.table()));

    // Two full rounds and the first draw of a third.
    const int draws = (24 + draw - 1) / draw;
    const int taps = 2 * (draws + 1) + 1;
    int turnOvers = 0;
    for (int tap = 1; tap <= taps; ++tap) {
        SCOPED_TRACE("tap " + std::to_string(tap));
        const bool stockEmpty = screen.model()->getCloseStockCards().empty();
        screen.tapAt(kStockPlace);
        screen.settle();
        ASSERT_TRUE(stockEmpty ? table.recycle() : table.draw()) << table.refusal();
        turnOvers += stockEmpty ? 1 : 0;
        ASSERT_EQ(state(*screen.model()), state(table.table()));
    }
    EXPECT_EQ(turnOvers, 2);
    EXPECT_EQ(screen.screen->getMoves(), taps);
}

INSTANTIATE_TEST_SUITE_P(FirstAndLastDay, ScreenStock,
                         testing::Values(std::pair{-90, 1}, std::pair{275, 3}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& param) {
                             const int number = param.param.first;
                             return "Deal" + std::string(number < 0 ? "Minus" : "") +
                                    std::to_string(number < 0 ? -number : number) + "Draw" +
                                    std::to_string(param.param.second);
                         });

}  // namespace
