#pragma once

#include <optional>
#include <string>
#include <vector>

// The player's statistics, per game and mode: Klondike by draw count and scoring, Spider by
// suit count, and the daily challenge. Kept in the store under keys of their own
// ("stats.<mode>.<figure>"), flushed at every change; the other records keep theirs.
//
// A game counts as played once its first move is made; a game given up counts as lost in
// its own mode, which ends the winning streak there.
class GameStats {
  public:
    struct Figures {
        int played = 0;
        int won = 0;
        int streak = 0;
        int longestStreak = 0;
        int bestTimeMs = 0;   // 0: no game won yet
        int fewestMoves = 0;  // 0: no game won yet
        std::optional<int> bestScore;
        // Won of played, in whole percent rounded to the nearest; 0 before any game.
        int winRate() const;
    };

    // "klondike-draw1-standard", "spider-2suits", "daily".
    static std::string modeKey(bool spider, bool daily, int dropCount, int scoringType, int suits);
    // Every mode, in the order the statistics dialog shows them.
    static const std::vector<std::string>& modes();
    // A mode that keeps no score ("...-none") has no best score.
    static bool keepsScore(const std::string& mode);

    static Figures get(const std::string& mode);
    static void recordPlayed(const std::string& mode);
    static void recordWin(const std::string& mode, double seconds, int moves, int score);
    static void recordLoss(const std::string& mode);
    // Clears every figure of every mode; best scores, skins and solved days stay.
    static void reset();
};
