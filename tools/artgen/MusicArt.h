#pragma once

#include <vector>

class Output;

// The background music: 64 seconds in F major at 75 beats a minute (pad, electric piano,
// bass and a flute-like tune), made on a circular timeline so that the end runs on into the
// start and the loop has no seam.
class MusicArt {
  public:
    static constexpr double kBpm = 75, kBars = 20;
    static double loopSeconds() { return kBars * 4 * 60 / kBpm; }

    static void write(Output& out);
    // Interleaved stereo samples of exactly one loop.
    static std::vector<float> render();

  private:
    struct Loop;
    static void pad(Loop& loop);
    static void keys(Loop& loop);
    static void bass(Loop& loop);
    static void tune(Loop& loop);
    static void reverb(Loop& loop);
};
