#pragma once

#include <cstdint>
#include <random>

// The run's one random generator, for every deal that is not fixed in advance and for the
// win celebrations. It is seeded once per run, on first use, from the system's entropy
// source, so that every new game of a run is dealt afresh, however quickly it follows the
// last; the driver's --seed gives it a known seed instead, so that a whole run repeats.
class GameRandom {
  public:
    // The generator itself, for draws of other shapes.
    static std::mt19937_64& generator();
    // 0 to n - 1, every value equally likely; 0 when n is below 2.
    static int below(int n);
    // Starts the generator again from a known seed (the driver's --seed, tests).
    static void setSeed(long seed);
    // Starts it again from the entropy source, as a run without --seed does (tests).
    static void seedFromEntropy();
};
