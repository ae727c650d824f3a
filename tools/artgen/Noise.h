#pragma once

#include <cstdint>
#include <vector>

// Tileable value noise on a lattice, summed over octaves. Used for felt, wood and the
// paper of the card faces: the textures must look organic but come out the same every run.
class Noise {
  public:
    // period: lattice cells across the tile of the first octave.
    Noise(uint64_t seed, int period);

    // Smooth noise in [0, 1] at (u, v), both in tile units (the tile repeats every 1.0).
    double at(double u, double v) const;
    // Fractal sum of `octaves` octaves, each at twice the frequency and `gain` the weight.
    double fbm(double u, double v, int octaves, double gain = 0.5) const;

  private:
    double lattice(int x, int y, int period, int octave) const;

    int period_;
    std::vector<double> values_;
    static constexpr int kTable = 1024;
};
