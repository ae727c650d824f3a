#pragma once

#include "engine/core/Canvas.h"

namespace engine::ui {

// Passes drawing on to another canvas, keeping it inside a rectangle of the design area.
// Images and fills are cut at the edge (when drawn upright, as list items are); a piece of
// text is drawn only when its whole block lies inside, so text scrolls out line by line.
class ClippingCanvas : public Canvas {
  public:
    ClippingCanvas(Canvas& target, const Rect& worldClip) : target_(target), clip_(worldClip) {}

    void drawTexture(Texture* texture, const Rect& source, const Size& size,
                     const AffineTransform& toWorld, float opacity, Color3B tint) override;
    void fillRect(const Rect& rect, const AffineTransform& toWorld, Color4B color,
                  float opacity) override;
    void drawText(const std::string& utf8, const TextStyle& style, const AffineTransform& toWorld,
                  Color3B color, float opacity) override;

  private:
    // The part of the node-space rectangle that shows, in node space; false when none does
    // or the transform turns it (then whole or nothing).
    bool visiblePart(const Rect& local, const AffineTransform& toWorld, Rect& part) const;

    Canvas& target_;
    Rect clip_;
};

}  // namespace engine::ui
