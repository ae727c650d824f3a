/*
 * Limits drawing to clip_ by working out what shows before calling the same method on target_.
 * Images and fills share visiblePart(), which compares in world space and answers in node space;
 * text is measured and passed on whole or not at all. Node space has y pointing up and image space
 * has y pointing down, so drawTexture() flips the vertical cut.
 */
#include "engine/ui/ClippingCanvas.h"

#include <algorithm>

namespace engine::ui {
namespace {

constexpr float kSlack = 0.5f;  // rounding at the edge must not hide a line that fits

Rect worldBox(const Rect& local, const AffineTransform& t) {
    Vec2 corners[] = {t.apply(local.origin), t.apply({local.getMaxX(), local.getMinY()}),
                      t.apply({local.getMinX(), local.getMaxY()}),
                      t.apply({local.getMaxX(), local.getMaxY()})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    // All four corners are needed because a turned or mirrored transform can put any of them at an
    // extreme.
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform translated(const AffineTransform& t, Vec2 by) {
    return AffineTransform{1, 0, 0, 1, by.x, by.y}.then(t);
}

}  // namespace

bool ClippingCanvas::visiblePart(const Rect& local, const AffineTransform& t, Rect& part) const {
    Rect box = worldBox(local, t);
    float x0 = std::max(box.getMinX(), clip_.getMinX()),
          x1 = std::min(box.getMaxX(), clip_.getMaxX());
    float y0 = std::max(box.getMinY(), clip_.getMinY()),
          y1 = std::min(box.getMaxY(), clip_.getMaxY());
    if (x0 >= x1 || y0 >= y1) return false;
    // This test also keeps zero out of the divisions below.
    if (t.b != 0 || t.c != 0 || t.a == 0 || t.d == 0) {
        part = local;  // turned: cannot cut along the clip's edges
        return true;
    }
    // Back to node space; a mirrored axis swaps the ends.
    float u0 = (x0 - t.tx) / t.a, u1 = (x1 - t.tx) / t.a;
    float v0 = (y0 - t.ty) / t.d, v1 = (y1 - t.ty) / t.d;
    // Example: a = 2, tx = 10 and a visible span of 50 to 150 give u from 20 to 70, a part 50
    // wide.
    part = Rect(std::min(u0, u1), std::min(v0, v1), std::abs(u1 - u0), std::abs(v1 - v0));
    return true;
}

void ClippingCanvas::drawTexture(Texture* texture, const Rect& source, const Size& size,
                                 const AffineTransform& toWorld, float opacity, Color3B tint) {
    if (size.width <= 0 || size.height <= 0) return;
    Rect part;
    if (!visiblePart(Rect(0, 0, size.width, size.height), toWorld, part)) return;
    // The same cut in the image, whose origin is its top-left corner.
    float sx = source.size.width / size.width, sy = source.size.height / size.height;
    // With size 100 by 100, a 200 by 200 source and only the lower 60 visible, sy is 2, so the cut
    // starts (100 - 60) * 2 = 80 below the source's top and is 120 high.
    Rect cut(source.origin.x + part.getMinX() * sx,
             source.origin.y + (size.height - part.getMaxY()) * sy, part.size.width * sx,
             part.size.height * sy);
    // The size carries no position, so the part's offset goes into the transform.
    target_.drawTexture(texture, cut, part.size, translated(toWorld, part.origin), opacity, tint);
}

void ClippingCanvas::fillRect(const Rect& rect, const AffineTransform& toWorld, Color4B color,
                              float opacity) {
    Rect part;
    if (visiblePart(rect, toWorld, part)) target_.fillRect(part, toWorld, color, opacity);
}

void ClippingCanvas::drawText(const std::string& utf8, const TextStyle& style,
                              const AffineTransform& toWorld, Color3B color, float opacity) {
    Size block = TextMeasure::measure(utf8, style);
    Rect box = worldBox(Rect(0, 0, block.width, block.height), toWorld);
    // With the clip's lower edge at 100, a block starting at 99.6 is drawn and one starting at
    // 99.4 is not.
    if (box.getMinX() + kSlack < clip_.getMinX() || box.getMaxX() - kSlack > clip_.getMaxX() ||
        box.getMinY() + kSlack < clip_.getMinY() || box.getMaxY() - kSlack > clip_.getMaxY())
        return;
    target_.drawText(utf8, style, toWorld, color, opacity);
}

}  // namespace engine::ui
