/*
 * Compares the icon painted in code at 256 pixels with the shipped dist/icon.png, so that a change
 * to the drawing without a rebuilt picture fails the test.
 */
#include "engine/backend/sdl/IconPainter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "CanvasPixels.h"

using canvas_pixels::near;
using canvas_pixels::pixel;

TEST(IconPainter, DrawsThePictureShippedAsTheDesktopIcon) {
    SDL_Surface* painted = engine::IconPainter::paint(256);
    ASSERT_NE(painted, nullptr);
    SDL_Surface* loaded = IMG_Load(SOLITAIRE_SOURCE_DIR "/dist/icon.png");
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* shipped = SDL_ConvertSurfaceFormat(loaded, painted->format->format, 0);
    ASSERT_EQ(shipped->w, painted->w);
    ASSERT_EQ(shipped->h, painted->h);
    int differing = 0;
    // Every third row and column is read, 86 by 86 samples, and near lets a difference of 1 pass.
    for (int y = 0; y < 256; y += 3) {
        for (int x = 0; x < 256; x += 3) {
            differing += near(pixel(painted, x, y), pixel(shipped, x, y), 1) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0) << "dist/icon.png is out of date: build the 'icon' target";
    SDL_FreeSurface(shipped);
    SDL_FreeSurface(loaded);
    SDL_FreeSurface(painted);
}
