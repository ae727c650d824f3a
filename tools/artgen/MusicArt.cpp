#include "MusicArt.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "AudioFile.h"
#include "Output.h"
#include "Rng.h"
#include "Synth.h"

namespace {

double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// The progression, one chord a bar: Fmaj7, Dm7, Bbmaj7, C with a suspended fourth.
const std::array<std::array<int, 4>, 4> kChords{{
    {53, 57, 60, 64},  // F A C E
    {50, 53, 57, 60},  // D F A C
    {46, 50, 53, 57},  // Bb D F A
    {48, 53, 55, 60},  // C F G C (resolving to E in its second half)
}};
const std::array<int, 4> kRoots{41, 38, 34, 36};

struct Note {
    double beat, length;
    int pitch;
};

// Eight bars of tune, beats counted from the first of them.
const Note kTune[] = {
    {0, 1, 69},    {1, 1, 72},      {2, 2, 76},                // A C E
    {4, 1.5, 74},  {5.5, 0.5, 72},  {6, 2, 69},                // D C A
    {8, 1, 70},    {9, 1, 74},      {10, 1, 77}, {11, 1, 76},  // Bb D F E
    {12, 2, 76},   {14, 1, 74},     {15, 1, 72},               // E D C
    {16, 1, 72},   {17, 1, 69},     {18, 1, 72}, {19, 1, 77},  // C A C F
    {20, 1.5, 76}, {21.5, 0.5, 74}, {22, 1, 72}, {23, 1, 69},  // E D C A
    {24, 2, 74},   {26, 1, 72},     {27, 1, 70},               // D C Bb
    {28, 3, 67},                                               // G
};

}  // namespace

struct MusicArt::Loop {
    size_t frames;
    std::vector<float> left, right;
    double beatSeconds = 60.0 / kBpm;

    explicit Loop(size_t n) : frames(n), left(n, 0.0f), right(n, 0.0f) {}
    // Adds a sample at time t (seconds from the loop start), wrapping round the loop.
    void add(double t, size_t i, float v, double pan) {
        size_t at = (static_cast<size_t>(std::lround(t * Synth::kRate)) + i) % frames;
        left[at] += static_cast<float>(v * std::sqrt(1 - pan));
        right[at] += static_cast<float>(v * std::sqrt(pan));
    }
};

void MusicArt::pad(Loop& loop) {
    // Warm chords: pairs of slightly detuned soft tones, slow to swell and to fade.
    const double bar = loop.beatSeconds * 4;
    for (int b = 0; b < static_cast<int>(kBars); ++b) {
        const auto& chord = kChords[static_cast<size_t>(b % 4)];
        for (size_t v = 0; v < chord.size(); ++v) {
            int pitch = chord[v];
            bool sus = (b % 4 == 3);
            double start = b * bar, length = bar + 1.6;
            for (int half = 0; half < (sus && v == 1 ? 2 : 1); ++half) {
                int p = sus && v == 1 && half == 1 ? 52 : pitch;  // F resolves to E
                double s0 = sus && v == 1 ? start + half * bar / 2 : start;
                double len = sus && v == 1 ? bar / 2 + 1.6 : length;
                double f = midiHz(p + 12);
                size_t n = Synth::samples(len);
                for (size_t i = 0; i < n; ++i) {
                    double t = static_cast<double>(i) / Synth::kRate;
                    double env = std::min(1.0, t / 0.9) * std::min(1.0, (len - t) / 1.6);
                    env = env * env * (3 - 2 * env);
                    double x = std::sin(2 * M_PI * f * 1.002 * t) +
                               std::sin(2 * M_PI * f * 0.998 * t) +
                               0.25 * std::sin(2 * M_PI * f * 2 * t);
                    loop.add(s0, i, static_cast<float>(0.035 * env * x), 0.3 + 0.13 * v);
                }
            }
        }
    }
}

void MusicArt::keys(Loop& loop) {
    // A gentle electric piano plays the chord up and down in eighths.
    Rng rng(71);
    const double eighth = loop.beatSeconds / 2;
    const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int b = 0; b < static_cast<int>(kBars); ++b) {
        const auto& chord = kChords[static_cast<size_t>(b % 4)];
        for (int k = 0; k < 8; ++k) {
            int pitch = chord[static_cast<size_t>(pattern[k])] + 12;
            if (b % 4 == 3 && k >= 4 && pitch == 65) pitch = 64;
            double start = (b * 8 + k) * eighth + rng.range(0, 0.012);
            double vel = (k % 2 == 0 ? 0.9 : 0.65) * rng.range(0.85, 1.0);
            double f = midiHz(pitch);
            size_t n = Synth::samples(1.6);
            for (size_t i = 0; i < n; ++i) {
                double t = static_cast<double>(i) / Synth::kRate;
                double index = 1.2 * std::exp(-t / 0.25);
                double x = std::sin(2 * M_PI * f * t + index * std::sin(2 * M_PI * f * t));
                double env = (1 - std::exp(-t / 0.003)) * std::exp(-t / 0.55);
                loop.add(start, i, static_cast<float>(0.05 * vel * env * x), 0.62 - 0.04 * (k % 3));
            }
        }
    }
}

