// Preloaded into a program under measurement (LD_PRELOAD): wraps SDL_RenderPresent,
// SDL_UpdateWindowSurfaceRects (a software-drawn frame shown as its changed rectangle), and
// glXCopySubBufferMESA where a program asks SDL for it (the same with OpenGL), to note the
// monotonic time of the first frame put on screen and to count the frames, in a small file the
// benchmark mapped for it (BENCH_PRESENT_FILE). It changes nothing else, so the game and the bare
// window are measured by the same means, without their cooperation.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "bench/desktop/PresentProbe.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Rect;

namespace {

PresentRecord* record() {
    static PresentRecord* mapped = [] {
        const char* file = std::getenv("BENCH_PRESENT_FILE");
        if (!file) return static_cast<PresentRecord*>(nullptr);
        const int fd = open(file, O_RDWR);
        if (fd < 0) return static_cast<PresentRecord*>(nullptr);
        void* p = mmap(nullptr, sizeof(PresentRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        return p == MAP_FAILED ? nullptr : static_cast<PresentRecord*>(p);
    }();
    return mapped;
}

void noteFrame() {
    if (PresentRecord* r = record()) {
        if (r->frames == 0) {
            timespec t{};
            clock_gettime(CLOCK_MONOTONIC, &t);
            r->firstFrame = static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
        }
        __atomic_add_fetch(&r->frames, 1, __ATOMIC_RELAXED);
    }
}

using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);
CopySubBuffer realCopySubBuffer = nullptr;

void copySubBuffer(void* display, unsigned long drawable, int x, int y, int w, int h) {
    noteFrame();
    realCopySubBuffer(display, drawable, x, y, w, h);
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    noteFrame();
    if (real) real(renderer);
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    using Update = int (*)(SDL_Window*, const SDL_Rect*, int);
    static const auto real =
        reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
    noteFrame();
    return real ? real(window, rects, count) : -1;
}

extern "C" void* SDL_GL_GetProcAddress(const char* name) {
    using Lookup = void* (*)(const char*);
    static const auto real = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress"));
    void* found = real ? real(name) : nullptr;
    if (found && name && !std::strcmp(name, "glXCopySubBufferMESA")) {
        realCopySubBuffer = reinterpret_cast<CopySubBuffer>(found);
        return reinterpret_cast<void*>(&copySubBuffer);
    }
    return found;
}
