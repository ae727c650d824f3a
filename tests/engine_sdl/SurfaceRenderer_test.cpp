/*
 * These tests draw a small scene with a software renderer and read single pixels back from its
 * surface. The fixture resets the shared Director, sets a 960 x 1280 design area with two image
 * pixels per point and runs an empty scene; each test adds nodes, renders and compares colours
 * with a tolerance. Design coordinates count upwards from the bottom while surface rows count
 * downwards, so direct pixel reads flip y by hand. The later tests also watch the text cache's
 * counters, and one saves the picture as a PNG and loads it again.
 */
#include "engine/backend/sdl/SurfaceRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "CanvasPixels.h"
#include "engine/backend/sdl/SdlTextMeasure.h"
#include "engine/core/Core.h"
#include "support/TempDir.h"

using namespace engine;
using namespace canvas_pixels;

namespace {

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};

// A node that sets a line of text, as a label widget does.
class TextNode : public Node {
  public:
    static RefPtr<TextNode> create(const std::string& text, TextStyle style) {
        RefPtr<TextNode> node(new TextNode());
        node->text = text;
        node->style = style;
        // The size is measured once, here. Assigning text later changes what is drawn but not the
        // content size.
        node->setContentSize(TextMeasure::measure(text, style));
        return node;
    }
    void draw(Canvas& canvas, const AffineTransform& toWorld, float opacity) override {
        canvas.drawText(text, style, toWorld, getColor(), opacity);
    }
    std::string text;
    TextStyle style;
};

// Pixels are looked up by design point; at 960 x 1280 one design point is one pixel.
class SurfaceRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The Director is a singleton, so anything left by an earlier test is dropped first. The
        // table test also calls SetUp itself, once for each case.
        director->reset();
        director->setDesignResolutionSize(960, 1280, ResolutionPolicy::NoBorder);
        // With a factor of 2, a 200 x 100 pixel texture measures 100 x 50 points, which the sample
        // points below rely on.
        director->setContentScaleFactor(2);
        scene = Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override { director->reset(); }

    // Turns a design point into a surface pixel with the viewport's own mapping, which also flips
    // y: on a 960 x 1280 surface, (480, 655) is read at row 625.
    Rgb at(SurfaceRenderer& r, float x, float y) {
        const Viewport v({960, 1280}, r.surface()->w, r.surface()->h, Viewport::Fit::ShowAll);
        const Vec2 p = v.toPixel({x, y});
        return pixel(r.surface(), static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // A 100 x 50 point sprite (200 x 100 pixels) centred at (480, 640).
    RefPtr<Sprite> centredSprite(RefPtr<Texture> texture) {
        RefPtr<Sprite> sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(480, 640);
        scene->addChild(sprite);
        return sprite;
    }

    Director* director = Director::getInstance();
    RefPtr<Scene> scene;
};

struct Sample {
    Vec2 point;
    Rgb color;
};

struct SpriteCase {
    const char* what;
    std::function<RefPtr<Texture>()> texture;
    // Runs once the sprite is in the scene and before rendering, so it may change the sprite or
    // move it to another parent.
    std::function<void(Sprite&, Scene&)> arrange;
    std::vector<Sample> samples;
};

// Felt blended with a colour at half opacity.
Rgb half(Rgb c) {
    // An opacity of 128 is 128/255, about 0.502, not exactly a half; the tolerance in near() takes
    // up the difference.
    return {(c.r + kFelt.r) / 2, (c.g + kFelt.g) / 2, (c.b + kFelt.b) / 2};
}

}  // namespace

