#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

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

const uint8_t* pixelAt(SDL_Surface* s, int x, int y) {
    return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

uint8_t alphaAt(SDL_Surface* s, int x, int y) {
    return pixelAt(s, x, y)[3];
}

// Distance in points from a rounded rectangle's outline, positive outside it.
double outsideRoundedRect(double px, double py, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});  // as the generator draws it
    double cx = std::clamp(px, x + r, x + w - r), cy = std::clamp(py, y + r, y + h - r);
    return std::hypot(px - cx, py - cy) - r;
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

TEST_F(Images, DialogBodiesHideTheScreenBehindThem) {
    // Name, size in points, and how far in from the picture's edge the body surely lies.
    const struct {
        const char* name;
        int inset;
    } bodies[] = {{"ui/panel.png", 40}, {"ui/panelSmall.png", 40}, {"play/dialog.png", 30}};
    for (const auto& body : bodies) {
        SCOPED_TRACE(body.name);
        Surface s = loadRgba(body.name);
        ASSERT_TRUE(s);
        const int inset = body.inset * kScale;
        for (int y = inset; y < s->h - inset; y += 3)
            for (int x = inset; x < s->w - inset; x += 3)
                ASSERT_EQ(alphaAt(s.get(), x, y), 255) << "at " << x << "," << y;
    }
}

TEST_F(Images, ButtonGlossStaysInsideTheButton) {
    // Outside the pill's rim (a 2-point line on its outline) only its dark shadow may
    // show; light there is gloss that spilled past the round ends.
    for (const char* name : {"ui/button.png", "ui/buttonSmall.png"}) {
        SCOPED_TRACE(name);
        Surface s = loadRgba(name);
        ASSERT_TRUE(s);
        const double w = s->w / kScale, h = s->h / kScale, r = h / 2 - 4;
        int lightest = 0, atX = 0, atY = 0;
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                const double px = (x + 0.5) / kScale, py = (y + 0.5) / kScale;
                if (outsideRoundedRect(px, py, 6, 4, w - 12, h - 12, r) < 1.25) continue;
                const uint8_t* p = pixelAt(s.get(), x, y);
                int light = std::max({p[0], p[1], p[2]}) * p[3] / 255;
                if (light > lightest) lightest = light, atX = x, atY = y;
            }
        }
        EXPECT_LT(lightest, 12) << "at " << atX << "," << atY;
    }
}

TEST_F(Images, OfflineMessageIsCentredOnItsCard) {
    // The badge and the text are the bright parts on the dark card: their bounds centre.
    Surface s = loadRgba("play/dialog.png");
    ASSERT_TRUE(s);
    int left = s->w, right = -1, top = s->h, bottom = -1;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            const uint8_t* p = pixelAt(s.get(), x, y);
            if (p[3] < 255 || std::max({p[0], p[1], p[2]}) < 160) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, 0);
    // The card is drawn 14 points in from the sides, 12 from the top and 18 from the bottom.
    EXPECT_NEAR((left + right) / 2.0, s->w / 2.0, 4 * kScale);
    EXPECT_NEAR((top + bottom) / 2.0, (12 + (s->h / kScale - 18)) / 2.0 * kScale, 4 * kScale);
}

TEST_F(Images, SplashKeepsItsPictureWellInsideWhatA3To4ScreenShows) {
    // The splash is widened to the screen and centred: on a 3:4 screen only y 160..1120
    // of its 1280 points shows, and the picture should keep clear of that band's edges too.
    // Outside it only the dark green ground and its faint rays may lie; cards, title and
    // suits all have light or red in them.
    const int visibleTop = 160, visibleBottom = 1120, clearance = 40;
    Surface s = loadRgba("unspecified.png");
    ASSERT_TRUE(s);
    int first = s->h, last = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (pixelAt(s.get(), x, y)[0] >= 100) first = std::min(first, y), last = y;
    ASSERT_GE(last, 0);
    EXPECT_GE(first, (visibleTop + clearance) * kScale);
    EXPECT_LT(last, (visibleBottom - clearance) * kScale);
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

// The settings dialog shows one card of each face sheet to choose from; the card must be
// of a suit whose ink differs between the sheets, or the four-colour face cannot be told
// from the classic one before it is chosen.
TEST_F(Images, FacePreviewsShowCardsOfDifferentInk) {
    for (const char* layout : {"SettingLayer.csb", "SettingLayerSpider.csb"}) {
        SCOPED_TRACE(layout);
        std::ifstream in(resourcePath(layout));
        ASSERT_TRUE(in) << layout;
        std::vector<std::array<double, 3>> inks;
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            static const std::regex preview(
                R"(image=(cards/skin[12]\.png).*rect=(\d+),(\d+),(\d+),(\d+))");
            if (!std::regex_search(line, m, preview)) continue;
            Surface s = loadRgba(m[1]);
            ASSERT_TRUE(s);
            const int x0 = std::stoi(m[2]) * kScale, y0 = std::stoi(m[3]) * kScale;
            const int w = std::stoi(m[4]) * kScale, h = std::stoi(m[5]) * kScale;
            // The ink: the strongly coloured or dark pixels of the cell, averaged.
            std::array<double, 3> sum{};
            int n = 0;
            for (int y = y0; y < y0 + h; ++y) {
                for (int x = x0; x < x0 + w; ++x) {
                    const uint8_t* p = pixelAt(s.get(), x, y);
                    if (p[3] < 255 || std::min({p[0], p[1], p[2]}) > 120) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                    ++n;
                }
            }
            ASSERT_GT(n, 0);
            inks.push_back({sum[0] / n, sum[1] / n, sum[2] / n});
        }
        ASSERT_EQ(inks.size(), 2u);
        const double apart =
            std::hypot(inks[0][0] - inks[1][0], inks[0][1] - inks[1][1], inks[0][2] - inks[1][2]);
        EXPECT_GT(apart, 80) << "the two previews look alike";
    }
}
