#pragma once

#include <cstdint>

namespace solver {

// xoshiro256** seeded through splitmix64: a small, fast generator whose sequence is the
// same on every platform, so a seed names one deal for good.
class Xoshiro256 {
  public:
    explicit Xoshiro256(uint64_t seed);

    uint64_t next();
    // Uniform in [0, bound), without modulo bias.
    uint64_t below(uint64_t bound);

    static uint64_t splitmix64(uint64_t& state);

  private:
    uint64_t s_[4];
};

}  // namespace solver
