#pragma once

#include "engine/core/Canvas.h"

namespace engine {

// The real text measure: DejaVu Sans through SDL_ttf, set at two pixels per point (the
// resource scale) and given back in points. The canvas breaks lines the same way, so a
// label's measured block is the block it draws.
class SdlTextMeasure {
  public:
    // False (and the estimate kept) when DejaVu Sans cannot be found.
    static bool install();
    static Size measure(const std::string& utf8, const TextStyle& style);
};

}  // namespace engine
