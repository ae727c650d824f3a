#pragma once

#include <memory>
#include <string>

#include "engine/backend/sdl/SdlCanvas.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

// Draws the director's running scene without a window: SDL's software renderer over a
// surface, through the same canvas as the window, so a headless screenshot shows exactly
// what a player sees. Keep one for a whole run; it keeps its textures between frames.
//
//   SurfaceRenderer shots;            // 960 x 1280, one pixel per design point
//   shots.render();
//   shots.savePng("frame.png");
class SurfaceRenderer {
  public:
    // The design area fitted into width x height pixels (letterboxed if the shape differs).
    explicit SurfaceRenderer(int width = 960, int height = 1280);
    ~SurfaceRenderer();
    SurfaceRenderer(const SurfaceRenderer&) = delete;
    SurfaceRenderer& operator=(const SurfaceRenderer&) = delete;

    bool isValid() const { return renderer_ != nullptr; }
    void render();
    bool savePng(const std::string& pngFile) const;
    // The pixels drawn, ARGB8888.
    SDL_Surface* surface() const { return surface_; }
    const SdlCanvas& canvas() const { return *canvas_; }

    // Renders the running scene once at this size and saves it: the headless screenshot.
    static bool screenshot(const std::string& pngFile, int width = 960, int height = 1280);

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
};

}  // namespace engine
