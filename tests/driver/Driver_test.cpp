/*
 * Starts the game as a separate process through runGame, feeds it a script, and judges it by its
 * exit status, its error text and the JSON lines that dump prints. The fixture supplies a store
 * folder and the common command line; tests add options and a script to that. Bad scripts and odd
 * files go down the same path as parameterised cases. Where JSON is read, the exit status is
 * asserted first, since a failed run may have printed nothing to parse. One test also forks a
 * process of its own to hold the store's lock while the game tries to start.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "DriverProcess.h"
#include "engine/storage/StoreLock.h"
#include "support/OddFiles.h"
#include "support/TempDir.h"

namespace {

// An ASSERT macro needs a void function, so a parse error is only recorded here, with the line
// that caused it, and the caller goes on with the document it gets.
rapidjson::Document parse(const std::string& line) {
    rapidjson::Document doc;
    doc.Parse(line.c_str());
    EXPECT_FALSE(doc.HasParseError()) << line;
    return doc;
}

// Copies the strings out, so the result may outlive a document that is only a temporary, as in
// `strings(parse(line)["host"])`. The value must be an array of strings; RapidJSON asserts on
// anything else.
std::vector<std::string> strings(const rapidjson::Value& array) {
    std::vector<std::string> out;
    for (const auto& v : array.GetArray()) out.push_back(v.GetString());
    return out;
}

class DriverTest : public ::testing::Test {
  protected:
    // One folder for the whole of a test, so several runs within it meet on the same store.
    testing_support::TempDir store;
    // The extra options go after the common ones, so a test can name one a second time, as the
    // odd-file test does with --script.
    std::vector<std::string> args(std::vector<std::string> extra = {}) {
        std::vector<std::string> a = {"--headless",
                                      "--script",
                                      "-",
                                      "--store",
                                      store.path(),
                                      "--res",
                                      std::string(SOLITAIRE_SOURCE_DIR) + "/res"};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
};

TEST_F(DriverTest, SplashAsksForTheStartAdvertOnceThenFadesToTheMenu) {
    // The waits add up: the four dumps fall at 1, 7.05, 7.8 and 8.6 seconds of game time.
    DriverRun run =
        runGame(args(), "wait 1\ndump\nwait 6.05\ndump\nwait 0.75\ndump\nwait 0.8\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    auto lines = run.lines();
    ASSERT_EQ(lines.size(), 4u) << run.out << run.err;

    auto atOne = parse(lines[0]);
    EXPECT_STREQ(atOne["scene"].GetString(), "SplashScreen");
    EXPECT_NEAR(atOne["t"].GetDouble(), 1.0, 1e-3);
    EXPECT_TRUE(strings(atOne["host"]).empty());

    auto atSeven = parse(lines[1]);
    auto host = strings(atSeven["host"]);
    // Counts one call instead of comparing the whole list, so other host calls by this time do not
    // matter, but a second advert does.
    EXPECT_EQ(std::count(host.begin(), host.end(), "showFULL"), 1) << atSeven["host"].Size();
    EXPECT_STREQ(atSeven["scene"].GetString(), "transition");

    // The fade is still on 0.75 s after the dump before, and over 0.8 s later.
    EXPECT_STREQ(parse(lines[2])["scene"].GetString(), "transition");
    auto after = parse(lines[3]);
    EXPECT_STREQ(after["scene"].GetString(), "MainMenuScene");
}

// The desktop run's host is the stand-in the program installs at start: every call the
// game makes shows in `host`, once, in order.
TEST_F(DriverTest, HostKeyListsTheCallsSinceTheLastDump) {
    // Each dump starts the list afresh: the first has what opening the menu called, the second
    // what the click led to, and the third, with no wait before it, has nothing.
    DriverRun run =
        runGame(args({"--start", "menu"}), "dump\nclick Button_Solitaire\nwait 3\ndump\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    auto lines = run.lines();
    ASSERT_EQ(lines.size(), 3u) << run.out << run.err;
    EXPECT_EQ(strings(parse(lines[0])["host"]), (std::vector<std::string>{"hideAd"}));
    EXPECT_EQ(strings(parse(lines[1])["host"]),
              (std::vector<std::string>{"sendScreen:Solitaire", "showAd"}));
    EXPECT_TRUE(strings(parse(lines[2])["host"]).empty());
}

TEST_F(DriverTest, DumpCarriesTheSettingsKeys) {
    DriverRun run = runGame(args({"--draw", "3", "--scoring", "vegas", "--suits", "2"}), "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // With no output at all, at(0) throws and the test fails, where plain indexing would read past
    // the end.
    auto doc = parse(run.lines().at(0));
    for (const char* key : {"t", "scene", "paused", "gameType", "dropCount", "scoringType", "suits",
                            "dialogs", "labels", "sounds", "host", "best"})
        EXPECT_TRUE(doc.HasMember(key)) << key;
    EXPECT_EQ(doc["dropCount"].GetInt(), 3);
    // The dump gives scoring as a number: vegas on the command line comes back as 2.
    EXPECT_EQ(doc["scoringType"].GetInt(), 2);
    EXPECT_EQ(doc["suits"].GetInt(), 2);
    EXPECT_EQ(doc["gameType"].GetInt(), 0);
    EXPECT_FALSE(doc["paused"].GetBool());
}

// A script that must fail and a piece of the error it must give. Both point at string literals, so
// the cases can be copied freely.
struct BadScript {
    const char* script;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadScript. A failing case then shows its script instead of the struct's bytes.
void PrintTo(const BadScript& bad, std::ostream* out) {
    *out << bad.script;
}

// Joins the store and args() of DriverTest with one BadScript per run. The suite is instantiated
// twice below, so the prefixes have to differ.
class DriverErrors : public DriverTest, public ::testing::WithParamInterface<BadScript> {};

TEST_P(DriverErrors, StopWithTheLineNumberAndAFailingStatus) {
    DriverRun run = runGame(args(), GetParam().script);
    EXPECT_NE(run.status, 0);
    // The message is looked for as a part of the error text, so the words around it may change
    // without touching the cases.
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, DriverErrors,
    ::testing::Values(
        BadScript{"wait 1\njump 3\n", "script line 2"},
        BadScript{"click Button_Nowhere\n", "script line 1"},
        BadScript{"wait soon\n", "script line 1"}, BadScript{"tap 10\n", "script line 1"},
        // Times past their longest once ran for days, or
        // (1e18 frames and more) silently not at all.
        BadScript{"wait 1e9\n", "longest time of 3600 s"},
        BadScript{"wait 1e18\n", "longest time of 3600 s"},
        BadScript{"wait 1e39\n", "script line 1"}, BadScript{"wait -1\n", "script line 1"},
        BadScript{"drag 1 2 3 4 1e9\n", "longest time of 60 s"},
        // Trailing junk in a word is a bad argument.
        BadScript{"drag 1 2 3 4 2x\n", "'2x'"}, BadScript{"drag 1 2 3 4x\n", "script line 1"},
        BadScript{"drag 1 2 3 4 0.5 6\n", "script line 1"},
        BadScript{"tap 1 2x\n", "script line 1"}, BadScript{"dump now\n", "script line 1"},
        BadScript{"screenshot /dev/full\n", "script line 1"},
        BadScript{"wheel 1 2 3x\n", "script line 1"}, BadScript{"rclick 1e39 2\n", "script line 1"},
        BadScript{"key hyperdrive\n", "script line 1"},
        BadScript{"key ctrl+ctrl+z\n", "script line 1"}, BadScript{"rclick 10\n", "script line 1"},
        BadScript{"wheel 1 2\n", "script line 1"}));

// The screen's shape picks the layout; taps and the cards' places are in its design points.
TEST_F(DriverTest, SizePicksTheLayoutAndDumpTellsItsDesign) {
    // An empty size means that --size is not given, which checks the default layout.
    struct Case {
        std::vector<std::string> size;
        const char* layout;
        int width, height;
    };
    // In the landscape cases the design is 1080 high and its width follows the window's shape:
    // 1600 / 900 * 1080 = 1920, and 1440x1080 keeps 1440. The portrait window of 768x1024 has the
    // 3:4 shape of 960x1280.
    for (const Case& c :
         {Case{{}, "portrait", 960, 1280}, Case{{"--size", "768", "1024"}, "portrait", 960, 1280},
          Case{{"--size", "1920", "1080"}, "landscape", 1920, 1080},
          Case{{"--size", "1600", "900"}, "landscape", 1920, 1080},
          Case{{"--size", "1440", "1080"}, "landscape", 1440, 1080}}) {
        SCOPED_TRACE(c.width);
        std::vector<std::string> extra = c.size;
        for (const char* a : {"--start", "klondike", "--seed", "3"}) extra.push_back(a);
        // The seed fixes the deal, and four seconds let the cards land before their places are
        // read.
        DriverRun run = runGame(args(extra), "wait 4\ndump\n");
        ASSERT_EQ(run.status, 0) << run.err;
        auto state = parse(run.lines().at(0));
        EXPECT_STREQ(state["layout"].GetString(), c.layout);
        ASSERT_EQ(state["design"].Size(), 2u);
        EXPECT_EQ(state["design"][0].GetInt(), c.width);
        EXPECT_EQ(state["design"][1].GetInt(), c.height);
        // The stock's top card lies at the top right of the columns, inside the design.
        const auto& stock = state["piles"][12];
        // The size is unsigned, so on an empty pile `Size() - 1` below would wrap round to a huge
        // index.
        ASSERT_GT(stock.Size(), 0u);
        const auto& top = stock[stock.Size() - 1];
        EXPECT_GT(top["x"].GetDouble(), c.width / 2.0);
        EXPECT_LT(top["x"].GetDouble(), c.width);
        // y grows upwards, so the upper half is where y is greater than half the height.
        EXPECT_GT(top["y"].GetDouble(), c.height / 2.0);
        EXPECT_LT(top["y"].GetDouble(), c.height);
    }
}

TEST_F(DriverTest, CommentsAndBlankLinesAreSkipped) {
    // One line of each kind: a comment, an empty one, one of spaces, and a command ending in a
    // carriage return. The time of 0.5 shows that the wait was still read and the return not taken
    // as junk after its number.
    DriverRun run = runGame(args(), "# a note\n\n   \nwait 0.5\r\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NEAR(parse(run.lines().at(0))["t"].GetDouble(), 0.5, 1e-3);
}

TEST_F(DriverTest, BadOptionsAreRefusedWithUsage) {
    // Each entry breaks one rule: an unknown value, a missing or unusable number, a pair of
    // options that clash, or an unknown option. 2147483648 is one more than a 32-bit int holds, so
    // a parser that wrapped it would show here.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--draw", "2"},
                                         {"--scoring", "golf"},
                                         {"--start", "poker"},
                                         {"--seed", "x"},
                                         {"--size", "1920"},
                                         {"--size", "0", "1080"},
                                         {"--size", "wide", "1080"},
                                         {"--size", "1920", "99999"},
                                         {"--deal", "0"},
                                         {"--deal", "2147483648"},
                                         {"--deal", "5", "--start", "spider"},
                                         {"--frobnicate"}}) {
        DriverRun run = runGame(args(bad), "dump\n");
        // A wrong command line ends with 2; a refused file or a store in use ends with 1 in the
        // tests below.
        EXPECT_EQ(run.status, 2) << bad[0];
        EXPECT_NE(run.err.find("Usage"), std::string::npos);
    }
}

TEST_F(DriverTest, WithoutADisplayTheWindowedGameSaysSoAndFails) {
    // The command line is written out because args() would add --headless. The last list names the
    // variables through which SDL could pick or find a display.
    DriverRun run =
        runGame({"--store", store.path(), "--res", std::string(SOLITAIRE_SOURCE_DIR) + "/res"}, "",
                {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("no display found"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    // Nothing of what SDL tried on the way (libwayland's complaint) reaches the player.
    EXPECT_EQ(run.err.find("XDG_RUNTIME_DIR"), std::string::npos) << run.err;
}

TEST_F(DriverTest, ScreenshotWritesAPng) {
    std::string file = store.path() + "/shot.png";
    DriverRun run = runGame(args(), "wait 1.5\nscreenshot " + file + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(std::filesystem::exists(file));
    // Tells a real picture from an empty or cut-off file; it says nothing of what is drawn.
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

}  // namespace

TEST_F(DriverTest, ATouchByHandHoldsACardInTheMiddleOfADrag) {
    // Column 6's top card of a seeded deal, held 100 points below its place.
    DriverRun run = runGame(args({"--start", "klondike", "--seed", "7"}),
                            "wait 4\ndown 780 730\nmove 780 700\nmove 780 630\ndump\nup 780 630\n"
                            "wait 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    auto lines = run.lines();
    ASSERT_EQ(lines.size(), 2u);
    auto held = parse(lines[0]);
    const auto& column = held["piles"][6];
    // The finger took the card at 730 and went down to 630, and the card has to move by the same
    // 100 points. Index 6 is the last of the column's seven cards.
    EXPECT_DOUBLE_EQ(column[6]["y"].GetDouble(), 730 - 100);
    auto after = parse(lines[1]);
    EXPECT_DOUBLE_EQ(after["piles"][6][6]["y"].GetDouble(), 730) << "no target: it slides home";
}

INSTANTIATE_TEST_SUITE_P(Touches, DriverErrors,
                         ::testing::Values(BadScript{"up 10 10\n", "script line 1"},
                                           BadScript{"down 10 10\ndown 10 10\n", "script line 2"},
                                           BadScript{"down 10 10\ntap 5 5\n", "script line 2"},
                                           BadScript{"move 1\n", "script line 1"},
                                           // A script ending mid-gesture tested less than it
                                           // seemed to.
                                           BadScript{"wait 1\ndown 10 10\nmove 20 20\n",
                                                     "finger still down (no up after line 2)"}));

// What the program is pointed at on its command line must be a regular file; anything else
// is refused with a reason and a failing status, never an abort, a hang or a silent 0.
class DriverOddFiles : public DriverTest,
                       public ::testing::WithParamInterface<testing_support::OddFile> {};

TEST_P(DriverOddFiles, AsScriptOrSettingsFileAreRefusedClearly) {
    std::string odd = store.path() + "/odd";
    // The parameter's own make() puts the odd file in the store folder; without it the runs below
    // would test a missing path instead.
    ASSERT_TRUE(GetParam().make(odd));
    for (const char* option : {"--script", "--config"}) {
        SCOPED_TRACE(option);
        std::vector<std::string> a = args({option, odd});
        DriverRun run = runGame(a, "dump\n");
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
        // No output means that the dump was not run before the refusal.
        EXPECT_EQ(run.out, "");
    }
}

// Names each case after its kind of file. GoogleTest needs these names to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, DriverOddFiles, ::testing::ValuesIn(testing_support::oddFiles()),
                         [](const auto& param) { return std::string(param.param.name); });

// Two games on one store: the last writer would win and the other's records be lost.
TEST_F(DriverTest, ASecondGameOnTheSameStoreSaysSoAndExits) {
    // The pipe tells the parent when the child has the lock; without it the second game could
    // start first and win.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // Another game on the store: it takes the lock and keeps it until it is killed.
        ::close(ready[0]);
        std::string error;
        // The child sends its result as one byte, because a failed assertion in a forked process
        // would not reach the test's own report.
        char held = engine::StoreLock::acquire(store.path(), error) ? 1 : 0;
        // _exit skips the exit handlers and stream buffers copied from the parent, which would
        // otherwise run or be written twice.
        if (::write(ready[1], &held, 1) != 1) _exit(1);
        ::pause();
        _exit(0);
    }
    ::close(ready[1]);
    char held = 0;
    // Blocks until the child has answered. The parent has closed its own writing end, so a child
    // that dies early gives end of file, a result of 0, and not a hang.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(held, 1);
    DriverRun second = runGame(args(), "dump\n");
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("already running with the store folder"), std::string::npos)
        << second.err;
    EXPECT_EQ(second.out, "");

    // waitpid has returned, so the holder is gone. The same store must open again, even though the
    // holder was killed and had no chance to tidy up.
    DriverRun after = runGame(args(), "dump\n");
    EXPECT_EQ(after.status, 0) << "the lock goes with the process: " << after.err;
}
