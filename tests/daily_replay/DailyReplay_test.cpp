#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "GameModelTable.h"
#include "ReplayEnv.h"
#include "engine/files/FileUtils.h"
#include "solver/ReplayTable.h"

// Every stored winning line of the daily deals, played on the game's own table and rules
// from the fresh deal of its date, must be allowed at every line and end with the whole
// deck on the foundations, each in order from its ace.
namespace {

using Model = SolitaireKlondikeViewModel;
using testing::HasSubstr;
using testing::StartsWith;

constexpr int kFirst = -90;
constexpr int kLast = 275;

std::string storedLine(int number, int draw) {
    char name[80];
    std::snprintf(name, sizeof name, "winablegames/solutions/solitaire%d.draw%d.txt", number, draw);
    return engine::FileUtils::getInstance()->getStringFromFile(name);
}

std::string foundationsOutOfOrder(GameModelTable& table) {
    for (int suit = 0; suit < Model::kFoundationCount; ++suit) {
        const auto& row = table.table().getDropRow(Model::kFirstFoundation + suit);
        for (size_t place = 0; place < row.size(); ++place) {
            const TrumpData* data = row.at(place)->getData();
            if (data->getSuit() != suit || data->getValue() != static_cast<int>(place) + 1) {
                return "foundation " + std::to_string(suit) + " holds the " +
                       GameModelTable::nameOf(row.at(place)) + " at place " + std::to_string(place);
            }
        }
    }
    return {};
}

// Empty when the line wins deal `number`; else where and why the game stops it.
std::string replayProblem(int number, int draw, const std::string& line) {
    if (line.empty()) return "no stored line";
    GameModelTable table(number, draw);
    if (!table.isDealt()) return "not dealt: " + table.refusal();
    const ReplayOutcome outcome = replayText(table, line);
    if (!outcome.accepted) {
        const std::string why = table.refusal().empty() ? "unreadable" : table.refusal();
        return outcome.error + ": " + why;
    }
    if (outcome.foundationCards != 52) {
        return "the line ends with " + std::to_string(outcome.foundationCards) +
               " cards on the foundations";
    }
    return foundationsOutOfOrder(table);
}

class DailyReplay : public replaytest::ReplayTest, public testing::WithParamInterface<int> {};

TEST_P(DailyReplay, EveryStoredLineWinsOnTheGameTable) {
    const int draw = GetParam();
    int won = 0;
    for (int number = kFirst; number <= kLast; ++number) {
        const std::string problem = replayProblem(number, draw, storedLine(number, draw));
        if (problem.empty()) {
            ++won;
        } else {
            ADD_FAILURE() << "deal " << number << ", draw " << draw << ": " << problem;
        }
    }
    EXPECT_EQ(won, kLast - kFirst + 1);
}

INSTANTIATE_TEST_SUITE_P(BothDrawCounts, DailyReplay, testing::Values(1, 3),
                         [](const testing::TestParamInfo<int>& param) {
                             return "Draw" + std::to_string(param.param);
                         });

// The replay must be able to fail, and say where: the same lines spoiled on purpose.
class SpoiledLine : public replaytest::ReplayTest {};

TEST_F(SpoiledLine, AFaceDownCardPickedUpStopsAtItsLine) {
    const std::string problem = replayProblem(0, 1, "move 6 0 2\n" + storedLine(0, 1));
    EXPECT_THAT(problem, StartsWith("line 1: move 6 0 2: the "));
    EXPECT_THAT(problem, HasSubstr("on pile 6 is face down"));
}

TEST_F(SpoiledLine, ALineStoppedShortOfTheLastCardDoesNotWin) {
    std::string line = storedLine(0, 3);
    ASSERT_GT(line.size(), 1u);
    line.erase(line.rfind('\n', line.size() - 2) + 1);
    EXPECT_EQ(replayProblem(0, 3, line), "the line ends with 51 cards on the foundations");
}

TEST_F(SpoiledLine, ATurnOverWhileTheStockHoldsCardsStopsAtItsLine) {
    const std::string problem = replayProblem(-90, 3, "draw\nrecycle\n");
    EXPECT_THAT(problem, StartsWith("line 2: recycle: recycle with 21 cards in the stock"));
}

TEST_F(SpoiledLine, AnUnreadableLineIsNamed) {
    EXPECT_EQ(replayProblem(275, 1, "draw\nmove 0 7\n"), "line 2: move 0 7: unreadable");
    EXPECT_EQ(replayProblem(275, 1, "shuffle\n"), "line 1: shuffle: unreadable");
}

}  // namespace