TEST_F(SurfaceRendererTest, SpritesDrawWhereTheirTransformPutsThem) {
    auto redTexture = [] { return solid(200, 100, kRed); };
    // The samples sit a few points either side of the expected edges. Unchanged, the sprite covers
    // x 430 to 530 and y 615 to 665. A turn of 60 degrees shrinks the width by cos 60 = 0.5, so it
    // covers x 455 to 505: 458 is red and 450 is felt. A quarter turn swaps the sides, giving x
    // 455 to 505 and y 590 to 690.
    const SpriteCase cases[] = {
        {"plain: 100 x 50 points, nothing outside",
         redTexture,
         [](Sprite&, Scene&) {},
         {{{480, 640}, kRed},
          {{433, 622}, kRed},
          {{527, 658}, kRed},
          {{425, 640}, kFelt},
          {{535, 640}, kFelt},
          {{480, 670}, kFelt},
          {{480, 610}, kFelt},
          {{10, 10}, kFelt}}},
        {"card turn of 60 degrees draws half as wide",
         redTexture,
         [](Sprite& s, Scene&) { s.setCameraTurn(60); },
         {{{480, 640}, kRed},
          {{458, 640}, kRed},
          {{503, 640}, kRed},
          {{450, 640}, kFelt},
          {{510, 640}, kFelt},
          {{480, 660}, kRed}}},
        {"horizontal scale",
         redTexture,
         [](Sprite& s, Scene&) { s.setScaleX(0.5f); },
         {{{458, 640}, kRed}, {{450, 640}, kFelt}}},
        {"rotated a quarter turn stands upright",
         redTexture,
         [](Sprite& s, Scene&) { s.setRotation(90); },
         {{{480, 685}, kRed}, {{480, 595}, kRed}, {{515, 640}, kFelt}, {{445, 640}, kFelt}}},
        {"half opacity blends with what is behind",
         redTexture,
         [](Sprite& s, Scene&) { s.setOpacity(128); },
         {{{480, 640}, half(kRed)}}},
        {"opacity cascades from the parent",
         redTexture,
         [](Sprite& s, Scene& stage) {
             RefPtr<Node> parent = Node::create();
             parent->setOpacity(128);
             // Holds a reference while the sprite has no parent, between leaving the scene and
             // joining the new node. That node stays at the origin, so the sprite is still drawn
             // at (480, 640).
             RefPtr<Sprite> keep(&s);
             s.removeFromParent();
             parent->addChild(keep);
             stage.addChild(parent);
         },
         {{{480, 640}, half(kRed)}}},
        {"colour tints a white image",
         [] { return solid(200, 100, kWhite); },
         [](Sprite& s, Scene&) {
             s.setColor(Color3B{0, 0, 255});
         },
         {{{480, 640}, kBlue}}},
        {"the image's top is drawn at the top",
         [] {
             // The bands are stacked here, red on top. The sample at y 655 is above the centre of
             // 640, so it must be red.
             return bands(200, 100, true, {kRed, kBlue});
         },
         [](Sprite&, Scene&) {},
         {{{480, 655}, kRed}, {{480, 625}, kBlue}}},
        {"a texture rectangle in points picks part of the image",
         [] {
             // The bands lie side by side and blue starts at image pixel 100, which is point 50,
             // the left edge of the rectangle. The sprite becomes 50 points wide, x 455 to 505, so
             // 510 is already felt.
             return bands(200, 100, false, {kRed, kBlue});
         },
         [](Sprite& s, Scene&) { s.setTextureRect(Rect(50, 0, 50, 50)); },
         {{{460, 640}, kBlue}, {{500, 640}, kBlue}, {{510, 640}, kFelt}}},
        {"flipped horizontally",
         [] {
             // Red is on the left in the image, so after the flip the left sample must be blue.
             return bands(200, 100, false, {kRed, kBlue});
         },
         [](Sprite& s, Scene&) { s.setFlippedX(true); },
         {{{450, 640}, kBlue}, {{510, 640}, kRed}}},
        {"invisible draws nothing",
         redTexture,
         [](Sprite& s, Scene&) { s.setVisible(false); },
         {{{480, 640}, kFelt}}},
    };
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with a new scene; otherwise the sprites of earlier cases would still be
        // drawn beneath this one.
        SetUp();
        RefPtr<Sprite> sprite = centredSprite(c.texture());
        c.arrange(*sprite, *scene);
        SurfaceRenderer renderer;
        ASSERT_TRUE(renderer.isValid());
        renderer.render();
        for (const Sample& s : c.samples) {
            EXPECT_TRUE(near(at(renderer, s.point.x, s.point.y), s.color))
                << "at " << s.point.x << "," << s.point.y;
        }
    }
}

