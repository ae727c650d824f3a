/*
 * Checks how a 960 x 1280 design area, with y pointing up, lands on a window's pixels, with y
 * pointing down, and how pixels map back. A table pins exact results for both ways of fitting, and
 * a sweep over window shapes then checks bounds instead of exact numbers.
 */
#include "engine/backend/sdl/Viewport.h"

#include <gtest/gtest.h>

using engine::Size;
using engine::Vec2;
using engine::Viewport;

namespace {

struct Case {
    const char* what;
    int width;
    int height;
    Viewport::Fit fit;
    // ShowAll takes the smaller of the two window-to-design ratios, NoBorder the larger: 480 x
    // 1280 gives min(0.5, 1) = 0.5, and 1080 x 1920 gives max(1.125, 1.5) = 1.5.
    float scale;
    // The scaled area is centred, so a corner is off by half the difference: (1600 - 960) / 2 =
    // 320 with bars, (1080 - 1440) / 2 = -180 when the sides are cut.
    Vec2 topLeftPixel;      // where design (0, 1280) lands
    Vec2 bottomRightPixel;  // where design (960, 0) lands
    // The visible part of the scaled area: 480 x 640 between bars, but the window's own 1080 x
    // 1920 when the 1440 wide area overflows it.
    Size frame;
};

const Case kCases[] = {
    {"exact size", 960, 1280, Viewport::Fit::ShowAll, 1, {0, 0}, {960, 1280}, {960, 1280}},
    {"high-DPI 3:4", 1920, 2560, Viewport::Fit::ShowAll, 2, {0, 0}, {1920, 2560}, {1920, 2560}},
    {"wide window: bars left and right",
     1600,
     1280,
     Viewport::Fit::ShowAll,
     1,
     {320, 0},
     {1280, 1280},
     {960, 1280}},
    {"tall window: bars above and below",
     480,
     1280,
     Viewport::Fit::ShowAll,
     0.5f,
     {0, 320},
     {480, 960},
     {480, 640}},
    {"phone no-border: sides cut",
     1080,
     1920,
     Viewport::Fit::NoBorder,
     1.5f,
     {-180, 0},
     {1260, 1920},
     {1080, 1920}},
};

}  // namespace

TEST(Viewport, MapsTheDesignAreaByFit) {
    const Size design{960, 1280};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Viewport v(design, c.width, c.height, c.fit);
        EXPECT_FLOAT_EQ(v.pixelsPerPoint(), c.scale);
        const Vec2 tl = v.toPixel({0, 1280});
        const Vec2 br = v.toPixel({960, 0});
        EXPECT_FLOAT_EQ(tl.x, c.topLeftPixel.x);
        EXPECT_FLOAT_EQ(tl.y, c.topLeftPixel.y);
        EXPECT_FLOAT_EQ(br.x, c.bottomRightPixel.x);
        EXPECT_FLOAT_EQ(br.y, c.bottomRightPixel.y);
        EXPECT_FLOAT_EQ(v.frameSize().width, c.frame.width);
        EXPECT_FLOAT_EQ(v.frameSize().height, c.frame.height);
        // A pixel maps back to the design point it came from.
        const Vec2 back = v.toDesign(v.toPixel({123, 456}));
        // Scaling there and back rounds in float, hence the tolerance.
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, 456, 1e-3);
    }
}

TEST(Viewport, ShowAllNeverCutsTheDesignArea) {
    for (int w : {300, 700, 960, 1500, 2500}) {
        for (int h : {300, 900, 1280, 2000}) {
            Viewport v({960, 1280}, w, h, Viewport::Fit::ShowAll);
            const Vec2 tl = v.toPixel({0, 1280});
            const Vec2 br = v.toPixel({960, 0});
            EXPECT_GE(tl.x, -1e-3) << w << "x" << h;
            EXPECT_GE(tl.y, -1e-3) << w << "x" << h;
            EXPECT_LE(br.x, w + 1e-3) << w << "x" << h;
            EXPECT_LE(br.y, h + 1e-3) << w << "x" << h;
        }
    }
}
