#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "KlondikeDeal.h"
#include "KlondikeSolver.h"

namespace solver {

// Fills the winnable-deal folder: seeded random deals taken in seed order, each kept when
// the solver wins it under draw one and under draw three within the state budget. The
// budget counts states, not seconds, so the same seeds give the same files on any
// machine, and a stopped run resumed later continues exactly where it left off.
class DealGenerator {
  public:
    struct Settings {
        std::string folder = "res/winablegames";
        int firstNumber = -90;
        int lastNumber = 275;
        uint64_t baseSeed = 20260101;
        uint64_t maxStates = 20'000'000;  // per draw count
        int threads = 0;                  // 0: every core
    };

    explicit DealGenerator(Settings settings);

    // Runs until every number has its files; returns false on a write error.
    bool run();

  private:
    struct Candidate {
        uint64_t index = 0;
        KlondikeDeal deal;
        SolverResult draw1;
        SolverResult draw3;
        double seconds = 0;
    };
    struct Row {
        int number = 0;
        uint64_t seed = 0;
        uint64_t candidate = 0;
        size_t moves1 = 0;
        size_t moves3 = 0;
        uint64_t states1 = 0;
        uint64_t states3 = 0;
        double seconds = 0;
    };

    void loadManifest();
    bool writeManifest() const;
    bool writeDeal(int number, const Candidate& candidate);
    void work();
    Candidate evaluate(uint64_t index) const;
    void commitReady();
    void report(bool force);
    std::string dealPath(int number) const;
    std::string solutionPath(int number, int draw) const;
    uint64_t seedOf(uint64_t index) const { return settings_.baseSeed + index; }

    Settings settings_;
    std::map<int, Row> rows_;
    std::vector<int> missing_;  // numbers still to fill, ascending
    size_t nextMissing_ = 0;
    std::set<std::array<uint8_t, 52>> deals_;

    std::atomic<uint64_t> nextCandidate_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::map<uint64_t, Candidate> finished_;
    uint64_t nextToCommit_ = 0;
    bool writeFailed_ = false;

    // Progress.
    uint64_t tried_ = 0;
    uint64_t proven_ = 0;
    uint64_t lost1_ = 0, unknown1_ = 0, lost3_ = 0, unknown3_ = 0, duplicates_ = 0;
    double startTime_ = 0;
    double lastReport_ = 0;
};

}  // namespace solver
