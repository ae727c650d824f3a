#pragma once

#include "engine/core/Canvas.h"

namespace engine {

class FontLibrary;

// The real text measure: DejaVu Sans through SDL_ttf, set at two pixels per point (the
// resource scale) and given back in points. The canvas breaks lines the same way, so a
// label's measured block is the block it draws.
class SdlTextMeasure {
  public:
    // The fonts are opened by the first text measured; without DejaVu Sans the measure gives
    // the rough estimate (layouts still work, text just is not drawn).
    static void install();
    // Whether DejaVu Sans is there to measure with (opening it if need be).
    static bool hasFont();
    static Size measure(const std::string& utf8, const TextStyle& style);
    // The open fonts, shared with the canvas that paints: a text is measured and painted
    // with the same font, whose glyphs and shaping tables are loaded once.
    static FontLibrary& fonts();
};

}  // namespace engine
