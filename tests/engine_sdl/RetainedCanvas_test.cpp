#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "CanvasPixels.h"
#include "engine/backend/sdl/SdlCanvas.h"
#include "engine/backend/sdl/SdlTextMeasure.h"
#include "engine/backend/sdl/Window.h"
#include "engine/core/Core.h"

using namespace engine;
using namespace canvas_pixels;

namespace engine {
// For the names of the tests run on each renderer.
void PrintTo(Window::Renderer renderer, std::ostream* out) {
    *out << (renderer == Window::Renderer::Software ? "software" : "OpenGL");
}
}  // namespace engine

namespace {

class Label : public Node {
  public:
    static RefPtr<Label> create(const std::string& text) {
        RefPtr<Label> label(new Label());
        label->text = text;
        return label;
    }
    void draw(Canvas& canvas, const AffineTransform& toWorld, float opacity) override {
        TextStyle style;
        style.fontSize = 40;
        canvas.drawText(text, style, toWorld, getColor(), opacity);
    }
    std::string text;
};

// A table at rest: a background, a few cards, a clock.
struct Table {
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Sprite> cards[3];
    RefPtr<Label> clock = Label::create("Time 00:00");

    Table() {
        RefPtr<Sprite> background = Sprite::createWithTexture(solid(64, 64, {20, 100, 50}));
        background->setPosition(480, 640);
        background->setScale(40);
        scene->addChild(background, -10);
        for (int i = 0; i < 3; ++i) {
            cards[i] =
                Sprite::createWithTexture(bands(200, 280, true, {{250, 250, 250}, {200, 0, 0}}));
            cards[i]->setPosition(200 + 250.0f * static_cast<float>(i), 700);
            scene->addChild(cards[i], i);
        }
        clock->setPosition(600, 1200);
        scene->addChild(clock, 10);
        Director::getInstance()->runWithScene(scene);
    }
    void change() {
        cards[0]->setPosition(230, 650);
        cards[1]->setOpacity(100);
        clock->text = "Time 00:01";
    }
};

class RetainedCanvasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        director->reset();
        director->setDesignResolutionSize(960, 1280, ResolutionPolicy::NoBorder);
        SdlTextMeasure::install();
    }
    void TearDown() override { director->reset(); }
    bool frame(SdlCanvas& canvas, const Viewport& viewport) {
        canvas.beginFrame(viewport, {10, 58, 32});
        director->draw(canvas);
        return canvas.endFrame();
    }
    Director* director = Director::getInstance();
};

// A surface drawn by SDL's software renderer, through a retained canvas.
struct SoftwarePicture {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::optional<SdlCanvas> canvas;
    Viewport viewport;

    SoftwarePicture(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface)),
          viewport({960, 1280}, w, h, Viewport::Fit::ShowAll) {
        canvas.emplace(renderer, SdlCanvas::Mode::Retained);
    }
    ~SoftwarePicture() {
        canvas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

bool isWhole(PixelRect r, const Viewport& v) {
    return r.x == 0 && r.y == 0 && r.w == v.pixelWidth() && r.h == v.pixelHeight();
}

// A real window, drawn by SDL's software renderer (the choice without a graphics card) and
// by OpenGL (Mesa's software one under Xvfb). These tests run under xvfb-run (their own
// ctest entry); with SDL's dummy driver there is no such window.
class RetainedCanvasUnderX : public RetainedCanvasTest,
                             public ::testing::WithParamInterface<Window::Renderer> {
  protected:
    void SetUp() override {
        RetainedCanvasTest::SetUp();
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (driver && std::string(driver) == "dummy") GTEST_SKIP() << "needs a display (xvfb-run)";
        Window::Options options;
        options.renderer = GetParam();
        window = Window::create(options);
        if (!window) GTEST_SKIP() << "no window";
        retained.emplace(window->renderer(), SdlCanvas::Mode::Retained);
    }
    bool swapsFrames() const { return GetParam() == Window::Renderer::Accelerated; }
    void TearDown() override {
        retained.reset();
        window.reset();
        RetainedCanvasTest::TearDown();
    }
    // With OpenGL the first frame is shown by a swap, after which the back buffer is
    // unknown: the next frame is drawn whole too. Partial redraws start after these.
    void showFirstFrames(const Viewport& v) {
        ASSERT_TRUE(frame(*retained, v));
        retained->present();
        if (!swapsFrames()) return;
        ASSERT_TRUE(frame(*retained, v));
        EXPECT_TRUE(isWhole(retained->lastDamage(), v));
        retained->present();
    }
    std::unique_ptr<Window> window;
    std::optional<SdlCanvas> retained;
};

}  // namespace

