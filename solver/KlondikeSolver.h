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
    // Set from another thread to give up early (the verdict is then Unknown).
    const std::atomic<bool>* cancel = nullptr;
};

struct SolverResult {
    Verdict verdict = Verdict::Unknown;
    std::vector<KlondikeMove> line;  // the winning line when won
    uint64_t states = 0;             // states expanded
    double seconds = 0;              // CPU seconds of the solving thread
    uint64_t tableBytes = 0;         // memory of the transposition table at the end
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