TEST_F(SurfaceRendererTest, ImagesAtTwiceTheDesignSizeStaySharpOnAHighDpiTarget) {
    // Four pixel columns per point at 2x: red, blue stripes one image pixel wide.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    // Even columns are red and odd ones blue, so any filtering between neighbours would show as
    // purple.
    for (int x = 0; x < 8; ++x) {
        SDL_Rect column{x, 0, 1, 8};
        SDL_FillRect(s, &column,
                     x % 2 ? SDL_MapRGBA(s->format, 0, 0, 255, 255)
                           : SDL_MapRGBA(s->format, 255, 0, 0, 255));
    }
    RefPtr<Sprite> sprite = Sprite::createWithTexture(Texture::createWithSurface(s));
    // With the anchor in the bottom left corner, the image's left edge is at design x 100, which
    // is screen column 200 at two pixels per point.
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    SurfaceRenderer renderer(1920, 2560);  // two pixels per design point
    renderer.render();
    // Image pixel i covers screen pixel 200 + i (a design point is two of each).
    const int y = 2560 - 200 - 4;
    EXPECT_TRUE(near(pixel(renderer.surface(), 200, y), kRed, 40));
    EXPECT_TRUE(near(pixel(renderer.surface(), 201, y), kBlue, 40));
    EXPECT_TRUE(near(pixel(renderer.surface(), 206, y), kRed, 40));
    EXPECT_TRUE(near(pixel(renderer.surface(), 207, y), kBlue, 40));

    // At one pixel per point the same image is halved, filtered into the average colour.
    SurfaceRenderer small;
    small.render();
    // The image now covers 4 x 4 pixels, columns 100 to 103 and rows 1176 to 1179. Each pixel
    // averages a red and a blue column, giving about 128 of both.
    EXPECT_TRUE(near(pixel(small.surface(), 101, 1280 - 102), {128, 0, 128}, 30));
}

TEST_F(SurfaceRendererTest, EdgesOfTransparentImagesBlendWithoutADarkSeam) {
    // A red square inside a transparent border whose pixels are black, as image files keep
    // them; enlarged eight times, the filtered edge must run from red straight to the felt.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    SDL_Rect inner{2, 2, 4, 4};
    SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    RefPtr<Sprite> sprite = Sprite::createWithTexture(Texture::createWithSurface(s));
    sprite->setPosition(480, 640);
    sprite->setScale(16);  // 4 points at 16x: 64 pixels, 8 per image pixel
    scene->addChild(sprite);
    SurfaceRenderer renderer;
    renderer.render();
    int blended = 0;
    // The enlarged image covers columns 448 to 511 and its red square starts two image pixels in,
    // at 464. This walks the left half, from the transparent border over the edge into solid red.
    for (int x = 448; x < 480; ++x) {
        const Rgb c = pixel(renderer.surface(), x, 640);
        // Red has no green, so the green left over tells how much felt shows through: half the
        // felt's green means t = 0.5.
        const float t = 1.0f - static_cast<float>(c.g) / kFelt.g;  // share of red
        const float expectedRed = kFelt.r + t * (255 - kFelt.r);
        // If the border's black were mixed into the colour, an even blend would get only about 64
        // from the red image instead of 128, far outside the tolerance of 24.
        EXPECT_NEAR(c.r, expectedRed, 24) << "x " << x;
        if (t > 0.1f && t < 0.9f) ++blended;
    }
    EXPECT_GT(blended, 2);  // the edge is filtered, not cut
}

TEST_F(SurfaceRendererTest, ALetterboxShowsTheWholeDesignAreaAndTheBackgroundBeyondIt) {
    RefPtr<Sprite> corner = Sprite::createWithTexture(solid(20, 20, kRed));
    // Ten points square and left at the origin, it fills the bottom left corner of the design
    // area: columns 320 to 329 and rows 1270 to 1279 of the wide surface.
    corner->setAnchorPoint({0, 0});
    scene->addChild(corner, 1);
    SurfaceRenderer wide(1600, 1280);  // bars of 320 pixels left and right
    wide.render();
    EXPECT_TRUE(near(pixel(wide.surface(), 325, 1275), kRed));
    EXPECT_TRUE(near(pixel(wide.surface(), 315, 1275), kFelt));
    EXPECT_TRUE(near(pixel(wide.surface(), 100, 640), kFelt));

    // The table's background, larger than the design area, fills the bars.
    RefPtr<Sprite> background = Sprite::createWithTexture(solid(400, 300, kBlue));
    background->setPosition(480, 640);
    // 400 x 300 pixels are 200 x 150 points, so at 10x the sprite spans design x -520 to 1480. The
    // surface shows -320 to 1280, so both bars are covered.
    background->setScale(10);
    scene->addChild(background, -10);
    wide.render();
    EXPECT_TRUE(near(pixel(wide.surface(), 100, 640), kBlue));
    // The corner was added with order 1 and the background with -10, so the corner stays on top
    // although it was added first.
    EXPECT_TRUE(near(pixel(wide.surface(), 325, 1275), kRed));
}

