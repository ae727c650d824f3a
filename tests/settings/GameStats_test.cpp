/*
 * Checks the statistics kept for each game mode by replaying short lists of events and comparing
 * the resulting figures. Each table row names its events, the mode to look at and the expected
 * numbers; the test feeds the events to GameStats, reopens the store and reads the figures back.
 * Further tests cover how a mode gets its name and that a reset leaves scores, skins and kept
 * choices alone.
 */
#include "settings/GameStats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/SettingsTestEnv.h"

namespace {

// One thing that happens to a game of a mode.
struct Event {
    // Seconds, moves and score matter only for Won; the helpers below leave them at 0 for the
    // other kinds.
    enum Kind { Played, Won, Lost } kind;
    const char* mode = "klondike-draw1-standard";
    double seconds = 0;
    int moves = 0;
    int score = 0;
};

Event played(const char* mode = "klondike-draw1-standard") {
    return {Event::Played, mode};
}
Event won(double seconds, int moves, int score, const char* mode = "klondike-draw1-standard") {
    return {Event::Won, mode, seconds, moves, score};
}
Event lost(const char* mode = "klondike-draw1-standard") {
    return {Event::Lost, mode};
}

// The mode is the one whose figures are read back, which may differ from the modes in the events.
// That is how rows show that modes do not affect each other.
struct StatsCase {
    const char* label;
    std::vector<Event> events;
    const char* mode;
    GameStats::Figures expected;
    int winRate;
};

const StatsCase kCases[] = {
    {"nothing played", {}, "klondike-draw1-standard", {0, 0, 0, 0, 0, 0, {}}, 0},
    {"played and not finished", {played()}, "klondike-draw1-standard", {1, 0, 0, 0, 0, 0, {}}, 0},
    {"one win",
     {played(), won(95.5, 120, 4000)},
     "klondike-draw1-standard",
     {1, 1, 1, 1, 95500, 120, 4000},
     100},
    {"a loss ends the streak, the longest stays",
     {played(), won(300, 150, 100), played(), won(200, 140, 300), played(), lost()},
     "klondike-draw1-standard",
     {3, 2, 0, 2, 200000, 140, 300},
     67},
    {"best time, fewest moves and best score each keep their best",
     {played(), won(100, 200, 50), played(), won(250, 90, 20)},
     "klondike-draw1-standard",
     {2, 2, 2, 2, 100000, 90, 50},
     100},
    {"a negative Vegas score is a best score",
     {played("klondike-draw3-vegas"), won(60, 80, -12, "klondike-draw3-vegas")},
     "klondike-draw3-vegas",
     {1, 1, 1, 1, 60000, 80, -12},
     100},
    {"no scoring keeps no best score",
     {played("klondike-draw1-none"), won(60, 80, 0, "klondike-draw1-none")},
     "klondike-draw1-none",
     {1, 1, 1, 1, 60000, 80, {}},
     100},
    {"other modes are apart",
     {played("spider-4suits"), won(500, 300, 900, "spider-4suits"), played("daily"), lost("daily")},
     "klondike-draw1-standard",
     {0, 0, 0, 0, 0, 0, {}},
     0},
    {"a loss elsewhere leaves this streak",
     {played("spider-1suit"), won(500, 300, 900, "spider-1suit"), played("spider-2suits"),
      lost("spider-2suits")},
     "spider-1suit",
     {1, 1, 1, 1, 500000, 300, 900},
     100},
};

}  // namespace

TEST_F(SettingsTest, StatisticsFollowWhatHappenedToTheGamesOfTheirMode) {
    for (const StatsCase& c : kCases) {
        SCOPED_TRACE(c.label);
        // All rows share one store within this test, so each must start from cleared figures.
        GameStats::reset();
        for (const Event& e : c.events) {
            switch (e.kind) {
                case Event::Played:
                    GameStats::recordPlayed(e.mode);
                    break;
                case Event::Won:
                    GameStats::recordWin(e.mode, e.seconds, e.moves, e.score);
                    break;
                case Event::Lost:
                    GameStats::recordLoss(e.mode);
                    break;
            }
        }
        // Read back as a fresh start would: every change reached the file.
        storeOnDisk();
        const GameStats::Figures f = GameStats::get(c.mode);
        EXPECT_EQ(f.played, c.expected.played);
        EXPECT_EQ(f.won, c.expected.won);
        EXPECT_EQ(f.streak, c.expected.streak);
        EXPECT_EQ(f.longestStreak, c.expected.longestStreak);
        EXPECT_EQ(f.bestTimeMs, c.expected.bestTimeMs);
        EXPECT_EQ(f.fewestMoves, c.expected.fewestMoves);
        EXPECT_EQ(f.bestScore, c.expected.bestScore);
        EXPECT_EQ(f.winRate(), c.winRate);
    }
}

TEST_F(SettingsTest, ModesAreNamedByGameDrawScoringAndSuits) {
    // The first flag selects Spider, the second the daily game; then come draw count, scoring
    // number and suits. Arguments that don't matter to a mode are ignored: Spider's name has no
    // draw or scoring, and the daily game has only its one name.
    EXPECT_EQ(GameStats::modeKey(false, false, 3, 2, 4), "klondike-draw3-vegas");
    EXPECT_EQ(GameStats::modeKey(false, true, 3, 2, 4), "daily");
    EXPECT_EQ(GameStats::modeKey(true, false, 3, 0, 2), "spider-2suits");
    // Two draw counts with three scorings make six, three suit counts for Spider make nine, and
    // the daily game makes ten.
    EXPECT_EQ(GameStats::modes().size(), 10u);
}

TEST_F(SettingsTest, ResetClearsTheStatisticsOnly) {
    data()->setBestScoreSolitaire(700);
    data()->setSkinBackground(5);
    // No date is selected, so this marks the zero day. The restart below selects no date either,
    // so the same mark is read back.
    data()->setStatusDaySelect();
    data()->setDropCount(3);
    data()->keepChoices();
    for (const std::string& mode : GameStats::modes()) {
        GameStats::recordPlayed(mode);
        // Gives each mode a non-zero count, streak and best score, so the zeros after the reset
        // can't come from a mode that was never filled.
        GameStats::recordWin(mode, 10, 10, 10);
    }
    GameStats::reset();
    GameData* after = restart();
    for (const std::string& mode : GameStats::modes()) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(GameStats::get(mode).played, 0);
        EXPECT_EQ(GameStats::get(mode).longestStreak, 0);
        EXPECT_FALSE(GameStats::get(mode).bestScore);
    }
    EXPECT_EQ(after->getBestScoreSolitaire(), 700);
    EXPECT_EQ(after->getSkinBackground(), 5);
    EXPECT_TRUE(after->getStatusDaySelect());
    EXPECT_EQ(after->getDropCount(), 3);
}
