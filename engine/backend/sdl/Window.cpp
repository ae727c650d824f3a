#include "engine/backend/sdl/Window.h"

#include <fcntl.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/backend/sdl/IconPainter.h"
#include "engine/core/ImageFile.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

const char* valueOf(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Drivers that draw where nobody sees it. SDL falls back to "offscreen" when no display
// answers, and the game would run on in a window that is not there.
bool drawsNowhere(const char* driver) {
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

// Unless the player names a driver, SDL is offered only those that show a window; without
// WAYLAND_DISPLAY and XDG_RUNTIME_DIR Wayland cannot connect, and libwayland's probe would
// only print its complaint about the missing folder.
void offerVisibleDrivers() {
    if (isSet("SDL_VIDEODRIVER")) return;
    const bool waylandCanConnect = isSet("WAYLAND_DISPLAY") || isSet("XDG_RUNTIME_DIR");
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (!driver || drawsNowhere(driver)) continue;
        if (!waylandCanConnect && std::strcmp(driver, "wayland") == 0) continue;
        drivers += (drivers.empty() ? "" : ",") + std::string(driver);
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// Without a graphics card OpenGL is Mesa's software rasterizer, which by default starts a
// thread per core and wakes them all for every draw. Most frames here redraw a small
// rectangle (a clock, a dragged card), where waking them all costs more than their share
// of the pixels; a frame drawn whole (a fade between screens) wants several. So it gets a
// thread for each 700,000 pixels of the screen: measured under Xvfb, that keeps a fade across
// a window of the screen's size at the frame rate (two threads for two million pixels drop
// it to 40 frames a second), and on a 1920 x 1080 screen it is three threads in place of one
// per core, which halves the CPU of a resting table and of a drag. A count the player set
// stands.
void limitSoftwareRasterThreads(int screenWidth, int screenHeight) {
    constexpr double kPixelsPerThread = 700000;
    const double pixels = static_cast<double>(screenWidth) * screenHeight;
    const int cores = std::max(2, SDL_GetCPUCount());
    const int threads =
        std::clamp(static_cast<int>(std::lround(pixels / kPixelsPerThread)), 2, cores);
    constexpr int kOverwrite = 0;
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), kOverwrite);
}

// A graphics card shows itself as a render node; a software OpenGL has none.
bool hasGraphicsCard() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().rfind("renderD", 0) != 0) continue;
        const int fd = ::open(entry.path().c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;
        ::close(fd);
        return true;
    }
    return false;
}

Window::Renderer chosenRenderer() {
    if (isSet("SDL_RENDER_DRIVER")) {
        return SDL_strcasecmp(valueOf("SDL_RENDER_DRIVER"), "software") == 0
                   ? Window::Renderer::Software
                   : Window::Renderer::Accelerated;
    }
    return hasGraphicsCard() ? Window::Renderer::Accelerated : Window::Renderer::Software;
}

}  // namespace

std::unique_ptr<Window> Window::create(const Options& options) {
    std::unique_ptr<Window> window(new Window());
    if (!window->open(options)) return nullptr;
    return window;
}

void Window::initialSize(int screenWidth, int screenHeight, int& width, int& height) {
    height = static_cast<int>(std::lround(screenHeight * 0.85));
    width = height * 3 / 4;
    const int widest = static_cast<int>(std::lround(screenWidth * 0.95));
    if (width > widest) {
        width = widest;
        height = width * 4 / 3;
    }
    width = std::max(width, 240);
    height = std::max(height, 320);
}

bool Window::open(const Options& options) {
    design_ = options.design;
    iconFile_ = options.iconFile;
    offerVisibleDrivers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (isSet("SDL_VIDEODRIVER")) {
            logError("window", "no video: %s", SDL_GetError());
        } else if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
            logError("window", "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        } else {
            logError("window", "cannot reach the display (DISPLAY=%s, WAYLAND_DISPLAY=%s)",
                     valueOf("DISPLAY"), valueOf("WAYLAND_DISPLAY"));
        }
        return false;
    }
    videoInitialized_ = true;
    SDL_Rect usable{0, 0, 1280, 1024};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    int width = 0;
    int height = 0;
    initialSize(usable.w, usable.h, width, height);
    SDL_Rect screen = usable;
    SDL_GetDisplayBounds(0, &screen);
    const Renderer renderer =
        options.renderer == Renderer::Chosen ? chosenRenderer() : options.renderer;
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        logError("window", "cannot open a window: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 240, 320);
    if (!createRenderer(renderer, screen)) {
        logError("window", "cannot draw in the window: %s", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        logDebug("window", "renderer %s%s", info.name, vsync_ ? ", vsync" : "");
    }
    if (options.fullscreen) setFullscreen(true);
    SDL_ShowWindow(window_);
    return true;
}

// The software renderer draws on the window's own pixels, which SDL would otherwise keep
// in an OpenGL texture (loading OpenGL after all); where the window has no pixels of its
// own (Wayland), OpenGL it is.
bool Window::createRenderer(Renderer renderer, const SDL_Rect& screen) {
    if (renderer == Renderer::Software) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_) return true;
        logInfo("window", "no software renderer on this window (%s): trying OpenGL",
                SDL_GetError());
    }
    limitSoftwareRasterThreads(screen.w, screen.h);
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    return renderer_ != nullptr;
}

Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialized_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t Window::id() const {
    return SDL_GetWindowID(window_);
}

// The file when one is given and readable, else the icon drawn in code.
void Window::showIcon() {
    if (iconShown_) return;
    iconShown_ = true;
    const std::string& file = iconFile_;
    std::string error;
    SDL_Surface* icon = file.empty() ? nullptr : ImageFile::load(file, error);
    if (!icon && !file.empty())
        logInfo("window", "no icon %s (%s): drawing our own", file.c_str(), error.c_str());
    if (!icon) icon = IconPainter::paint(128);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void Window::setFullscreen(bool on) {
    if (on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logWarning("window", "full screen: %s", SDL_GetError());
        return;
    }
    fullscreen_ = on;
}

bool Window::isMinimized() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

int Window::windowWidth() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::windowHeight() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

Viewport Window::viewport(Size design) const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const bool phoneShaped = fullscreen_ && h > w;
    return Viewport(design, w, h, phoneShaped ? Viewport::Fit::NoBorder : Viewport::Fit::ShowAll);
}

bool Window::saveScreenshot(const std::string& pngFile) const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    std::string error;
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                           shot->pixels, shot->pitch) == 0;
    if (!read) error = SDL_GetError();
    const bool saved = read && ImageFile::savePng(shot, pngFile, error);
    if (!saved) logWarning("window", "screenshot %s: %s", pngFile.c_str(), error.c_str());
    SDL_FreeSurface(shot);
    return saved;
}

}  // namespace engine
