#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "klondike/KlondikeAdvisor.h"
#include "solver/SolverWorker.h"

// "Winnable deals only": a fresh random deal is a deal number the solver has proved
// winnable under the draw count in use. The proof runs on the solver's thread while the
// screen before fades; when none came within a second of search, the deal comes from the
// shipped pool of proved deal numbers (winnable/draw1.txt, winnable/draw3.txt).
class WinnableDeal {
  public:
    static constexpr double kProofSeconds = 1.0;
    static constexpr int kCandidates = 64;

    // How hard a proof tries: up to `candidates` numbers from the game's generator, in turn,
    // within `seconds` of search on the solver's thread, or, in the advisor's inline mode
    // (repeatable runs), within `inlineStates` states each; nothing is tried on a budget
    // of 0. The game's is the default; tests give a smaller one to see the pool deal, which
    // a proof that always succeeds never shows.
    struct Budget {
        int candidates = kCandidates;
        double seconds = kProofSeconds;
        uint64_t inlineStates = KlondikeAdvisor::kInlineStates;
    };
    static void setBudget(const Budget& budget);

    // The setting, kept in the store (off by default).
    static bool isWanted();
    static void setWanted(bool wanted);
    // The shipped pool's numbers for the draw count (empty when the file cannot be read).
    static std::vector<long> pool(int drawCount);

    // Starts the proof: candidate numbers from the game's generator, tried in turn.
    void start(int drawCount);
    // The proved number, else (giving up the proof) one from the pool; 0 when there is
    // neither, and the deal is an ordinary random one.
    long take();

  private:
    int drawCount_ = 1;
    std::vector<long> candidates_;
    std::shared_ptr<std::atomic<long>> found_ = std::make_shared<std::atomic<long>>(0);
    solver::SolverWorker worker_;
};