TEST_F(RetainedCanvasTest, AFrameThatDrawsTheSameIsNotDrawnAgain) {
    SoftwarePicture picture(480, 640);
    {
        SdlCanvas& canvas = *picture.canvas;
        const Viewport v = picture.viewport;
        Table table;
        EXPECT_TRUE(frame(canvas, v));
        EXPECT_FALSE(frame(canvas, v));
        EXPECT_FALSE(frame(canvas, v));
        table.change();
        EXPECT_TRUE(frame(canvas, v));
        EXPECT_TRUE(canvas.redrawsPartially());
        EXPECT_FALSE(isWhole(canvas.lastDamage(), v));
        EXPECT_FALSE(frame(canvas, v));
        canvas.invalidate();
        EXPECT_TRUE(frame(canvas, v));
        // A new mapping (the window resized) is a whole new picture.
        const Viewport wider({960, 1280}, 480, 500, Viewport::Fit::ShowAll);
        EXPECT_TRUE(frame(canvas, wider));
        EXPECT_TRUE(isWhole(canvas.lastDamage(), wider));
    }
}

// An image whose every texel differs from its neighbours, with a soft transparent rim: a
// copy moved by a fraction of a texel, or blended twice, shows.
RefPtr<Texture> speckled(int width, int height, unsigned seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    auto* pixels = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int rim = std::min({x, y, width - 1 - x, height - 1 - y});
            const auto alpha = static_cast<Uint8>(std::min(255, 40 + rim * 50));
            pixels[y * s->pitch / 4 + x] =
                SDL_MapRGBA(s->format, static_cast<Uint8>(seed >> 24),
                            static_cast<Uint8>(seed >> 16), static_cast<Uint8>(seed >> 8), alpha);
        }
    }
    return Texture::createWithSurface(s);
}

// SDL's software renderer (the window's where there is no graphics card) keeps its picture
// on the surface it draws on, so a changed frame redraws only the changed rectangle. Cards
// are scaled copies, which that renderer would shift by a fraction of a texel where the clip
// cuts them; each partly redrawn frame must be exactly the whole frame, pixel for pixel,
// whatever moves where: cards half off the picture, mirrored, turned, faded, over text.
TEST_F(RetainedCanvasTest, OnTheSoftwareRendererAPartlyRedrawnFrameIsTheWholeFrame) {
    SoftwarePicture picture(517, 689);
    SDL_Surface* surface = picture.surface;
    {
        SdlCanvas& canvas = *picture.canvas;
        const Viewport v = picture.viewport;
        Table table;
        RefPtr<Sprite> cards[6];
        for (int i = 0; i < 6; ++i) {
            cards[i] = Sprite::createWithTexture(speckled(93 + i, 131 - i, 7u + i));
            cards[i]->setPosition(150 + 120.0f * static_cast<float>(i), 400);
            cards[i]->setScale(1.1f + 0.13f * static_cast<float>(i));
            table.scene->addChild(cards[i], 20 + i);
        }
        // (A card may go from one place off the picture to another: a frame of no change.)
        cards[1]->setFlippedX(true);
        cards[2]->setRotation(17);
        cards[3]->setOpacity(140);
        cards[4]->setScaleX(-1.3f);
        ASSERT_TRUE(frame(canvas, v));
        std::vector<Uint32> partly(static_cast<std::size_t>(surface->h) * surface->pitch / 4);
        unsigned seed = 2024;
        auto next = [&seed](int below) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<unsigned>(below));
        };
        int partial = 0;
        for (int step = 0; step < 60; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            Sprite& card = *cards[next(6)];
            card.setPosition(static_cast<float>(next(1200) - 120),
                             static_cast<float>(next(1520) - 120));
            if (next(4) == 0) card.setOpacity(static_cast<std::uint8_t>(80 + next(176)));
            if (next(5) == 0) table.clock->text = "Time 00:" + std::to_string(10 + step);
            card.setLocalZOrder(40 + step);
            const bool changed = frame(canvas, v);
            const PixelRect damage = canvas.lastDamage();
            if (changed && !isWhole(damage, v)) ++partial;
            std::memcpy(partly.data(), surface->pixels, partly.size() * 4);
            canvas.invalidate();
            ASSERT_TRUE(frame(canvas, v));
            int differing = 0;
            const auto* whole = static_cast<const Uint32*>(surface->pixels);
            for (std::size_t i = 0; i < partly.size(); ++i) differing += partly[i] != whole[i];
            ASSERT_EQ(differing, 0)
                << "redrawn: " << damage.x << "," << damage.y << " " << damage.w << "x" << damage.h;
        }
        EXPECT_GT(partial, 40) << "most of these frames change only a part";
    }
}

