// The baseline: an empty SDL window of the game's size with a vsync renderer that clears
// once and then sleeps on its events. Prints what the idle game prints. With --renderer
// software it draws as the game does without a graphics card: SDL's software renderer on
// the window's own pixels, no OpenGL loaded.
#include <sys/resource.h>
#include <time.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void clear(SDL_Renderer* renderer) {
    SDL_SetRenderDrawColor(renderer, 10, 58, 32, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

// Waits for events until the time comes; redraws when the window is uncovered.
bool sleepUntil(SDL_Renderer* renderer, double deadline) {
    for (double now = wallSeconds(); now < deadline; now = wallSeconds()) {
        SDL_Event event;
        const int ms = static_cast<int>(std::ceil((deadline - now) * 1000));
        if (!SDL_WaitEventTimeout(&event, ms)) continue;
        if (event.type == SDL_QUIT) return false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            clear(renderer);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    double measured = 10;
    bool software = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) measured = std::atof(argv[++i]);
        if (!std::strcmp(argv[i], "--renderer") && i + 1 < argc)
            software = !std::strcmp(argv[++i], "software");
    }
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Rect usable{0, 0, 1280, 1024};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int height = static_cast<int>(std::lround(usable.h * 0.85));
    SDL_Window* window =
        SDL_CreateWindow("Baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, height * 3 / 4,
                         height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    const Uint32 wanted =
        software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, wanted) : nullptr;
    if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return 1;
    clear(renderer);
    std::printf("first-frame\n");
    std::fflush(stdout);
    const double start = wallSeconds();
    int status = 0;
    if (sleepUntil(renderer, start + 1.0)) {
        const double cpuStart = cpuSeconds();
        const double wallStart = wallSeconds();
        sleepUntil(renderer, wallStart + measured);
        std::printf("idle-cpu %.6f %.6f\n", cpuSeconds() - cpuStart, wallSeconds() - wallStart);
    } else {
        status = 1;
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
