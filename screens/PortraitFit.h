#pragma once

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

// Art drawn for the portrait screen of 960 x 1280 points (the menu, every dialog) on the
// design in use: as drawn on the portrait design, centred and scaled to the height on a
// wider one.
class PortraitFit {
  public:
    static constexpr engine::Size kPortrait{960, 1280};
    // The full-screen shade of a dialog's layout, stretched across a wide screen.
    static constexpr const char* kShade = "dim";

    static float scale(engine::Size design);
    // Where the art's origin lies on the design.
    static engine::Vec2 origin(engine::Size design);
    // Fits `art` (a node at the origin, unscaled, on the portrait screen) to the director's
    // design as it is now.
    static void fit(engine::Node* art);
};
