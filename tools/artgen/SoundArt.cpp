#include "SoundArt.h"

#include <cmath>

#include "AudioFile.h"
#include "Output.h"
#include "Rng.h"

using Buffer = Synth::Buffer;

Buffer SoundArt::flick(uint64_t seed, double centre, double q, double decay, double length) {
    Rng rng(seed);
    Buffer b(Synth::samples(length));
    auto band = Synth::Biquad::bandPass(centre, q);
    auto body = Synth::Biquad::lowPass(centre * 0.4);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / Synth::kRate;
        double env = (1 - std::exp(-t / 0.0008)) * std::exp(-t / decay);
        float n = static_cast<float>(rng.signedUnit());
        b[i] = static_cast<float>(env * (band.process(n) * 2.5 + body.process(n) * 0.6));
    }
    return b;
}

Buffer SoundArt::bell(double freq, double length, double brightness) {
    Buffer b(Synth::samples(length));
    // Partials of a small glass bell: ratio, level, decay time.
    const double partials[][3] = {{1.0, 1.0, 0.9},
                                  {2.0, 0.45, 0.5},
                                  {2.76, 0.3, 0.35},
                                  {4.07, 0.18, 0.22},
                                  {5.4, 0.08, 0.12}};
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / Synth::kRate, v = 0;
        for (const auto& p : partials) {
            double level = p[0] == 1.0 ? p[1] : p[1] * brightness;
            v += level * std::exp(-t / (p[2] * length)) * std::sin(2 * M_PI * freq * p[0] * t);
        }
        b[i] = static_cast<float>(v * (1 - std::exp(-t / 0.002)));
    }
    return b;
}

Buffer SoundArt::horn(double freq, double length) {
    Buffer b(Synth::samples(length));
    auto lp = Synth::Biquad::lowPass(freq * 4);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / Synth::kRate;
        double attack = 1 - std::exp(-t / 0.025);
        double release = std::min(1.0, (length - t) / 0.12);
        double vib = 1 + 0.004 * std::sin(2 * M_PI * 5.2 * t) * std::min(1.0, t / 0.3);
        double v = 0;
        for (int h = 1; h <= 8; ++h)
            v += std::sin(2 * M_PI * freq * h * vib * t) / (h * (h > 2 ? 1.6 : 1.0));
        b[i] = static_cast<float>(lp.process(static_cast<float>(v)) * attack * release);
    }
    return b;
}

Buffer SoundArt::click() {
    Buffer b = flick(11, 3800, 1.2, 0.006, 0.06);
    Buffer tone(Synth::samples(0.06));
    for (size_t i = 0; i < tone.size(); ++i) {
        double t = static_cast<double>(i) / Synth::kRate;
        tone[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 1250 * t) * std::exp(-t / 0.012));
    }
    Synth::mixInto(b, tone, 0);
    return b;
}

Buffer SoundArt::turn() {
    // The snap of the card's edge, the slap of it landing, and its soft whisper between.
    Buffer b = flick(21, 2600, 0.9, 0.018, 0.2);
    Synth::mixInto(b, flick(22, 5200, 1.5, 0.012, 0.1), 0, 0.4);
    Synth::mixInto(b, flick(23, 900, 0.8, 0.03, 0.15), Synth::samples(0.045), 0.8);
    return b;
}

Buffer SoundArt::deal() {
    // A riffle: the cards of two halves fall one by one, fast in the middle, then the deck
    // is squared with a soft knock.
    Rng rng(31);
    Buffer b(Synth::samples(1.6));
    const int cards = 52;
    double t = 0.02;
    for (int i = 0; i < cards; ++i) {
        double phase = static_cast<double>(i) / cards;
        double gap = 0.032 - 0.016 * std::sin(phase * M_PI);
        double level = 0.45 + 0.55 * std::sin(phase * M_PI) * (0.8 + 0.2 * rng.uniform());
        // Drawn one by one: the order of a call's arguments is the compiler's choice, and
        // the committed sound was made with the later one drawn first.
        double decay = rng.range(0.004, 0.008);
        double centre = rng.range(2200, 4800);
        Buffer f = flick(1000 + static_cast<uint64_t>(i), centre, 1.1, decay, 0.03);
        Synth::mixInto(b, f, Synth::samples(t), level);
        t += gap * (0.8 + 0.4 * rng.uniform());
    }
    Synth::mixInto(b, flick(41, 350, 0.7, 0.05, 0.2), Synth::samples(t + 0.08), 1.6);
    Synth::mixInto(b, flick(42, 2000, 0.8, 0.02, 0.1), Synth::samples(t + 0.08), 0.6);
    b.resize(Synth::samples(t + 0.3));
    return b;
}

Buffer SoundArt::swish() {
    Rng rng(51);
    const double length = 0.45;
    Buffer b(Synth::samples(length));
    Synth::Biquad band = Synth::Biquad::bandPass(800, 1.4);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / Synth::kRate, x = t / length;
        // The sweep rises as the cards slide faster.
        if (i % 64 == 0) band.retune(Synth::Biquad::bandPass(700 + 3200 * x * x, 1.4));
        double env = std::pow(std::sin(M_PI * std::min(1.0, x * 1.15)), 2);
        b[i] = static_cast<float>(env * band.process(static_cast<float>(rng.signedUnit())) * 2);
    }
    Synth::mixInto(b, flick(52, 1200, 0.9, 0.02, 0.1), Synth::samples(length * 0.82), 0.7);
    return b;
}

Buffer SoundArt::chime() {
    // Two bell notes a fifth apart, the second a moment later: a small "ding-ding".
    Buffer b = bell(1318.5, 1.0, 0.8);
    Synth::mixInto(b, bell(1975.5, 0.9, 0.7), Synth::samples(0.07), 0.8);
    return b;
}

Buffer SoundArt::fanfare() {
    // A rising C major arpeggio and a held chord, topped with a bell.
    Buffer b;
    const double notes[] = {523.25, 659.25, 783.99};
    for (int i = 0; i < 3; ++i) Synth::mixInto(b, horn(notes[i], 0.16), Synth::samples(i * 0.13));
    const double chord[] = {523.25, 659.25, 783.99, 1046.5};
    for (double f : chord) Synth::mixInto(b, horn(f, 1.1), Synth::samples(0.42), 0.6);
    Synth::mixInto(b, bell(2093.0, 1.2, 0.6), Synth::samples(0.42), 0.35);
    Synth::mixInto(b, bell(2637.0, 1.0, 0.6), Synth::samples(0.55), 0.25);
    return b;
}

void SoundArt::write(Output& out) {
    struct Effect {
        const char* name;
        Buffer (*make)();
    } effects[] = {{"Sounds/click.mp3", click}, {"Sounds/chiabai.mp3", deal},
                   {"Sounds/latbai.mp3", turn}, {"Sounds/latlaibai.mp3", swish},
                   {"Sounds/true.mp3", chime},  {"Sounds/win.mp3", fanfare}};
    for (const Effect& e : effects) {
        Buffer b = e.make();
        Synth::fadeEdges(b, 0.0005, 0.02);
        Synth::normalise(b, kTargetRms, kPeak);
        out.bytes(e.name, AudioFile::mp3(b, 128));
    }
}
