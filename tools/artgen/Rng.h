#pragma once

#include <cstdint>

// A small seeded generator (SplitMix64). The generator must give the same numbers on every
// machine and library, which the standard distributions do not promise.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    // Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform in [-1, 1).
    double signedUnit() { return 2.0 * uniform() - 1.0; }

  private:
    uint64_t state_;
};