TEST_F(SurfaceRendererTest, TheBarsContinueADesignSizedBackgroundMirrored) {
    // 960 x 1280 points: left half red, right half blue.
    RefPtr<Sprite> background = Sprite::createWithTexture(bands(1920, 2560, false, {kRed, kBlue}));
    background->setPosition(480, 640);
    scene->addChild(background, -10);
    SurfaceRenderer wide(1600, 1280);  // the design area spans pixels 320 to 1280
    wide.render();
    EXPECT_TRUE(near(pixel(wide.surface(), 330, 640), kRed));
    // Column 310 is 10 pixels outside the edge at 320 and mirrors column 330. A repeated copy
    // instead of a mirrored one would put the blue right-hand edge here.
    EXPECT_TRUE(near(pixel(wide.surface(), 310, 640), kRed));  // mirrored: red meets red
    // The far end of the bar, 310 pixels out, mirrors column 630, which is still left of the
    // colour change at 800.
    EXPECT_TRUE(near(pixel(wide.surface(), 10, 640), kRed));
    EXPECT_TRUE(near(pixel(wide.surface(), 1270, 640), kBlue));
    EXPECT_TRUE(near(pixel(wide.surface(), 1290, 640), kBlue));  // and blue meets blue
    EXPECT_TRUE(near(pixel(wide.surface(), 1590, 640), kBlue));
    // The spare 320 rows make bars of 160 each. Mirroring up and down leaves left and right alone,
    // so red stays left and blue right.
    SurfaceRenderer tall(960, 1600);  // bars above and below
    tall.render();
    EXPECT_TRUE(near(pixel(tall.surface(), 100, 10), kRed));
    EXPECT_TRUE(near(pixel(tall.surface(), 900, 1590), kBlue));

    // A picture with transparent parts is no background to repeat: the bars stay felt.
    background->setOpacity(200);
    wide.render();
    EXPECT_TRUE(near(pixel(wide.surface(), 100, 640), kFelt));
}

TEST_F(SurfaceRendererTest, AFadeCoversTheBarsToo) {
    RefPtr<Sprite> background = Sprite::createWithTexture(solid(1920, 2560, kWhite));
    background->setPosition(480, 640);
    scene->addChild(background);
    director->replaceScene(TransitionFade::create(2.0f, Scene::create()));
    director->tick(0.0f);
    // The first half of the two-second fade covers the old scene, so after one second the cover is
    // complete.
    director->tick(1.0f);  // half-way: all black
    SurfaceRenderer wide(1600, 1280);
    wide.render();
    EXPECT_TRUE(near(pixel(wide.surface(), 800, 640), {0, 0, 0}));
    // The white background has exactly the design size and would be mirrored into this bar, so
    // black here means the fade covers it as well.
    EXPECT_TRUE(near(pixel(wide.surface(), 100, 640), {0, 0, 0}));
}

TEST_F(SurfaceRendererTest, AFadeDarkensTheSceneHalfWayThroughItsFirstHalf) {
    RefPtr<Sprite> background = Sprite::createWithTexture(solid(200, 200, kWhite));
    background->setPosition(480, 640);
    background->setScale(20);
    scene->addChild(background);
    director->replaceScene(TransitionFade::create(2.0f, Scene::create()));
    director->tick(0.0f);
    director->tick(0.5f);  // a quarter of the way: the old scene half covered
    SurfaceRenderer renderer;
    renderer.render();
    // After 0.5 s of the 1 s first half the black is at half strength: 255 / 2 is about 128.
    EXPECT_TRUE(near(at(renderer, 480, 640), {128, 128, 128}, 6));
}

