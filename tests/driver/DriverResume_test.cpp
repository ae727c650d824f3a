// A game kept at the end of one run and continued in the next: a real process each time,
// the same store folder.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "DriverProcess.h"
#include "support/TempDir.h"

namespace {

using rapidjson::Document;
using rapidjson::Value;

std::vector<std::string> gameArgs(const std::string& store, std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless",
                                     "--script",
                                     "-",
                                     "--store",
                                     store,
                                     "--res",
                                     std::string(SOLITAIRE_SOURCE_DIR) + "/res"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The dumps of a run, in order.
std::vector<Document> dumps(const DriverRun& run) {
    std::vector<Document> out;
    for (const std::string& line : run.lines()) {
        if (line.empty() || line[0] != '{') continue;
        out.emplace_back();
        out.back().Parse(line.c_str());
    }
    return out;
}

std::string text(const Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    v.Accept(w);
    return buffer.GetString();
}

// What a resumed game must give back exactly. The draw count a Klondike table deals with is
// `tableDropCount`; `dropCount` is the player's setting, which waits for the next deal.
void expectSameGame(const Document& was, const Document& is) {
    for (const char* key :
         {"piles", "score", "moves", "timePlay", "gameType", "scoringType", "suits"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(was.HasMember(key) && is.HasMember(key));
        EXPECT_EQ(text(was[key]), text(is[key]));
    }
    ASSERT_EQ(was.HasMember("tableDropCount"), is.HasMember("tableDropCount"));
    if (was.HasMember("tableDropCount")) {
        EXPECT_EQ(was["tableDropCount"].GetInt(), is["tableDropCount"].GetInt());
    }
}

// How many moves the kept game's cards can take back.
int undoSteps(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    Document d;
    d.Parse(s.str().c_str());
    if (d.HasParseError() || !d.HasMember("cards")) return -1;
    return static_cast<int>(d["cards"][0]["history"].Size());
}

std::string repeat(const std::string& lines, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += lines;
    return out;
}

struct ResumeCase {
    const char* label;
    std::vector<std::string> start;  // how the first run starts its game
    std::string reachGame;           // the first run's way to the game, then the deal's wait
    std::string play;                // moves, undos, turn-overs
    const char* kind;                // the file
    const char* button;              // the main menu's way back to it
};

// Klondike's stock at (780, 1010); Spider's next packet at (725, 1040); column tops tapped
// go where they fit, if anywhere.
const std::string kKlondikeStock = "tap 780 1010\nwait 0.6\n";
const std::string kKlondikeTaps =
    "tap 650 1010\nwait 0.8\ntap 180 850\nwait 0.8\ntap 480 790\nwait 0.8\ntap 780 730\nwait 0.8\n";
// Long enough for the slowest take-back: a card near the top of the stock slides last.
const std::string kUndo = "click Button_Undo\nwait 2\n";

const ResumeCase kCases[] = {
    {"Klondike draw three, turned over",
     {"--start", "klondike", "--draw", "3", "--scoring", "vegas", "--seed", "11"},
     "wait 5\ndump\n",
     repeat(kKlondikeStock, 9) + kKlondikeTaps + kUndo + kUndo + repeat(kKlondikeStock, 2),
     "klondike",
     "Button_Solitaire"},
    {"Klondike draw one",
     {"--start", "klondike", "--seed", "4"},
     "wait 5\ndump\n",
     repeat(kKlondikeStock + "tap 650 1010\nwait 0.8\n", 5) + kUndo + kKlondikeTaps,
     "klondike",
     "Button_Solitaire"},
    {"Spider two suits",
     {"--start", "spider", "--suits", "2", "--seed", "3"},
     "wait 6\ndump\n",
     "tap 725 1040\nwait 1.5\ntap 165 815\nwait 1\ntap 235 815\nwait 1\ntap 305 815\nwait 1\n" +
         kUndo + "tap 690 1040\nwait 1.5\ntap 795 829\nwait 1\nclick Button_Hint\nwait 1\n",
     "spider",
     "Button_Spider"},
    {"the daily game",
     {"--start", "menu", "--seed", "9"},
     "wait 3.5\nclick Button_Daily\nwait 0.5\nclick Button_Play\nwait 6.5\ndump\n",
     repeat(kKlondikeStock, 4) + kKlondikeTaps + kUndo,
     "klondike",
     "Button_Solitaire"},
};

}  // namespace

TEST(DriverResume, AKeptGameContinuesExactlyAndUndoesBackToItsDeal) {
    for (const ResumeCase& c : kCases) {
        SCOPED_TRACE(c.label);
        testing_support::TempDir store;
        DriverRun first =
            runGame(gameArgs(store.path(), c.start), c.reachGame + c.play + "wait 2\ndump\n");
        ASSERT_EQ(first.status, 0) << first.err;
        std::vector<Document> before = dumps(first);
        ASSERT_EQ(before.size(), 2u);
        ASSERT_GT(before[1]["moves"].GetInt(), 3);
        const std::string file = store.file(std::string(c.kind) + "-game.json");
        const int steps = undoSteps(file);
        ASSERT_GT(steps, 0) << "no game kept";

        DriverRun second = runGame(gameArgs(store.path(), {"--start", "menu"}),
                                   std::string("click ") + c.button + "\nwait 1.5\ndump\n" +
                                       repeat(kUndo, steps) + "dump\n");
        ASSERT_EQ(second.status, 0) << second.err;
        std::vector<Document> after = dumps(second);
        ASSERT_EQ(after.size(), 2u);
        EXPECT_EQ(text(after[0]["dialogs"]), "[]");
        expectSameGame(before[1], after[0]);
        // The first runs chose their rules on the command line, for themselves only; the
        // second run's setting is the kept one, and only the next deal takes it up.
        EXPECT_EQ(after[0]["dropCount"].GetInt(), 1);
        // Every move the first run made is taken back, down to the deal itself.
        EXPECT_EQ(text(after[1]["piles"]), text(before[0]["piles"]));
        EXPECT_TRUE(std::filesystem::exists(file));
    }
}

TEST(DriverResume, AResumedDealShowsItsNumberAndReplayDealsItAgain) {
    struct Case {
        const char* label;
        std::vector<std::string> start;
        std::string reachGame;  // ends with a dump of the dealt table
        const char* mark;       // after the number on the table
    };
    const Case cases[] = {
        {"deal 12345", {"--start", "klondike", "--deal", "12345"}, "wait 5\ndump\n", ""},
        // The proof runs on the solver's thread, so the number is whichever it proved in
        // time or else one from the pool: both are marked.
        {"a winnable deal",
         {"--start", "klondike", "--draw", "3"},
         "wait 5\nclick Button_Setting\nclick CheckBox_Winnable\nkey back\n"
         "click Button_Menu\nclick Button_NewGame\nwait 7\ndump\n",
         "  ·  winnable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing_support::TempDir store;
        DriverRun first = runGame(gameArgs(store.path(), c.start),
                                  c.reachGame + repeat(kKlondikeStock, 3) + "dump\n");
        ASSERT_EQ(first.status, 0) << first.err;
        std::vector<Document> before = dumps(first);
        ASSERT_EQ(before.size(), 2u);
        ASSERT_TRUE(before[0]["dealNumber"].IsInt64());
        const int64_t number = before[0]["dealNumber"].GetInt64();
        const std::string shown = "Deal " + std::to_string(number) + c.mark;
        EXPECT_EQ(before[0]["labels"]["Text_DealNumber"].GetString(), shown);

        DriverRun second = runGame(gameArgs(store.path(), {"--start", "menu"}),
                                   "click Button_Solitaire\nwait 1.5\ndump\nclick Button_Menu\n"
                                   "click Button_Replay\nwait 5\ndump\n");
        ASSERT_EQ(second.status, 0) << second.err;
        std::vector<Document> after = dumps(second);
        ASSERT_EQ(after.size(), 2u);
        expectSameGame(before[1], after[0]);
        for (const Document& d : after) {
            ASSERT_TRUE(d["dealNumber"].IsInt64());
            EXPECT_EQ(d["dealNumber"].GetInt64(), number);
            ASSERT_TRUE(d["labels"].HasMember("Text_DealNumber"));
            EXPECT_EQ(d["labels"]["Text_DealNumber"].GetString(), shown);
        }
        // The replay is the deal itself, dealt anew.
        EXPECT_EQ(after[1]["moves"].GetInt(), 0);
        EXPECT_EQ(text(after[1]["piles"]), text(before[0]["piles"]));
    }
}

TEST(DriverResume, TheStatisticsCountAGameGivenUpAsLostInItsOwnMode) {
    testing_support::TempDir store;
    // A game with moves, left by a new deal of the same kind: one played, no streak.
    DriverRun first = runGame(gameArgs(store.path(), {"--start", "klondike", "--draw", "3"}),
                              "wait 5\n" + repeat(kKlondikeStock, 2) +
                                  "click Button_Menu\nclick Button_NewGame\nwait 7\ndump\n");
    ASSERT_EQ(first.status, 0) << first.err;
    std::vector<Document> d = dumps(first);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_STREQ(d[0]["stats"]["mode"].GetString(), "klondike-draw3-standard");
    EXPECT_EQ(d[0]["stats"]["played"].GetInt(), 1);
    EXPECT_EQ(d[0]["stats"]["won"].GetInt(), 0);
    EXPECT_EQ(d[0]["moves"].GetInt(), 0);
    // The new deal has no move yet: nothing is kept for it, nothing more counted.
    EXPECT_FALSE(std::filesystem::exists(store.file("klondike-game.json")));
}

TEST(DriverResume, TheChoicesOfTheSettingsDialogAreThereAtTheNextStart) {
    testing_support::TempDir store;
    DriverRun first = runGame(gameArgs(store.path(), {"--start", "klondike"}),
                              "wait 5\nclick Button_Setting\nclick CheckBox_3Draw\n"
                              "click CheckBox_Vegas\nkey back\n");
    ASSERT_EQ(first.status, 0) << first.err;
    DriverRun second = runGame(gameArgs(store.path(), {"--start", "menu"}), "dump\n");
    std::vector<Document> d = dumps(second);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["dropCount"].GetInt(), 3);
    EXPECT_EQ(d[0]["scoringType"].GetInt(), 2);
    EXPECT_EQ(d[0]["gameType"].GetInt(), 0);
}

TEST(DriverResume, AKillAtAnyMomentNeverLeavesAKeptGameThatDoesNotPlay) {
    // A dump after each step, so that each run is killed at another point of the play:
    // during a move, a rest, a write of the kept game or of the statistics.
    std::string play = "wait 5\n";
    for (int i = 0; i < 10; ++i) {
        play += "tap 780 1010\ndump\nwait 0.2\ntap 650 1010\ndump\nwait 0.3\n";
        if (i % 3 == 2) play += "click Button_Undo\ndump\nwait 0.4\n";
    }
    for (std::size_t lines = 1; lines <= 22; lines += 3) {
        SCOPED_TRACE("killed after " + std::to_string(lines) + " lines");
        testing_support::TempDir store;
        DriverRun killed = runGameKilledAfter(
            gameArgs(store.path(), {"--start", "klondike", "--draw", "3", "--seed", "5"}), play,
            lines);
        EXPECT_EQ(killed.status, 128 + SIGKILL);
        DriverRun next = runGame(gameArgs(store.path(), {"--start", "menu"}),
                                 "click Button_Solitaire\nwait 6\ndump\n");
        ASSERT_EQ(next.status, 0) << next.err;
        std::vector<Document> d = dumps(next);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_STREQ(d[0]["scene"].GetString(), "Klondike");
        std::set<std::pair<int, int>> cards;
        for (const Value& pile : d[0]["piles"].GetArray())
            for (const Value& card : pile.GetArray())
                cards.insert({card["suit"].GetInt(), card["value"].GetInt()});
        EXPECT_EQ(cards.size(), 52u);
        // The kept game was whole: nothing had to be set aside.
        for (const auto& entry : std::filesystem::directory_iterator(store.path()))
            EXPECT_EQ(entry.path().string().find("damaged"), std::string::npos) << entry.path();
    }
}

TEST(DriverResume, ClickReachesTheStatisticsAndQuitEndsTheRunWithTheGameKept) {
    testing_support::TempDir store;
    // One game played in the default mode, then the statistics from the main menu: Reset asks
    // first, Cancel keeps the figures, Reset clears them; Quit ends the run at once.
    DriverRun run = runGame(
        gameArgs(store.path(), {"--start", "klondike"}),
        "wait 5\n" + kKlondikeStock + kKlondikeStock +
            "click Button_Menu\nclick Button_MainMenu\nwait 2\nclick Button_Rank\ndump\n"
            "click Button_Reset\nclick Button_ResetNo\ndump\nclick Button_Reset\n"
            "click Button_ResetYes\ndump\nclick Button_Cancel\nkey back\ndump\nclick Button_Quit\n"
            "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<Document> d = dumps(run);
    ASSERT_EQ(d.size(), 4u) << "the run went on after Quit";
    EXPECT_EQ(text(d[0]["dialogs"]), "[\"statslayer\"]");
    EXPECT_EQ(d[0]["stats"]["played"].GetInt(), 1);
    EXPECT_STREQ(
        d[0]["labels"]["statslayer/StatsLayer/klondike-draw1-standard/Text_Played"].GetString(),
        "1");
    EXPECT_EQ(d[1]["stats"]["played"].GetInt(), 1);
    EXPECT_EQ(d[2]["stats"]["played"].GetInt(), 0);
    EXPECT_EQ(text(d[3]["dialogs"]), "[\"dialogquit\"]");
    // The statistics went, the game in progress stays for the next start.
    EXPECT_GT(undoSteps(store.file("klondike-game.json")), 0);
}
