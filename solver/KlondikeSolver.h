#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "KlondikeDeal.h"
#include "KlondikeMove.h"
#include "KlondikePosition.h"

namespace solver {

enum class Verdict { Won, Lost, Unknown };

const char* verdictName(Verdict verdict);

struct SolverOptions {
    int drawCount = 1;  // 1 or 3
    // Budgets; 0 means none. The search stops with Unknown when one is spent. Seconds
    // are CPU seconds of the solving thread.
    uint64_t maxStates = 0;
    double maxSeconds = 0;
    // Remember searched states (canonical, so mirrored tables count once). Without it the
    // search only refuses to walk in a circle on its own path.
    bool transpositions = true;
    // Leave out moves that provably never help (see KlondikeSolver.cpp). Off gives the
    // plain search, which must reach the same verdicts, only slower.
    bool dominance = true;
    // Search the most promising state first instead of depth first. Depth first with
    // the move ordering decides as many deals and needs only the table, so it is the
    // default; best first keeps every waiting state and so needs several times the memory.
    bool bestFirst = false;
    // Before the depth-first search, a best-first probe of this many states: it wins
    // some deals on which depth first stalls in a hopeless corner. 0: no probe.
    uint64_t probeStates = 20'000;
    // Send a card up at once when the other colour's foundations are at most two below
    // it and its twin's at most three (else one and two). Both are provably safe.
    bool looseSafety = true;
    // Memory of one search (table, stack, waiting states); 0 means no cap. Running out
    // gives Unknown, like any other budget.
    uint64_t maxBytes = 0;
    // Keep 64 bits of each state's fingerprint instead of 128, so the same memory holds
    // twice the states, and let the table's last growth take what the cap leaves instead
    // of stopping at the power of two below it (see TranspositionTable.h).
    bool compactTable = true;
    // Make all of a state's children when it is expanded and fetch their table slots
    // ahead (same states, same order, less waiting for memory).
    bool lookahead = true;
    // With pruning: a card that fits its foundation, lies on a face-up card and is wanted
    // on the table by no card goes up at once (see KlondikeSolver.cpp).
    bool runTopsUp = true;
    // With pruning: every card that fits its foundation and lies on a face-up card goes
    // up, and moves bring foundation cards back down only as steps of a move that lands a
    // card on one of them (see KlondikeSolver.cpp).
    bool parkTops = true;
    // With pruning: stop at a table on which some card can provably never reach its
    // foundation, whatever is played (see KlondikeSolver.cpp).
    bool deadEnds = true;
    // Set from another thread to give up early (the verdict is then Unknown).
    const std::atomic<bool>* cancel = nullptr;
};

struct SolverResult {
    Verdict verdict = Verdict::Unknown;
    std::vector<KlondikeMove> line;  // the winning line when won
    uint64_t states = 0;             // states expanded
    double seconds = 0;              // CPU seconds of the solving thread
    uint64_t tableBytes = 0;         // memory of the transposition table at the end
    uint64_t peakBytes = 0;          // the most memory the search held at once
};

// Decides a fully known Klondike table under the game's rules: won with a line of moves,
// lost after a complete search, or unknown when the budget ran out first.
class KlondikeSolver {
  public:
    explicit KlondikeSolver(SolverOptions options) : options_(options) {}

    SolverResult solve(const KlondikeDeal& deal) const;
    SolverResult solve(const KlondikePosition& position) const;

  private:
    SolverOptions options_;
};

}  // namespace solver
