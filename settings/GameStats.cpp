/*
 * Keeps the figures solely in the store: each call builds its keys from the mode string, reads
 * what it needs and writes the result back. A game normally passes through recordPlayed() first
 * and then recordWin() or recordLoss(), all with the same mode key. reset() deletes the
 * combinations of modes() and kFigures, so a new mode or figure has to be added there too or it
 * survives a reset.
 */
#include "settings/GameStats.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/storage/UserDefault.h"

namespace {

// These must match the names spelled out in get() and the record methods.
constexpr const char* kFigures[] = {"played",     "won",         "streak",   "longeststreak",
                                    "besttimems", "fewestmoves", "bestscore"};

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

std::string key(const std::string& mode, const char* figure) {
    return "stats." + mode + "." + figure;
}

int figure(const std::string& mode, const char* name) {
    return store()->getIntegerForKey(key(mode, name), 0);
}

void setFigure(const std::string& mode, const char* name, int value) {
    store()->setIntegerForKey(key(mode, name), value);
}

// Nothing of a game is lost to a kill right after it ends.
void keep() {
    store()->flush();
}

}  // namespace

int GameStats::Figures::winRate() const {
    if (played <= 0) return 0;
    // 100.0 makes the division a floating one: 2 won of 3 gives 66.67 and rounds to 67.
    return static_cast<int>(std::lround(100.0 * won / played));
}

std::string GameStats::modeKey(bool spider, bool daily, int dropCount, int scoringType, int suits) {
    // Spider is tested first, so it wins over `daily`. Draw count and scoring matter only for
    // plain Klondike, the suits only for Spider.
    if (spider) return "spider-" + std::to_string(suits) + (suits == 1 ? "suit" : "suits");
    if (daily) return "daily";
    static const char* const scorings[] = {"none", "standard", "vegas"};
    // Keeps the index inside the array: 7 is taken as 2, "vegas".
    const int scoring = std::clamp(scoringType, 0, 2);
    return "klondike-draw" + std::to_string(dropCount) + "-" + scorings[scoring];
}

const std::vector<std::string>& GameStats::modes() {
    // Built once, at the first call: six Klondike modes, the daily challenge and three Spider
    // modes. Scoring 1, 2, 0 puts standard first and none last.
    static const std::vector<std::string> all = [] {
        std::vector<std::string> list;
        for (int draw : {1, 3})
            for (int scoring : {1, 2, 0}) list.push_back(modeKey(false, false, draw, scoring, 1));
        list.push_back(modeKey(false, true, 1, 1, 1));
        for (int suits : {1, 2, 4}) list.push_back(modeKey(true, false, 1, 1, suits));
        return list;
    }();
    return all;
}

bool GameStats::keepsScore(const std::string& mode) {
    // The length is tested first because size() - 5 would wrap around for a shorter string.
    return mode.size() < 5 || mode.compare(mode.size() - 5, 5, "-none") != 0;
}

GameStats::Figures GameStats::get(const std::string& mode) {
    Figures f;
    f.played = figure(mode, "played");
    f.won = figure(mode, "won");
    f.streak = figure(mode, "streak");
    f.longestStreak = figure(mode, "longeststreak");
    f.bestTimeMs = figure(mode, "besttimems");
    f.fewestMoves = figure(mode, "fewestmoves");
    // A score of 0 or less can be a real best, so the presence of the key decides, not the value.
    if (store()->hasKey(key(mode, "bestscore"))) f.bestScore = figure(mode, "bestscore");
    return f;
}

void GameStats::recordPlayed(const std::string& mode) {
    setFigure(mode, "played", figure(mode, "played") + 1);
    keep();
}

void GameStats::recordWin(const std::string& mode, double seconds, int moves, int score) {
    // Read once before the writes below, so that every comparison is made against the figures
    // before this win.
    Figures f = get(mode);
    // A win that was never seen to start (no move came to rest before it) is played too.
    setFigure(mode, "played", std::max(f.played, f.won + 1));
    setFigure(mode, "won", f.won + 1);
    setFigure(mode, "streak", f.streak + 1);
    setFigure(mode, "longeststreak", std::max(f.longestStreak, f.streak + 1));
    // At least 1, because 0 means that no game was won yet, and at most the largest int, so that
    // the cast below stays in range.
    const double ms = std::clamp(std::round(seconds * 1000.0), 1.0,
                                 static_cast<double>(std::numeric_limits<int>::max()));
    if (f.bestTimeMs == 0 || ms < f.bestTimeMs) setFigure(mode, "besttimems", static_cast<int>(ms));
    if (f.fewestMoves == 0 || moves < f.fewestMoves) setFigure(mode, "fewestmoves", moves);
    if (keepsScore(mode) && (!f.bestScore || score > *f.bestScore))
        setFigure(mode, "bestscore", score);
    keep();
}

void GameStats::recordLoss(const std::string& mode) {
    // The game itself was counted by recordPlayed(); the longest streak stays.
    setFigure(mode, "streak", 0);
    keep();
}

void GameStats::reset() {
    for (const std::string& mode : modes())
        for (const char* name : kFigures) store()->deleteValueForKey(key(mode, name));
    keep();
}
