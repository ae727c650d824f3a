#pragma once

#include <cstdint>
#include <string>

namespace solver {

// Fills a pool of winnable deal numbers for one draw count: numbers drawn from a seeded
// generator in a fixed order, each kept when the solver wins its deal within the state
// budget. The budget counts states, so the same settings give the same file anywhere.
class PoolGenerator {
  public:
    struct Settings {
        std::string file;
        int drawCount = 1;
        int count = 1000;
        uint64_t seed = 20261225;
        uint64_t maxStates = 1'000'000;
        int threads = 0;  // 0: every core
    };

    explicit PoolGenerator(Settings settings) : settings_(std::move(settings)) {}
    // Writes one number a line; false on a write error.
    bool run() const;

  private:
    Settings settings_;
};

}  // namespace solver
