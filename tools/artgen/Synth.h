#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Sound building blocks. Every sound is a buffer of float samples at 44.1 kHz in [-1, 1].
class Synth {
  public:
    static constexpr int kRate = 44100;
    using Buffer = std::vector<float>;

    // A second-order filter (the usual cookbook biquads).
    class Biquad {
      public:
        static Biquad lowPass(double freq, double q = 0.707);
        static Biquad highPass(double freq, double q = 0.707);
        static Biquad bandPass(double freq, double q);
        float process(float x);
        void reset() { x1_ = x2_ = y1_ = y2_ = 0; }
        // Takes the other filter's tuning but keeps this one's state, for sweeps.
        void retune(const Biquad& other);

      private:
        double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
        double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
    };

    static size_t samples(double seconds);
    // Adds `source` into `target` at `offset` samples, scaled by `gain` (grows the target).
    static void mixInto(Buffer& target, const Buffer& source, size_t offset, double gain = 1.0);
    // Short fades at both ends so no sound starts or stops with a click.
    static void fadeEdges(Buffer& b, double inSeconds, double outSeconds);
    // Scales to the target loudness (RMS over the part louder than -40 dB of the peak) but
    // never above `peak`.
    static void normalise(Buffer& b, double targetRms, double peak);
    static double peakOf(const Buffer& b);
    static double rmsOf(const Buffer& b);
};
