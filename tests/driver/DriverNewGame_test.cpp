#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <vector>

#include "DriverProcess.h"
#include "support/TempDir.h"

namespace {

// A game started from the command line, then a new game through the in-game menu, each
// dumped once its deal has settled.
struct NewGameCase {
    const char* name;
    std::vector<std::string> start;
    std::string newGame;  // the clicks that start the next game
};

const NewGameCase kCases[] = {
    {"Klondike", {"--start", "klondike"}, "click Button_Menu\nclick Button_NewGame\n"},
    {"Spider",
     {"--start", "spider", "--suits", "4"},
     "click Button_Menu\nclick Button_NewGame\nclick Button_4Suit\n"},
};

struct Played {
    int status = -1;
    std::string err;
    std::vector<std::string> dumps;  // the whole dump lines
    std::vector<std::string> piles;  // the piles of each dump as JSON text
};

Played play(const std::string& store, const NewGameCase& c, const std::vector<std::string>& more) {
    std::vector<std::string> args = {"--headless",
                                     "--script",
                                     "-",
                                     "--store",
                                     store,
                                     "--res",
                                     std::string(SOLITAIRE_SOURCE_DIR) + "/res"};
    args.insert(args.end(), c.start.begin(), c.start.end());
    args.insert(args.end(), more.begin(), more.end());
    DriverRun driver = runGame(args, "wait 5\ndump\n" + c.newGame + "wait 7\ndump\n");
    Played run;
    run.status = driver.status;
    run.err = driver.err;
    run.dumps = driver.lines();
    for (const std::string& line : run.dumps) {
        rapidjson::Document doc;
        doc.Parse(line.c_str());
        if (doc.HasParseError() || !doc.HasMember("piles")) continue;
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        doc["piles"].Accept(writer);
        run.piles.emplace_back(text.GetString());
    }
    return run;
}

class DriverNewGame : public ::testing::TestWithParam<NewGameCase> {};

}  // namespace

// The whole run draws on one generator seeded once: a new game a moment after the first is
// another deal, and --seed plays the same run again, deal for deal.
TEST_P(DriverNewGame, IsAnotherDealAndASeedRepeatsTheRun) {
    const NewGameCase& c = GetParam();
    testing_support::TempDir store;
    Played fresh = play(store.path(), c, {});
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    ASSERT_EQ(fresh.piles.size(), 2u);
    EXPECT_NE(fresh.piles[0], fresh.piles[1]) << "two games within a second";

    Played seeded = play(store.path(), c, {"--seed", "31"});
    ASSERT_EQ(seeded.status, 0) << seeded.err;
    ASSERT_EQ(seeded.piles.size(), 2u);
    EXPECT_NE(seeded.piles[0], seeded.piles[1]);
    Played again = play(store.path(), c, {"--seed", "31"});
    EXPECT_EQ(again.dumps, seeded.dumps);
}

INSTANTIATE_TEST_SUITE_P(Games, DriverNewGame, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<NewGameCase>& param) {
                             return std::string(param.param.name);
                         });
