/*
 * Copies a rectangle of OpenGL's back buffer to an X window through GLX functions looked up at run
 * time. The factory checks renderer, video driver, functions and extension before it builds a
 * presenter around the function pointers. Both public operations then flush SDL's queued drawing
 * and ask for the current display and drawable anew, so no window handle is kept between calls.
 */
#include "engine/backend/sdl/SubBufferPresenter.h"

#include <SDL.h>

#include <cstring>

namespace engine {

namespace {

// Whole words of a space-separated extension list.
bool listed(const char* extensions, const char* name) {
    const std::size_t n = std::strlen(name);
    // A hit inside a longer name is passed over: looking for "GLX_a" in "GLX_ab GLX_a", the first
    // hit is followed by 'b', so the search resumes behind it and finds the second. A null list
    // gives false.
    for (const char* at = extensions; at && (at = std::strstr(at, name)); at += n) {
        const bool starts = at == extensions || at[-1] == ' ';
        if (starts && (at[n] == ' ' || at[n] == '\0')) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<SubBufferPresenter> SubBufferPresenter::create(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    const char* video = SDL_GetCurrentVideoDriver();
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::strcmp(info.name, "opengl") != 0 || !video || std::strcmp(video, "x11") != 0) {
        return nullptr;
    }
    using QueryExtensions = const char* (*)(void*, int);
    auto query =
        reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto display = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    auto drawable =
        reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    auto size = reinterpret_cast<QueryDrawable>(SDL_GL_GetProcAddress("glXQueryDrawable"));
    if (!query || !display || !drawable || !copy || !size) return nullptr;
    // The renderer's context is current once it has drawn; a flush makes sure.
    SDL_RenderFlush(renderer);
    void* x = display();
    // A non-null address does not prove support, as GLX may return one for a function the driver
    // lacks; the extension list of screen 0 decides.
    if (!x || !drawable() || !listed(query(x, 0), "GLX_MESA_copy_sub_buffer")) return nullptr;
    return std::unique_ptr<SubBufferPresenter>(
        new SubBufferPresenter(renderer, copy, display, drawable, size));
}

// Sends what was drawn and finds the window it went to: false when there is none.
bool SubBufferPresenter::flushToWindow(void*& display, unsigned long& drawable) const {
    SDL_RenderFlush(renderer_);
    display = display_();
    drawable = drawable_();
    return display && drawable;
}

void SubBufferPresenter::present(const PixelRect& area, int height) {
    void* x = nullptr;
    unsigned long target = 0;
    // The flush runs before the empty test, so an empty area still sends the drawing. For the flip
    // below, a height of 600 with y 100 and h 50 gives a bottom row of 450.
    if (!flushToWindow(x, target) || area.empty()) return;
    // GL counts rows from the bottom.
    copy_(x, target, area.x, height - (area.y + area.h), area.w, area.h);
}

bool SubBufferPresenter::drawableIs(int width, int height) const {
    constexpr int kGlxWidth = 0x801D;
    constexpr int kGlxHeight = 0x801E;
    void* x = nullptr;
    unsigned long target = 0;
    if (!flushToWindow(x, target)) return false;
    unsigned int w = 0;
    unsigned int h = 0;
    query_(x, target, kGlxWidth, &w);
    query_(x, target, kGlxHeight, &h);
    return static_cast<int>(w) == width && static_cast<int>(h) == height;
}

}  // namespace engine
