/*
 * Filters, mixes and levels buffers of samples. A Biquad keeps its tuning apart from its running
 * state, so samples must pass through process in order and one filter serves one signal at a time.
 * Mixing does not limit the sum; normalise brings the level down or up afterwards, using the
 * measurements of rmsOf and peakOf.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

Synth::Biquad Synth::Biquad::lowPass(double freq, double q) {
    // Needs freq between 0 and kRate / 2 and q above 0; beyond that alpha turns negative and the
    // filter is unstable.
    double w = 2 * M_PI * freq / kRate, alpha = std::sin(w) / (2 * q), cw = std::cos(w);
    Biquad f;
    double a0 = 1 + alpha;
    f.b0_ = (1 - cw) / 2 / a0;
    f.b1_ = (1 - cw) / a0;
    f.b2_ = (1 - cw) / 2 / a0;
    f.a1_ = -2 * cw / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
}

Synth::Biquad Synth::Biquad::highPass(double freq, double q) {
    double w = 2 * M_PI * freq / kRate, alpha = std::sin(w) / (2 * q), cw = std::cos(w);
    Biquad f;
    double a0 = 1 + alpha;
    f.b0_ = (1 + cw) / 2 / a0;
    f.b1_ = -(1 + cw) / a0;
    f.b2_ = (1 + cw) / 2 / a0;
    f.a1_ = -2 * cw / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
}

Synth::Biquad Synth::Biquad::bandPass(double freq, double q) {
    double w = 2 * M_PI * freq / kRate, alpha = std::sin(w) / (2 * q), cw = std::cos(w);
    Biquad f;
    double a0 = 1 + alpha;
    // These weights give a gain of 1 at freq itself and 0 at both ends of the spectrum.
    f.b0_ = alpha / a0;
    f.b1_ = 0;
    f.b2_ = -alpha / a0;
    f.a1_ = -2 * cw / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
}

void Synth::Biquad::retune(const Biquad& o) {
    b0_ = o.b0_;
    b1_ = o.b1_;
    b2_ = o.b2_;
    a1_ = o.a1_;
    a2_ = o.a2_;
}

float Synth::Biquad::process(float x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value must move down before the newer one replaces it.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

size_t Synth::samples(double seconds) {
    return static_cast<size_t>(std::lround(std::max(0.0, seconds) * kRate));
}

void Synth::mixInto(Buffer& target, const Buffer& source, size_t offset, double gain) {
    // An offset past the end leaves silence between: 100 samples plus 50 at offset 120 make 170.
    if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0f);
    for (size_t i = 0; i < source.size(); ++i)
        target[offset + i] += static_cast<float>(source[i] * gain);
}

void Synth::fadeEdges(Buffer& b, double inSeconds, double outSeconds) {
    size_t in = std::min(b.size(), samples(inSeconds)),
           out = std::min(b.size(), samples(outSeconds));
    // The outermost sample becomes exactly 0, and a zero-length fade skips the loop and its
    // division. In a buffer shorter than both fades together, the middle is scaled twice.
    for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(static_cast<double>(i) / in);
    for (size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / out);
}

double Synth::peakOf(const Buffer& b) {
    double p = 0;
    for (float s : b) p = std::max(p, static_cast<double>(std::abs(s)));
    return p;
}

double Synth::rmsOf(const Buffer& b) {
    double peak = peakOf(b), floor = peak * 0.01, sum = 0;
    size_t n = 0;
    // Loudness of the sounding part only: a click with a long quiet tail is not quiet.
    const size_t window = 441;
    for (size_t start = 0; start < b.size(); start += window) {
        double local = 0;
        size_t end = std::min(b.size(), start + window);
        for (size_t i = start; i < end; ++i)
            local = std::max(local, static_cast<double>(std::abs(b[i])));
        // A 10 ms window counts whole or not at all, by its loudest sample against 1% of the peak.
        if (local < floor) continue;
        for (size_t i = start; i < end; ++i) sum += static_cast<double>(b[i]) * b[i];
        n += end - start;
    }
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

void Synth::normalise(Buffer& b, double targetRms, double peak) {
    double rms = rmsOf(b), p = peakOf(b);
    if (rms <= 0 || p <= 0) return;
    // The smaller gain wins: RMS 0.03 and peak 0.6 with limits 0.12 and 0.89 allow 4 and 1.48, so
    // 1.48 is used and the loudness stays below target.
    double gain = std::min(targetRms / rms, peak / p);
    for (float& s : b) s = static_cast<float>(s * gain);
}
