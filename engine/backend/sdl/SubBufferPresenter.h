#pragma once

#include <memory>

#include "engine/backend/sdl/DrawList.h"

struct SDL_Renderer;

namespace engine {

// Puts only the changed rectangle of a frame on screen, where OpenGL on X offers
// GLX_MESA_copy_sub_buffer (Mesa's drivers, the software ones too): the rectangle is copied
// from the back buffer to the window and the back buffer is never swapped, so it keeps
// the whole picture for the next frame. A small change then costs the pixels it touches;
// a swap would hand back an undefined back buffer and cost a copy of the whole window.
class SubBufferPresenter {
  public:
    // Null when the renderer is not OpenGL on X or the extension is missing.
    static std::unique_ptr<SubBufferPresenter> create(SDL_Renderer* renderer);

    // Sends what was drawn and copies `area` (pixels, top-left origin, of a drawable
    // `height` pixels high) to the window.
    void present(const PixelRect& area, int height);
    // True when the window on the X server is `width` x `height` pixels, the size SDL reports.
    // They differ for a while after a resize, and for good where no window manager grants a
    // full screen: SDL then reports the screen's size for a window that kept its own, and a
    // rectangle of the reported size is not in the back buffer.
    bool drawableIs(int width, int height) const;

  private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w,
                                   int h);
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using QueryDrawable = void (*)(void* display, unsigned long drawable, int attribute,
                                   unsigned int* value);

    bool flushToWindow(void*& display, unsigned long& drawable) const;

    SubBufferPresenter(SDL_Renderer* renderer, CopySubBuffer copy, CurrentDisplay display,
                       CurrentDrawable drawable, QueryDrawable query)
        : renderer_(renderer), copy_(copy), display_(display), drawable_(drawable), query_(query) {}

    SDL_Renderer* renderer_;
    CopySubBuffer copy_;
    CurrentDisplay display_;
    CurrentDrawable drawable_;
    QueryDrawable query_;
};

}  // namespace engine
