#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// Where the 960 x 1280 design area lands on the drawable: a uniform scale and the pixel
// position of the design area's top-left corner. Design points have their origin at the
// bottom left, pixels at the top left, so y flips on the way.
class Viewport {
  public:
    enum class Fit {
        ShowAll,   // the whole design area visible, bars beside or above it
        NoBorder,  // the drawable filled, the design area cut on one axis
    };

    Viewport() = default;
    Viewport(Size design, int pixelWidth, int pixelHeight, Fit fit);

    Vec2 toPixel(Vec2 designPoint) const;
    Vec2 toDesign(Vec2 pixel) const;

    float pixelsPerPoint() const { return scale_; }
    Size designSize() const { return design_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    // The size the director should take as its frame: for ShowAll the design area's size
    // on screen (so nothing of it is cut), for NoBorder the whole drawable.
    Size frameSize() const;

  private:
    Size design_{960, 1280};
    int pixelWidth_ = 960;
    int pixelHeight_ = 1280;
    Fit fit_ = Fit::ShowAll;
    float scale_ = 1;
    float offsetX_ = 0;
    float offsetY_ = 0;
};

}  // namespace engine
