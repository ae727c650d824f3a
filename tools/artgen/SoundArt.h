#pragma once

#include "Synth.h"

class Output;

// The sound effects under Sounds/, synthesised and encoded as mono MP3 files.
class SoundArt {
  public:
    static void write(Output& out);

    static Synth::Buffer click();
    static Synth::Buffer deal();     // chiabai: a riffle shuffle and the deck squared
    static Synth::Buffer turn();     // latbai: one card snapped over
    static Synth::Buffer swish();    // latlaibai: the waste swept back onto the stock
    static Synth::Buffer chime();    // true: a card reaches a foundation
    static Synth::Buffer fanfare();  // win

    // The level every effect is brought to, and the ceiling no sample may pass.
    static constexpr double kTargetRms = 0.12, kPeak = 0.89;

  private:
    // A burst of filtered noise: the sound of card edges and paper.
    static Synth::Buffer flick(uint64_t seed, double centre, double q, double decay, double length);
    // A struck bell-like tone with inharmonic partials.
    static Synth::Buffer bell(double freq, double length, double brightness);
    // A soft brass-like tone.
    static Synth::Buffer horn(double freq, double length);
};
