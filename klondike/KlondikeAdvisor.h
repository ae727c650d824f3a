#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "solver/KlondikeMove.h"
#include "solver/KlondikePosition.h"
#include "solver/KlondikeSolver.h"
#include "solver/SolverWorker.h"

class SolitaireKlondikeViewModel;

// The solver's view of a Klondike game as it is played: each table the game comes to rest
// on is searched on the solver's own thread, so the frame loop never waits for it, and the
// screen asks for the verdict of the table in front of the player and the next move of a
// winning line. When a table is proven lost, the tables before it in the undo history are
// searched, nearest first, for the fewest undos back to a winnable one.
class KlondikeAdvisor {
  public:
    static constexpr double kSecondsPerTable = 0.5;
    static constexpr uint64_t kMemoryCap = uint64_t{256} << 20;
    // The inline searches' budget: states, not seconds, so that a run repeats exactly.
    static constexpr uint64_t kInlineStates = 200'000;

    // How the play screen uses the solver. Background is the game's: searches run on
    // their own thread and the frame loop never waits. Inline searches in the frame loop
    // with a budget of states, so that the result is the same on every run (scenario and
    // randomised tests); Off leaves the hint to the table search alone.
    enum class Mode { Background, Inline, Off };
    static void setMode(Mode mode, uint64_t inlineStates = kInlineStates);
    static Mode mode();
    // Runs on the solver's thread before each background search (tests hold a search
    // there to show that nothing on the frame loop waits for it); none by default.
    using SearchHook = std::function<void(const std::atomic<bool>& cancel)>;
    static void setSearchHook(SearchHook hook);

    // Looks at the table at rest (call it each frame, not while cards move): a new table
    // cancels the search of the old one and starts its own; finished searches are taken in.
    void follow(SolitaireKlondikeViewModel& model);
    // Cancels any search (the table is left).
    void stop();

    // Of the table as last followed: true or false once proven, none while unknown.
    std::optional<bool> isWinnable() const;
    // The first move of the winning line from the present table, when one is known.
    std::optional<solver::KlondikeMove> nextMove() const;
    // When the present table is proven lost: the fewest undos to a table proven winnable,
    // once the search back has found one.
    std::optional<int> undosToWinnable() const;
    // The search of the present table or of one before it is still running.
    bool isSearching() const { return searching_ >= 0; }

    // The solver's table for the game's piles (columns, foundations, waste, stock).
    static solver::KlondikePosition positionOf(SolitaireKlondikeViewModel& model);

  private:
    struct Table {
        std::string key;
        solver::KlondikePosition position;
        solver::Verdict verdict = solver::Verdict::Unknown;
        bool searched = false;
        std::vector<solver::KlondikeMove> line;
    };
    static std::string keyOf(SolitaireKlondikeViewModel& model);
    void takeResult();
    void searchNext();
    int nextToSearch() const;

    int drawCount_ = 1;
    // The tables after each recorded move, the present one last: undo n goes back to
    // history_[size - 1 - n].
    std::vector<Table> history_;
    int searching_ = -1;  // index into history_
    uint64_t ticket_ = 0;
    solver::SolverWorker worker_;
};
