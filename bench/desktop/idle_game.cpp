// An idle game table on the real desktop backend: a background larger than the design
// area, a dealt Klondike layout of 52 card sprites and a clock label that changes every
// second, as a game left alone shows it. Prints "first-frame" when the first frame is on
// screen, then after a second of settling "idle-cpu CPU WALL" for the next --seconds.
#include <sys/resource.h>
#include <time.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/backend/sdl/DesktopBackend.h"
#include "engine/core/Core.h"

using namespace engine;

namespace {

// Adds user and system time of the whole process, so the difference between two readings is the
// CPU time spent by all its threads in between.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The monotonic clock doesn't jump when the system time is set. Its zero point is arbitrary, so
// only differences between readings mean anything.
double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Paints the whole surface grey, then the inner rectangle over it, so the border is the grey left
// showing. A 240 by 340 card with border 3 gets a 234 by 334 fill at (3, 3); with border 0 no grey
// remains.
RefPtr<Texture> filled(int w, int h, Uint8 r, Uint8 g, Uint8 b, int border = 0) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 90, 90, 90, 255));
    SDL_Rect inner{border, border, w - 2 * border, h - 2 * border};
    SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, r, g, b, 255));
    return Texture::createWithSurface(s);
}

class Label : public Node {
  public:
    static RefPtr<Label> create() { return RefPtr<Label>(new Label()); }
    void setText(const std::string& text) { text_ = text; }
    void draw(Canvas& canvas, const AffineTransform& toWorld, float opacity) override {
        TextStyle style;
        style.fontSize = 40;
        canvas.drawText(text_, style, toWorld, getColor(), opacity);
    }

  private:
    std::string text_;
};

// The clock callback keeps a reference to seconds, so the caller's variable must outlive the
// scheduled callback. The label is captured as its own RefPtr copy, which is why clock has to be
// assigned before the callback is made.
RefPtr<Scene> table(int& seconds, RefPtr<Label>& clock) {
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Sprite> background = Sprite::createWithTexture(filled(1024, 1024, 16, 96, 48));
    background->setPosition(480, 640);
    background->setScale(2.6f);  // beyond the design area, into the letterbox bars
    scene->addChild(background, -10);
    // All 52 sprites share these two textures.
    RefPtr<Texture> face = filled(240, 340, 250, 250, 245, 3);
    RefPtr<Texture> back = filled(240, 340, 40, 70, 160, 3);
    int z = 0;
    // Column n holds n + 1 cards, 28 in all, and only the last one placed is face up. It has the
    // highest z of its column, so it lies on top.
    for (int column = 0; column < 7; ++column) {
        for (int place = 0; place <= column; ++place) {
            RefPtr<Sprite> card = Sprite::createWithTexture(place == column ? face : back);
            card->setPosition(80 + column * 133.0f, 900 - place * 40.0f);
            scene->addChild(card, z++);
        }
    }
    // The other 24 cards complete the deck. Half a unit of shift per card puts the last at x =
    // 91.5, and z runs on from 28 to 51, below the clock's 100.
    for (int i = 0; i < 24; ++i) {
        RefPtr<Sprite> card = Sprite::createWithTexture(back);
        card->setPosition(80 + i * 0.5f, 1150);
        scene->addChild(card, z++);
    }
    clock = Label::create();
    clock->setPosition(600, 1200);
    clock->setText("Time 00:00");
    scene->addChild(clock, 100);
    scene->schedule(
        [&seconds, clock](float) {
            ++seconds;
            char text[32];
            // 75 seconds give "Time 01:15".
            std::snprintf(text, sizeof text, "Time %02d:%02d", seconds / 60, seconds % 60);
            clock->setText(text);
        },
        1.0f, "clock");
    return scene;
}

}  // namespace

int main(int argc, char** argv) {
    double measured = 10;
    std::string screenshot;
    int width = 0;
    int height = 0;
    DesktopBackend::Options options;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) measured = std::atof(argv[++i]);
        if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) screenshot = argv[++i];
        if (!std::strcmp(argv[i], "--fullscreen")) options.window.fullscreen = true;
        if (!std::strcmp(argv[i], "--window") && i + 1 < argc) {
            // Text that doesn't parse leaves the zeros in place, and "800" alone sets only the
            // width; in both cases the window keeps its created size.
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        }
    }
    Director* director = Director::getInstance();
    director->setDesignResolutionSize(960, 1280, ResolutionPolicy::NoBorder);
    director->setAnimationInterval(1.0 / 60);
    auto desktop = DesktopBackend::create(options);
    if (!desktop) return 1;
    if (width > 0 && height > 0) SDL_SetWindowSize(desktop->window().sdlWindow(), width, height);
    int seconds = 0;
    RefPtr<Label> clock;
    RefPtr<Scene> scene = table(seconds, clock);
    director->runWithScene(scene);

    desktop->setFrameHook([&](unsigned long frame) {
        // Later frames print nothing. The flush matters when stdout is a pipe, where the line
        // would otherwise wait in the buffer.
        if (frame != 1) return;
        std::printf("first-frame\n");
        std::fflush(stdout);
    });
    const double settle = 1.0;
    double cpuStart = 0;
    double wallStart = 0;
    // The callbacks hold references to locals of main, which stay alive because run() is called
    // before main returns.
    scene->scheduleOnce(
        [&](float) {
            cpuStart = cpuSeconds();
            wallStart = wallSeconds();
            if (!screenshot.empty()) desktop->requestScreenshot(screenshot);
        },
        static_cast<float>(settle), "measure");
    scene->scheduleOnce(
        [&](float) {
            // Prints the wall time that really passed rather than the requested length, so a late
            // callback doesn't distort the ratio of CPU to wall time.
            std::printf("idle-cpu %.6f %.6f\n", cpuSeconds() - cpuStart, wallSeconds() - wallStart);
            desktop->quit();
        },
        static_cast<float>(settle + measured), "done");
    const int status = desktop->run();
    // Goes to stderr, so stdout carries only the two result lines.
    std::fprintf(stderr,
                 "idle game: %lu ticks, %lu frames drawn, %lu idle sleeps, first frame %.3f s\n",
                 desktop->stats().ticks, desktop->stats().framesDrawn, desktop->stats().idleSleeps,
                 desktop->stats().firstFrameSeconds);
    return status;
}
