/*
 * Fits a design area onto a drawable with one scale and a centring offset, worked out once in the
 * constructor. The conversions in both directions then only read those values, so they stay exact
 * inverses of each other.
 */
#include "engine/backend/sdl/Viewport.h"

#include <algorithm>

namespace engine {

Viewport::Viewport(Size design, int pixelWidth, int pixelHeight, Fit fit)
    : design_(design), pixelWidth_(pixelWidth), pixelHeight_(pixelHeight), fit_(fit) {
    // A size without area keeps the default scale of 1 and zero offsets, so toDesign has no
    // division by zero.
    if (design.width <= 0 || design.height <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return;
    const float sx = static_cast<float>(pixelWidth) / design.width;
    const float sy = static_cast<float>(pixelHeight) / design.height;
    scale_ = fit == Fit::ShowAll ? std::min(sx, sy) : std::max(sx, sy);
    // On 1920 x 1080 a 960 x 1280 design gets scale 0.84375 with ShowAll and bars of 555 pixels
    // left and right; with NoBorder the scale is 2 and offsetY_ is -740, a cut at top and bottom.
    offsetX_ = (static_cast<float>(pixelWidth) - design.width * scale_) / 2;
    offsetY_ = (static_cast<float>(pixelHeight) - design.height * scale_) / 2;
}

Vec2 Viewport::toPixel(Vec2 p) const {
    return {offsetX_ + p.x * scale_, offsetY_ + (design_.height - p.y) * scale_};
}

Vec2 Viewport::toDesign(Vec2 pixel) const {
    return {(pixel.x - offsetX_) / scale_, design_.height - (pixel.y - offsetY_) / scale_};
}

Size Viewport::frameSize() const {
    if (fit_ == Fit::NoBorder) {
        return {static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_)};
    }
    return {design_.width * scale_, design_.height * scale_};
}

}  // namespace engine
