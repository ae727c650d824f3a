#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

class Texture;

// A 2D affine map, column-vector convention: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this, then parent: the map from this node's space to the parent's parent's space.
    AffineTransform then(const AffineTransform& parent) const {
        return {parent.a * a + parent.c * b,
                parent.b * a + parent.d * b,
                parent.a * c + parent.c * d,
                parent.b * c + parent.d * d,
                parent.a * tx + parent.c * ty + parent.tx,
                parent.b * tx + parent.d * ty + parent.ty};
    }
};

enum class TextAlign { Left, Center, Right };

// How a piece of text is set. width 0 means one line per '\n', no wrapping.
struct TextStyle {
    float fontSize = 24;
    bool bold = false;
    float width = 0;
    TextAlign align = TextAlign::Left;
};

// Where nodes draw. The SDL backend implements it for the window and, on a software
// surface, for headless screenshots, so both show the same picture. All geometry is in
// the node's own space (design points); toWorld maps it to the 960 x 1280 design area.
// opacity is the node's displayed opacity as a fraction, 0 (clear) to 1 (opaque).
class Canvas {
  public:
    virtual ~Canvas() = default;
    // Draws the source rectangle of the texture (in points, top-left origin as in the image
    // file) stretched over the rectangle (0, 0, size) of the node.
    virtual void drawTexture(Texture* texture, const Rect& source, const Size& size,
                             const AffineTransform& toWorld, float opacity, Color3B tint) = 0;
    virtual void fillRect(const Rect& rect, const AffineTransform& toWorld, Color4B color,
                          float opacity) = 0;
    // The text's block (as measureText gives it) has its bottom-left at (0, 0).
    virtual void drawText(const std::string& utf8, const TextStyle& style,
                          const AffineTransform& toWorld, Color3B color, float opacity) = 0;
};

// Text size in points. The SDL backend installs the real measure (SDL_ttf, DejaVu Sans);
// until then a rough estimate keeps layouts working in tests that draw nothing.
// A measure gives one line's height for an empty text (and no width).
class TextMeasure {
  public:
    using Function = std::function<Size(const std::string&, const TextStyle&)>;
    static void install(Function f);
    static Size measure(const std::string& utf8, const TextStyle& style);
    // The rough estimate: about what DejaVu Sans gives.
    static Size estimate(const std::string& utf8, const TextStyle& style);
};

}  // namespace engine
