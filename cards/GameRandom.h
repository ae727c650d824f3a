#pragma once

// The game's one random generator: the process-wide POSIX 48-bit generator (srand48 /
// lrand48). Shuffled deals seed it from the clock; the driver's --seed replaces that seed so
// that a run can be repeated.
//
// With an override set, the clock is never used. The first seed() after setSeedOverride
// starts the generator at the override, whatever was drawn before it (menus, splash); later
// seed() calls do not reseed, so the deals of one run follow each other in the generator's
// sequence and differ from each other, while the whole run repeats with the same --seed.
class GameRandom {
  public:
    // Called before a shuffled deal.
    static void seed();
    // Seeds the generator at once and makes the next seed() start it there again.
    static void setSeedOverride(long seed);
    // Back to clock seeding (tests).
    static void clearSeedOverride();
    static bool hasSeedOverride();
    // The next number of the generator: 0 to 2^31 - 1.
    static long next();

  private:
    static bool overridden;
    static bool overridePending;
    static long overrideSeed;
};
