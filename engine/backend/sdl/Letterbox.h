#pragma once

#include <vector>

#include "engine/backend/sdl/DrawList.h"
#include "engine/backend/sdl/Viewport.h"

namespace engine {

// What the bars beside (or above and below) a letterboxed design area show: the table's
// background, continued. A draw that covers the whole design area is taken as the
// background: an opaque image is repeated into the bars, mirrored so that its edges meet
// without a seam; a filled rectangle (the black of a fade, the dimming behind a dialog)
// is spread over the bars too, so nothing outside the design area stays bright.
class Letterbox {
  public:
    // True when the viewport leaves bars and the command covers the design area.
    static bool coversDesignArea(const DrawCommand& command, const Viewport& viewport);
    // The copies of an opaque background that fill the bars (none for anything else).
    static std::vector<DrawCommand> backgroundInBars(const DrawCommand& command,
                                                     const Viewport& viewport);
    // A fill over the design area, widened to the whole target.
    static DrawCommand fillOverBars(const DrawCommand& command, const Viewport& viewport);
};

}  // namespace engine