void MusicArt::bass(Loop& loop) {
    const double bar = loop.beatSeconds * 4;
    for (int b = 0; b < static_cast<int>(kBars); ++b) {
        for (int h = 0; h < 2; ++h) {
            int pitch = kRoots[static_cast<size_t>(b % 4)] + (h == 1 && b % 2 == 1 ? 7 : 0);
            double f = midiHz(pitch), len = bar / 2 + 0.3;
            size_t n = Synth::samples(len);
            Synth::Biquad lp = Synth::Biquad::lowPass(400);
            for (size_t i = 0; i < n; ++i) {
                double t = static_cast<double>(i) / Synth::kRate;
                double env =
                    (1 - std::exp(-t / 0.01)) * std::exp(-t / 1.4) * std::min(1.0, (len - t) / 0.3);
                double x = std::sin(2 * M_PI * f * t) + 0.3 * std::sin(4 * M_PI * f * t);
                float v = lp.process(static_cast<float>(x));
                loop.add(b * bar + h * bar / 2, i, static_cast<float>(0.11 * env * v), 0.5);
            }
        }
    }
}

void MusicArt::tune(Loop& loop) {
    // The tune enters after four bars and plays its eight bars twice, the second time with
    // the same notes an octave higher and softer.
    for (int pass = 0; pass < 2; ++pass) {
        double offsetBeats = 16 + pass * 32;
        for (const Note& note : kTune) {
            double f = midiHz(note.pitch + (pass == 1 ? 12 : 0));
            double start = (offsetBeats + note.beat) * loop.beatSeconds;
            double len = note.length * loop.beatSeconds + 0.25;
            double level = pass == 0 ? 0.07 : 0.045;
            size_t n = Synth::samples(len);
            for (size_t i = 0; i < n; ++i) {
                double t = static_cast<double>(i) / Synth::kRate;
                double env = std::min(1.0, t / 0.06) * std::min(1.0, (len - t) / 0.25);
                double vib = 0.003 * std::sin(2 * M_PI * 5 * t) * std::min(1.0, t / 0.4);
                double ph = 2 * M_PI * f * t * (1 + vib);
                double x = std::sin(ph) + 0.18 * std::sin(2 * ph) + 0.06 * std::sin(3 * ph);
                loop.add(start, i, static_cast<float>(level * env * x), 0.45);
            }
        }
    }
}

void MusicArt::reverb(Loop& loop) {
    // A small Schroeder room. It runs over three turns of the loop and keeps the last, so
    // the tail that rings over the end is already there at the start.
    const int combs[] = {1557, 1617, 1491, 1422, 1277, 1356};
    const int allpasses[] = {556, 441, 341};
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<float>& dry = ch == 0 ? loop.left : loop.right;
        std::vector<float> wet(loop.frames, 0.0f);
        std::vector<std::vector<float>> combBuf, apBuf;
        for (int d : combs) combBuf.emplace_back(static_cast<size_t>(d + ch * 23), 0.0f);
        for (int d : allpasses) apBuf.emplace_back(static_cast<size_t>(d + ch * 11), 0.0f);
        std::vector<size_t> ci(combBuf.size(), 0), ai(apBuf.size(), 0);
        std::vector<float> damp(combBuf.size(), 0.0f);
        for (int turn = 0; turn < 3; ++turn) {
            for (size_t i = 0; i < loop.frames; ++i) {
                float in = dry[i] * 0.3f, out = 0;
                for (size_t c = 0; c < combBuf.size(); ++c) {
                    float y = combBuf[c][ci[c]];
                    damp[c] = y * 0.6f + damp[c] * 0.4f;
                    combBuf[c][ci[c]] = in + damp[c] * 0.82f;
                    ci[c] = (ci[c] + 1) % combBuf[c].size();
                    out += y;
                }
                for (size_t a = 0; a < apBuf.size(); ++a) {
                    float b = apBuf[a][ai[a]];
                    apBuf[a][ai[a]] = out + b * 0.5f;
                    out = b - out * 0.5f;
                    ai[a] = (ai[a] + 1) % apBuf[a].size();
                }
                if (turn == 2) wet[i] = out;
            }
        }
        for (size_t i = 0; i < loop.frames; ++i) dry[i] = dry[i] * 0.8f + wet[i] * 0.35f;
    }
}

std::vector<float> MusicArt::render() {
    Loop loop(Synth::samples(loopSeconds()));
    pad(loop);
    keys(loop);
    bass(loop);
    tune(loop);
    reverb(loop);
    std::vector<float> stereo(loop.frames * 2);
    double peak = 0;
    for (size_t i = 0; i < loop.frames; ++i)
        peak = std::max({peak, static_cast<double>(std::abs(loop.left[i])),
                         static_cast<double>(std::abs(loop.right[i]))});
    // Quieter than the effects, which must stand out over it.
    const double gain = peak > 0 ? 0.55 / peak : 1.0;
    for (size_t i = 0; i < loop.frames; ++i) {
        stereo[i * 2] = static_cast<float>(loop.left[i] * gain);
        stereo[i * 2 + 1] = static_cast<float>(loop.right[i] * gain);
    }
    return stereo;
}

void MusicArt::write(Output& out) {
    out.bytes("music.ogg", AudioFile::oggVorbis(render(), 0.25f, "Solitaire theme"));
}
