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

bool PixelRect::intersects(const PixelRect& o) const {
    return !empty() && !o.empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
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

// The commands both frames draw in the same order are paired off, and the damage is where
// the others draw, in either frame: every pixel outside it is painted by the same paired
// commands in the same order, so it cannot have changed. A command that changed in place
// pairs with nothing; one added, removed, or moved elsewhere in the order (a card lifted
// to the top) is skipped over so the rest still pair, as far as kLookAhead commands on.
PixelRect DrawList::damage(const DrawList& before, const DrawList& after, int width, int height) {
    constexpr std::size_t kLookAhead = 64;
    const auto& a = before.commands_;
    const auto& b = after.commands_;
    PixelRect changed;
    auto spoil = [&](const DrawCommand& c) { changed = changed.unite(bounds(c, width, height)); };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].sameAs(b[j])) {
            ++i;
            ++j;
            continue;
        }
        std::size_t skipBefore = 0;  // commands of `before` to pass over
        std::size_t skipAfter = 0;   // commands of `after` to pass over
        for (std::size_t k = 1; k <= kLookAhead && !skipBefore && !skipAfter; ++k) {
            if (i + k < a.size() && a[i + k].sameAs(b[j]))
                skipBefore = k;
            else if (j + k < b.size() && a[i].sameAs(b[j + k]))
                skipAfter = k;
        }
        if (!skipBefore && !skipAfter) skipBefore = skipAfter = 1;  // changed in place
        for (std::size_t k = 0; k < skipBefore; ++k) spoil(a[i++]);
        for (std::size_t k = 0; k < skipAfter; ++k) spoil(b[j++]);
    }
    for (; i < a.size(); ++i) spoil(a[i]);
    for (; j < b.size(); ++j) spoil(b[j]);
    return changed;
}

}  // namespace engine
