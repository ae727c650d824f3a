/*
 * Reads single pixels from a surface, compares them with an expected colour, and makes textures of
 * plain colour to draw. A test typically draws a solid or banded texture, then samples points
 * inside it, where no edge blends with its surroundings.
 */
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "engine/core/Core.h"

// Small helpers for tests that look at drawn pixels.
namespace canvas_pixels {

struct Rgb {
    int r, g, b;
};

// The colour behind every scene (the letterbox bars).
inline constexpr Rgb kFelt{10, 58, 32};

// The surface must have four bytes per pixel and the point must lie inside it, as neither is
// checked. Rows are stepped by pitch, which is in bytes and may exceed four times the width.
inline Rgb pixel(SDL_Surface* s, int x, int y) {
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    const Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                      y * s->pitch + x * 4);
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}

// The tolerance applies to each channel separately: with 3, a red of 13 matches 10 but 14 does
// not.
inline ::testing::AssertionResult near(Rgb actual, Rgb expected, int tolerance = 3) {
    if (std::abs(actual.r - expected.r) <= tolerance &&
        std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.r << "," << actual.g << "," << actual.b << ") is not (" << expected.r
           << "," << expected.g << "," << expected.b << ")";
}

// An image of solid bands, filled top to bottom or left to right.
inline engine::RefPtr<engine::Texture> bands(int width, int height, bool vertical,
                                             std::initializer_list<Rgb> colors) {
    // Choose a size that divides by the number of colours: ten rows in three bands fill rows 0 to
    // 8 only.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    const int n = static_cast<int>(colors.size());
    int i = 0;
    for (const Rgb& c : colors) {
        SDL_Rect band = vertical ? SDL_Rect{0, i * height / n, width, height / n}
                                 : SDL_Rect{i * width / n, 0, width / n, height};
        SDL_FillRect(s, &band,
                     SDL_MapRGBA(s->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g),
                                 static_cast<Uint8>(c.b), 255));
        ++i;
    }
    return engine::Texture::createWithSurface(s);
}

inline engine::RefPtr<engine::Texture> solid(int width, int height, Rgb color) {
    return bands(width, height, false, {color});
}

}  // namespace canvas_pixels
