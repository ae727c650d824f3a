/*
 * Computes a square icon, a green rounded tile with a spade card and a heart card, from formulas
 * alone. The painter averages 16 samples per pixel; each sample stacks the layers back to front at
 * one point of a unit square, using the shape tests to decide what covers it. Working in the unit
 * square keeps the picture the same at every size.
 */
#include "engine/backend/sdl/IconPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Channels run from 0 to 1 and are not premultiplied by alpha.
struct Rgba {
    float r, g, b, a;
};

// Distance-like test: inside a rounded rectangle centred at (cx, cy), turned by angle.
bool inRoundedRect(float x, float y, float cx, float cy, float hw, float hh, float radius,
                   float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Turned into the rectangle's own axes and folded into one quadrant, so one corner test serves
    // all four.
    const float lx = std::fabs(c * (x - cx) + s * (y - cy));
    const float ly = std::fabs(-s * (x - cx) + c * (y - cy));
    const float qx = std::max(lx - (hw - radius), 0.0f);
    const float qy = std::max(ly - (hh - radius), 0.0f);
    return lx <= hw && ly <= hh && qx * qx + qy * qy <= radius * radius;
}

// The classic heart curve (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, y up, about 2.3 units tall.
bool inHeart(float x, float y) {
    const float k = x * x + y * y - 1;
    return k * k * k - x * x * y * y * y <= 0;
}

// A spade: a heart upside down with a flared stem below.
bool inSpade(float x, float y) {
    // The flipped heart reaches down to -0.75 at x = 0, below the stem's top at -0.6, so no gap
    // shows between them.
    if (inHeart(x, -y + 0.25f)) return true;
    const float stemTop = -0.6f;
    const float stemBottom = -1.5f;
    if (y > stemTop || y < stemBottom) return false;
    // Runs from 0 at the top to 1 at the foot; squaring it widens the half-width slowly, 0.12,
    // then 0.2325 halfway, then 0.57.
    const float t = (stemTop - y) / (stemTop - stemBottom);
    return std::fabs(x) <= 0.12f + 0.45f * t * t;
}

// Local card coordinates: (u, v) in [-1, 1] across the card, v up.
void cardLocal(float x, float y, float cx, float cy, float hw, float hh, float angle, float& u,
               float& v) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    u = (c * (x - cx) + s * (y - cy)) / hw;
    // Negated because image y grows downwards while the suit curves have y up.
    v = -(-s * (x - cx) + c * (y - cy)) / hh;
}

Rgba over(Rgba top, Rgba bottom) {
    const float a = top.a + bottom.a * (1 - top.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

Rgba sample(float x, float y) {
    // Everything in a 1 x 1 square, y down as in the image.
    Rgba color{0, 0, 0, 0};
    if (inRoundedRect(x, y, 0.5f, 0.5f, 0.48f, 0.48f, 0.1f, 0)) {
        const float shade = 0.85f + 0.15f * (1 - y);
        color = {0.06f * shade, 0.42f * shade, 0.2f * shade, 1};
    }
    struct Card {
        float cx, cy, angle;
        bool hearts;
    };
    // Array order is stacking order: the second card and its shadow fall over the first.
    const Card cards[] = {{0.35f, 0.52f, -0.26f, false}, {0.63f, 0.50f, 0.2f, true}};
    const float hw = 0.2f;
    const float hh = 0.28f;
    for (const Card& card : cards) {
        // A soft shadow, then the card with a thin grey edge, then the suit.
        if (inRoundedRect(x, y, card.cx + 0.012f, card.cy + 0.015f, hw, hh, 0.03f, card.angle)) {
            color = over({0, 0, 0, 0.35f}, color);
        }
        if (!inRoundedRect(x, y, card.cx, card.cy, hw, hh, 0.03f, card.angle)) continue;
        const bool inner =
            inRoundedRect(x, y, card.cx, card.cy, hw - 0.008f, hh - 0.008f, 0.024f, card.angle);
        color = inner ? Rgba{1, 1, 1, 1} : Rgba{0.6f, 0.6f, 0.6f, 1};
        float u = 0;
        float v = 0;
        cardLocal(x, y, card.cx, card.cy, hw, hh, card.angle, u, v);
        // One suit unit is 0.55 * 0.2 = 0.11 across and 0.4 * 0.28 = 0.112 up, so the suit is
        // hardly stretched.
        const float sx = u / 0.55f;
        const float sy = v / 0.4f;
        if (card.hearts ? inHeart(sx, sy + 0.15f) : inSpade(sx, sy - 0.1f)) {
            color = card.hearts ? Rgba{0.82f, 0.08f, 0.12f, 1} : Rgba{0.08f, 0.08f, 0.1f, 1};
        }
    }
    return color;
}

}  // namespace

// The caller owns the surface and frees it; null for a size below 1 or when SDL cannot create it.
SDL_Surface* IconPainter::paint(int size) {
    if (size <= 0) return nullptr;
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!image) return nullptr;
    const int n = 4;
    for (int py = 0; py < size; ++py) {
        auto* row = reinterpret_cast<Uint8*>(image->pixels) + py * image->pitch;
        for (int px = 0; px < size; ++px) {
            Rgba sum{0, 0, 0, 0};
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    const Rgba c =
                        sample((px + (i + 0.5f) / n) / size, (py + (j + 0.5f) / n) / size);
                    // Weighted by alpha, so clear samples, which are black, do not darken the
                    // edges: with 8 of 16 samples green, the pixel stays full green at alpha 128.
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            }
            const float a = sum.a / (n * n);
            auto channel = [&](float premultiplied) {
                return static_cast<Uint8>(
                    std::lround(255 * (sum.a > 0 ? premultiplied / sum.a : 0)));
            };
            row[px * 4 + 0] = channel(sum.r);
            row[px * 4 + 1] = channel(sum.g);
            row[px * 4 + 2] = channel(sum.b);
            row[px * 4 + 3] = static_cast<Uint8>(std::lround(255 * a));
        }
    }
    return image;
}

}  // namespace engine
