/*
 * Decides whether a draw command counts as the background and builds the commands that carry it
 * into the bars. All of it is measured in target pixels, where y grows downwards, with the corners
 * in the order bottom left, bottom right, top right, top left for an unmirrored draw.
 * coversDesignArea is the common test: backgroundInBars makes it itself, while fillOverBars relies
 * on its caller having made it.
 */
#include "engine/backend/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kSlack = 1.0f;  // pixels a cover may fall short of the design area's edge

struct Box {
    float left, top, right, bottom;
};

// Takes the extremes of all four corners, so a mirrored draw still gets left below right and top
// below bottom.
Box boxOf(const DrawCommand& c) {
    Box b{c.corners[0].x, c.corners[0].y, c.corners[0].x, c.corners[0].y};
    for (const Vec2& p : c.corners) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

Box designArea(const Viewport& v) {
    const Size d = v.designSize();
    // Design y grows upwards, so the top of the area is at the design height and its bottom at 0.
    const Vec2 topLeft = v.toPixel({0, d.height});
    const Vec2 bottomRight = v.toPixel({d.width, 0});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// A turned image can have a bounding box that covers the area while its corners leave gaps, so
// only draws with level and plumb edges pass.
bool isUpright(const DrawCommand& c) {
    const Vec2(&p)[4] = c.corners;
    return std::fabs(p[0].y - p[1].y) < 0.01f && std::fabs(p[3].y - p[2].y) < 0.01f &&
           std::fabs(p[0].x - p[3].x) < 0.01f && std::fabs(p[1].x - p[2].x) < 0.01f;
}

// The copy k places over: shifted by k widths (or heights), mirrored when k is odd.
DrawCommand copyAt(const DrawCommand& c, int k, bool horizontal, float step) {
    DrawCommand copy = c;
    for (Vec2& p : copy.corners) (horizontal ? p.x : p.y) += static_cast<float>(k) * step;
    // For a negative odd k the remainder is -1, hence the test against 0 and not against 1.
    if (k % 2 != 0) {
        if (horizontal) {
            std::swap(copy.u[0], copy.u[1]);
            std::swap(copy.u[3], copy.u[2]);
        } else {
            std::swap(copy.v[0], copy.v[3]);
            std::swap(copy.v[1], copy.v[2]);
        }
    }
    return copy;
}

}  // namespace

bool Letterbox::coversDesignArea(const DrawCommand& c, const Viewport& v) {
    const Box area = designArea(v);
    const bool bars = area.left > kSlack || area.top > kSlack ||
                      area.right < static_cast<float>(v.pixelWidth()) - kSlack ||
                      area.bottom < static_cast<float>(v.pixelHeight()) - kSlack;
    // Without bars there is nothing to extend, so even a full background gives false.
    if (!bars || !isUpright(c)) return false;
    const Box b = boxOf(c);
    return b.left <= area.left + kSlack && b.top <= area.top + kSlack &&
           b.right >= area.right - kSlack && b.bottom >= area.bottom - kSlack;
}

std::vector<DrawCommand> Letterbox::backgroundInBars(const DrawCommand& c, const Viewport& v) {
    std::vector<DrawCommand> copies;
    // Copies of a translucent image are not made; only an opaque texture is repeated.
    if (!c.texture || c.blend || !coversDesignArea(c, v)) return copies;
    const Box b = boxOf(c);
    const float width = b.right - b.left;
    const float height = b.bottom - b.top;
    const bool horizontal = b.left > 0 || b.right < static_cast<float>(v.pixelWidth());
    const bool vertical = b.top > 0 || b.bottom < static_cast<float>(v.pixelHeight());
    if (horizontal && width > 0) {
        // Enough whole copies to reach the target's edge. For a background from 100 to 900 on a
        // target 1000 wide, both counts are ceil(100 / 800) = 1, and the copies span -700 to 100
        // and 900 to 1700. An image already past an edge gives 0 there.
        const int before = static_cast<int>(std::ceil(b.left / width));
        const int after =
            static_cast<int>(std::ceil((static_cast<float>(v.pixelWidth()) - b.right) / width));
        for (int k = -before; k <= after; ++k) {
            // k = 0 is the command itself, which the caller draws.
            if (k != 0) copies.push_back(copyAt(c, k, true, width));
        }
    }
    if (vertical && height > 0) {
        const int before = static_cast<int>(std::ceil(b.top / height));
        const int after =
            static_cast<int>(std::ceil((static_cast<float>(v.pixelHeight()) - b.bottom) / height));
        for (int k = -before; k <= after; ++k) {
            if (k != 0) copies.push_back(copyAt(c, k, false, height));
        }
    }
    return copies;
}

// One rectangle replaces the command, so a translucent fill darkens each pixel just once. Texture
// coordinates are left as they were, which suits a plain fill only.
DrawCommand Letterbox::fillOverBars(const DrawCommand& c, const Viewport& v) {
    DrawCommand wide = c;
    const auto w = static_cast<float>(v.pixelWidth());
    const auto h = static_cast<float>(v.pixelHeight());
    wide.corners[0] = {0, h};
    wide.corners[1] = {w, h};
    wide.corners[2] = {w, 0};
    wide.corners[3] = {0, 0};
    return wide;
}

}  // namespace engine
