#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "ResourceNames.h"

namespace {

constexpr int kScale = 2;  // pixels per design point of every image

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface loadRgba(const std::string& name) {
    Surface raw(IMG_Load(resourcePath(name).c_str()));
    if (!raw) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

uint8_t alphaAt(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    return row[x * 4 + 3];
}

class Images : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }
    static void TearDownTestSuite() { IMG_Quit(); }
};

TEST_F(Images, EveryNamedImageLoadsAtTwiceItsDesignSize) {
    for (const ImageResource& image : imageResources()) {
        SCOPED_TRACE(image.name);
        Surface s = loadRgba(image.name);
        ASSERT_TRUE(s) << IMG_GetError();
        EXPECT_EQ(s->w, image.width * kScale);
        EXPECT_EQ(s->h, image.height * kScale);
    }
}

TEST_F(Images, FaceSheetsAreThirteenByFourCellsOfOneCard) {
    for (const char* name : {"cards/skin1.png", "cards/skin2.png"}) {
        SCOPED_TRACE(name);
        Surface s = loadRgba(name);
        ASSERT_TRUE(s);
        ASSERT_EQ(s->w, 13 * 99 * kScale);
        ASSERT_EQ(s->h, 4 * 140 * kScale);
        // Each cell is one card: its rounded corners are clear, so neighbouring cards never
        // show at the edge of a cut-out cell, and its middle is solid paper.
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 13; ++col) {
                int x0 = col * 99 * kScale, y0 = row * 140 * kScale;
                int x1 = x0 + 99 * kScale - 1, y1 = y0 + 140 * kScale - 1;
                EXPECT_EQ(alphaAt(s.get(), x0, y0), 0) << "cell " << col << "," << row;
                EXPECT_EQ(alphaAt(s.get(), x1, y0), 0) << "cell " << col << "," << row;
                EXPECT_EQ(alphaAt(s.get(), x0, y1), 0) << "cell " << col << "," << row;
                EXPECT_EQ(alphaAt(s.get(), x1, y1), 0) << "cell " << col << "," << row;
                EXPECT_EQ(alphaAt(s.get(), x0 + 99, y0 + 140), 255) << "cell " << col << "," << row;
            }
        }
    }
}

TEST_F(Images, CardBacksAreOpaqueCardsWithClearCorners) {
    for (const char* name :
         {"cards/skin1Hidden.png", "cards/skin2Hidden.png", "cards/skin3Hidden.png"}) {
        SCOPED_TRACE(name);
        Surface s = loadRgba(name);
        ASSERT_TRUE(s);
        EXPECT_EQ(alphaAt(s.get(), 0, 0), 0);
        EXPECT_EQ(alphaAt(s.get(), s->w - 1, s->h - 1), 0);
        for (int y = 20; y < s->h - 20; y += 17)
            for (int x = 20; x < s->w - 20; x += 13) ASSERT_EQ(alphaAt(s.get(), x, y), 255);
    }
}

TEST_F(Images, FramesAroundThingsAreClearInside) {
    // The selection frame goes around a skin preview and the glow behind a card or an
    // empty pile marker: neither may cover what lies in its middle.
    for (const char* name : {"ui/selectFrame.png", "play/hintHilight.png"}) {
        SCOPED_TRACE(name);
        Surface s = loadRgba(name);
        ASSERT_TRUE(s);
        EXPECT_EQ(alphaAt(s.get(), s->w / 2, s->h / 2), 0);
    }
}

TEST_F(Images, CardBacksDifferFromEachOther) {
    Surface a = loadRgba("cards/skin1Hidden.png"), b = loadRgba("cards/skin2Hidden.png"),
            c = loadRgba("cards/skin3Hidden.png");
    ASSERT_TRUE(a && b && c);
    auto differ = [](SDL_Surface* x, SDL_Surface* y) {
        const auto* px = static_cast<const uint8_t*>(x->pixels);
        const auto* py = static_cast<const uint8_t*>(y->pixels);
        size_t diff = 0;
        for (int i = 0; i < x->h * x->pitch; ++i) diff += px[i] != py[i];
        return diff > static_cast<size_t>(x->h * x->pitch / 4);
    };
    EXPECT_TRUE(differ(a.get(), b.get()));
    EXPECT_TRUE(differ(b.get(), c.get()));
    EXPECT_TRUE(differ(a.get(), c.get()));
}

}  // namespace
