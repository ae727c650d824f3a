#include "Noise.h"

#include <cmath>

#include "Rng.h"

Noise::Noise(uint64_t seed, int period) : period_(period), values_(kTable * kTable) {
    Rng rng(seed);
    for (double& v : values_) v = rng.uniform();
}

double Noise::lattice(int x, int y, int period, int octave) const {
    // Wrap on the period so the tile repeats; each octave reads its own part of the table
    // so the octaves do not repeat each other.
    x = ((x % period) + period) % period + octave * 131;
    y = ((y % period) + period) % period + octave * 97;
    return values_[static_cast<size_t>((y % kTable) * kTable + (x % kTable))];
}

double Noise::at(double u, double v) const {
    return fbm(u, v, 1);
}

double Noise::fbm(double u, double v, int octaves, double gain) const {
    double sum = 0, weight = 1, total = 0;
    int period = period_;
    for (int o = 0; o < octaves; ++o) {
        double x = (u - std::floor(u)) * period, y = (v - std::floor(v)) * period;
        int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        double fx = x - x0, fy = y - y0;
        // Quintic fade keeps the lattice from showing as creases.
        double sx = fx * fx * fx * (fx * (fx * 6 - 15) + 10);
        double sy = fy * fy * fy * (fy * (fy * 6 - 15) + 10);
        double a = lattice(x0, y0, period, o), b = lattice(x0 + 1, y0, period, o);
        double c = lattice(x0, y0 + 1, period, o), d = lattice(x0 + 1, y0 + 1, period, o);
        double top = a + (b - a) * sx, bottom = c + (d - c) * sx;
        sum += weight * (top + (bottom - top) * sy);
        total += weight;
        weight *= gain;
        period *= 2;
    }
    return sum / total;
}
