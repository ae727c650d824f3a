#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/backend/sdl/Viewport.h"

struct SDL_Rect;
struct SDL_Window;
struct SDL_Renderer;

namespace engine {

// The game's desktop window and its renderer. It opens portrait at the design area's
// 3:4, as large as 85% of the screen height allows, resizable and high-DPI aware: the
// renderer draws at the drawable's pixel size, not at window points.
class Window {
  public:
    // What draws the window. Without a graphics card OpenGL is itself a software
    // rasterizer, and a heavy one (its code generator alone is tens of megabytes, and it
    // wakes its threads for every small redraw), so there SDL's own software renderer draws
    // on the window's pixels and puts only the changed rectangle on screen.
    enum class Renderer {
        Chosen,       // software without a graphics card, else accelerated; SDL_RENDER_DRIVER
                      // set by the player stands
        Software,     // SDL's software renderer on the window's surface
        Accelerated,  // OpenGL or whatever SDL takes first
    };

    struct Options {
        std::string title = "Solitaire";
        Renderer renderer = Renderer::Chosen;
        bool fullscreen = false;
        std::string iconFile;  // a PNG; when empty or unreadable the icon is drawn in code
        Size design{960, 1280};
    };

    // Null when SDL has no video or no renderer could be made (logged).
    static std::unique_ptr<Window> create(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    std::uint32_t id() const;
    bool hasVsync() const { return vsync_; }

    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    bool isFullscreen() const { return fullscreen_; }
    bool isMinimized() const;

    int windowWidth() const;
    int windowHeight() const;
    // The drawable's mapping of the design area: letterboxed in a window, filled without
    // borders on a portrait full screen (a phone's shape).
    Viewport viewport() const { return viewport(design_); }
    Viewport viewport(Size design) const;

    // Gives the window its icon (the file of the options, else the one drawn in code). The
    // loop calls it once the first frame is on screen: painting the icon takes longer than
    // drawing that frame, and nobody sees an icon before the window.
    void showIcon();

    // The pixels last drawn and not yet presented, saved as PNG.
    bool saveScreenshot(const std::string& pngFile) const;

    // The window size the game opens with on a screen of this usable size, in points.
    static void initialSize(int screenWidth, int screenHeight, int& width, int& height);

  private:
    Window() = default;
    bool open(const Options& options);
    bool createRenderer(Renderer renderer, const SDL_Rect& screen);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoInitialized_ = false;
    bool vsync_ = false;
    bool fullscreen_ = false;
    Size design_;
    std::string iconFile_;
    bool iconShown_ = false;
};

}  // namespace engine