TEST_F(SurfaceRendererTest, TextIsDrawnInItsMeasuredBlockAndSetOnlyWhenItChanges) {
    // Has to come before the label is created, because TextNode::create() measures the text at
    // once.
    SdlTextMeasure::install();
    ASSERT_TRUE(SdlTextMeasure::hasFont());
    TextStyle style;
    style.fontSize = 48;
    RefPtr<TextNode> label = TextNode::create("Solitaire", style);
    label->setPosition(100, 600);
    scene->addChild(label);
    const Size block = label->getContentSize();
    ASSERT_GT(block.width, 150);
    ASSERT_GT(block.height, 40);

    SurfaceRenderer renderer;
    renderer.render();
    int inkLeft = 960;
    int inkRight = -1;
    int outside = 0;
    for (int y = 0; y < 1280; y += 1) {
        for (int x = 0; x < 960; x += 1) {
            const Rgb c = pixel(renderer.surface(), x, y);
            // Tells ink from felt by its red channel, which relies on the felt's red being below
            // 128.
            if (c.r < 128) continue;
            const float dx = static_cast<float>(x);
            const float dy = 1280.0f - static_cast<float>(y);
            // The block runs right and up from the label's position (100, 600). One pixel of slack
            // on each side allows for rounding.
            const bool inside =
                dx >= 99 && dx <= 101 + block.width && dy >= 599 && dy <= 601 + block.height;
            if (!inside) ++outside;
            inkLeft = std::min(inkLeft, x);
            inkRight = std::max(inkRight, x);
        }
    }
    EXPECT_EQ(outside, 0);
    // Together with the next check this shows that the text fills its block: ink begins within 10
    // pixels of the left edge and ends within 12 of the right.
    EXPECT_LT(inkLeft, 110);
    EXPECT_GT(inkRight, 100 + block.width - 12);

    // From here the counter must stand still for an unchanged frame and go up by exactly one for a
    // new text and for a new scale.
    const unsigned long setOnce = renderer.canvas().texts().renders();
    renderer.render();
    EXPECT_EQ(renderer.canvas().texts().renders(), setOnce);
    label->text = "Klondike";
    renderer.render();
    EXPECT_EQ(renderer.canvas().texts().renders(), setOnce + 1);
    label->setScale(1.5f);  // larger on screen: set again at the larger size
    renderer.render();
    EXPECT_EQ(renderer.canvas().texts().renders(), setOnce + 2);
}

// A clock's next second is set into the texture of the one it replaces, and the picture is
// the one a texture of its own gives; a counter changing for a long game keeps only a few
// of its old values.
TEST_F(SurfaceRendererTest, AChangedTextOfTheSameSizeIsSetIntoTheTextureItReplaces) {
    SdlTextMeasure::install();
    ASSERT_TRUE(SdlTextMeasure::hasFont());
    TextStyle style;
    style.fontSize = 40;
    RefPtr<TextNode> clock = TextNode::create("00:15", style);
    clock->setPosition(300, 600);
    scene->addChild(clock);

    SurfaceRenderer renderer;
    renderer.render();
    const unsigned long made = renderer.canvas().texts().texturesMade();
    clock->text = "00:16";
    renderer.render();
    EXPECT_EQ(renderer.canvas().texts().texturesMade(), made) << "the same size: reused";
    // Only one entry is left, so the old reading does not stay in the cache beside the new one.
    EXPECT_EQ(renderer.canvas().texts().size(), 1u);

    // A second renderer with a cache of its own sets "00:16" into a new texture, as the reference
    // for the reused one.
    SurfaceRenderer fresh;
    fresh.render();
    ASSERT_EQ(fresh.canvas().texts().texturesMade(), 1u);
    const SDL_Surface* a = renderer.surface();
    const SDL_Surface* b = fresh.surface();
    // Equal byte counts are needed before comparing memory; with different ones, memcmp could read
    // past the end of a surface.
    ASSERT_EQ(a->h * a->pitch, b->h * b->pitch);
    EXPECT_EQ(std::memcmp(a->pixels, b->pixels, static_cast<std::size_t>(a->h * a->pitch)), 0);

    // The strings grow from one digit to three, so not every value can fit the block before it.
    // The limits below therefore allow a few new textures, but nowhere near 300.
    for (int moves = 1; moves <= 300; ++moves) {
        clock->text = "Moves: " + std::to_string(moves);
        renderer.render();
    }
    EXPECT_LE(renderer.canvas().texts().size(), 40u);
    EXPECT_LT(renderer.canvas().texts().texturesMade(), made + 10);
}

TEST_F(SurfaceRendererTest, AScreenshotIsThePngOfWhatWasDrawn) {
    centredSprite(solid(200, 100, kRed));
    testing_support::TempDir dir;
    ASSERT_TRUE(SurfaceRenderer::screenshot(dir.file("shot.png")));
    SDL_Surface* loaded = IMG_Load(dir.file("shot.png").c_str());
    ASSERT_NE(loaded, nullptr);
    // IMG_Load picks a format to suit the file, so the picture is converted to a known 32-bit one
    // before its pixels are read.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(shot->w, 960);
    EXPECT_EQ(shot->h, 1280);
    EXPECT_TRUE(near(pixel(shot, 480, 640), kRed));
    EXPECT_TRUE(near(pixel(shot, 10, 10), kFelt));
    SDL_FreeSurface(shot);
}