// In the window a changed frame redraws only the changed rectangle; the picture must be
// exactly what a whole redraw gives.
TEST_P(RetainedCanvasUnderX, APartlyRedrawnFrameEqualsAWholeRedraw) {
    SdlCanvas& canvas = *retained;
    if (!canvas.redrawsPartially()) GTEST_SKIP() << "no accelerated renderer";
    const Viewport v = window->viewport();
    auto readBack = [&] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, v.pixelWidth(), v.pixelHeight(), 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
        SDL_RenderReadPixels(window->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels,
                             s->pitch);
        return std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>(s, SDL_FreeSurface);
    };

    Table table;
    showFirstFrames(v);
    table.change();
    ASSERT_TRUE(frame(canvas, v));
    const PixelRect damage = canvas.lastDamage();
    EXPECT_FALSE(isWhole(damage, v));
    EXPECT_LT(damage.w * damage.h, v.pixelWidth() * v.pixelHeight() / 2);
    auto partly = readBack();
    canvas.present();
    canvas.invalidate();
    ASSERT_TRUE(frame(canvas, v));
    auto whole = readBack();

    int differing = 0;
    for (int y = 0; y < v.pixelHeight(); ++y) {
        for (int x = 0; x < v.pixelWidth(); ++x) {
            if (!near(pixel(partly.get(), x, y), pixel(whole.get(), x, y), 2)) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    // And the change is there: the first card moved off its old place.
    const Vec2 oldPlace = v.toPixel({120, 800});
    EXPECT_TRUE(near(pixel(whole.get(), static_cast<int>(oldPlace.x), static_cast<int>(oldPlace.y)),
                     {20, 100, 50}));
}

// A clock's change a second sends the driver the clock and what lies under it, not the
// cards elsewhere on the table: each command costs a software OpenGL its setup even when
// the clip rectangle leaves it nothing to paint.
TEST_P(RetainedCanvasUnderX, AChangedClockSendsOnlyWhatTouchesItsRectangle) {
    SdlCanvas& canvas = *retained;
    if (!canvas.redrawsPartially()) GTEST_SKIP() << "no accelerated renderer";
    const Viewport v = window->viewport();
    Table table;
    showFirstFrames(v);
    EXPECT_EQ(canvas.lastCommandsDrawn(), 5u);  // background, three cards, clock
    table.clock->text = "Time 00:01";
    ASSERT_TRUE(frame(canvas, v));
    EXPECT_EQ(canvas.lastCommandsDrawn(), 2u) << "the background and the clock";
    canvas.present();
}

// A window that grows or shrinks between frames, the first time before its first frame (a
// start in full screen): the first frame of each size is drawn whole and shown by a swap
// (copying a rectangle of the new size out of the old back buffer would be an X error that
// ends the program), and the next change is drawn whole again.
TEST_P(RetainedCanvasUnderX, AResizedWindowIsShownWholeAndTheGameGoesOn) {
    SdlCanvas& canvas = *retained;
    Table table;
    for (const auto& [w, h] : {std::pair{1200, 700}, {500, 640}, {900, 1000}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SDL_SetWindowSize(window->sdlWindow(), w, h);
        SDL_PumpEvents();
        const Viewport v = window->viewport();
        ASSERT_TRUE(frame(canvas, v));
        EXPECT_TRUE(isWhole(canvas.lastDamage(), v));
        canvas.present();
        table.change();
        ASSERT_TRUE(frame(canvas, v));
        if (swapsFrames()) {
            EXPECT_TRUE(isWhole(canvas.lastDamage(), v))
                << "the back buffer after a swap is unknown";
        }
        canvas.present();
        table.cards[2]->setPosition(700, 600);
        ASSERT_TRUE(frame(canvas, v));
        EXPECT_FALSE(isWhole(canvas.lastDamage(), v));
        canvas.present();
        table.cards[2]->setPosition(700, 700);
        table.cards[0]->setPosition(200, 700);
        table.cards[1]->setOpacity(255);
        table.clock->text = "Time 00:00";
    }
}

// Full screen where no window manager grants it (Xvfb alone): SDL reports the screen's size
// while the window on the server keeps its own. Frames are shown by swaps until the sizes
// agree; copying a rectangle of the reported size would be an X error that ends the program.
TEST_P(RetainedCanvasUnderX, AFullScreenTheServerNeverGrantsEndsNothing) {
    SdlCanvas& canvas = *retained;
    Table table;
    ASSERT_TRUE(frame(canvas, window->viewport()));
    canvas.present();
    SDL_SetWindowFullscreen(window->sdlWindow(), SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_PumpEvents();
    for (int i = 0; i < 3; ++i) {
        table.cards[0]->setPosition(230, 650 + 10 * i);
        ASSERT_TRUE(frame(canvas, window->viewport()));
        canvas.present();
        table.cards[2]->setPosition(700, 600 + 10 * i);
        ASSERT_TRUE(frame(canvas, window->viewport()));
        canvas.present();
    }
    SDL_SetWindowFullscreen(window->sdlWindow(), 0);
    SDL_PumpEvents();
    table.change();
    ASSERT_TRUE(frame(canvas, window->viewport()));
    canvas.present();
}

INSTANTIATE_TEST_SUITE_P(Renderers, RetainedCanvasUnderX,
                         ::testing::Values(Window::Renderer::Software,
                                           Window::Renderer::Accelerated),
                         [](const ::testing::TestParamInfo<Window::Renderer>& param) {
                             return param.param == Window::Renderer::Software ? "Software"
                                                                              : "OpenGL";
                         });
