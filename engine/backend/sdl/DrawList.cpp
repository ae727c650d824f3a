#include "engine/backend/sdl/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool DrawCommand::sameAs(const DrawCommand& o) const {
    if (pixels != o.pixels || blend != o.blend || !(color == o.color)) return false;
    if ((texture == nullptr) != (o.texture == nullptr)) return false;
    for (int i = 0; i < 4; ++i) {
        if (!(corners[i] == o.corners[i]) || u[i] != o.u[i] || v[i] != o.v[i]) return false;
    }
    return true;
}

PixelRect PixelRect::unite(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    const int left = std::min(x, o.x);
    const int top = std::min(y, o.y);
    const int right = std::max(x + w, o.x + o.w);
    const int bottom = std::max(y + h, o.y + o.h);
    return {left, top, right - left, bottom - top};
}

PixelRect DrawList::bounds(const DrawCommand& c, int width, int height) {
    float minX = c.corners[0].x;
    float maxX = minX;
    float minY = c.corners[0].y;
    float maxY = minY;
    for (const Vec2& p : c.corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Clamped before the cast: a corner far off the screen, or not a number at all (a
    // runaway scale), has no int of its own.
    auto pixel = [](float v, int limit) {
        return v > 0 ? (v < static_cast<float>(limit) ? static_cast<int>(v) : limit) : 0;
    };
    const int left = pixel(std::floor(minX) - 1, width);
    const int top = pixel(std::floor(minY) - 1, height);
    const int right = pixel(std::ceil(maxX) + 1, width);
    const int bottom = pixel(std::ceil(maxY) + 1, height);
    return {left, top, right - left, bottom - top};
}

PixelRect DrawList::damage(const DrawList& before, const DrawList& after, int width, int height) {
    const auto& a = before.commands_;
    const auto& b = after.commands_;
    PixelRect changed;
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i].sameAs(b[i])) continue;
        changed = changed.unite(bounds(a[i], width, height)).unite(bounds(b[i], width, height));
    }
    for (std::size_t i = common; i < a.size(); ++i)
        changed = changed.unite(bounds(a[i], width, height));
    for (std::size_t i = common; i < b.size(); ++i)
        changed = changed.unite(bounds(b[i], width, height));
    return changed;
}

}  // namespace engine
