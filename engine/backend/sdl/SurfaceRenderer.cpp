/*
 * Draws the Director's scene into an SDL surface in memory and writes that surface to a PNG file.
 * The screenshot function runs the whole sequence on a temporary renderer: construct, check
 * validity, render, save.
 */
#include "engine/backend/sdl/SurfaceRenderer.h"

#include <sys/stat.h>

#include <SDL.h>

#include "engine/core/Director.h"
#include "engine/core/ImageFile.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// The same colour as behind the window's scene.
constexpr Color3B kFelt{10, 58, 32};
}  // namespace

SurfaceRenderer::SurfaceRenderer(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // Without a surface no renderer is made, so this one test catches both failures and leaves the
    // canvas null.
    if (!renderer_) {
        logError("render", "no software renderer: %s", SDL_GetError());
        return;
    }
    canvas_ = std::make_unique<SdlCanvas>(renderer_);
}

SurfaceRenderer::~SurfaceRenderer() {
    // Torn down in reverse order of creation: the canvas holds the renderer's pointer, and the
    // renderer draws on the surface.
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SurfaceRenderer::render() {
    if (!renderer_) return;
    Director* director = Director::getInstance();
    canvas_->beginFrame(Viewport(director->getDesignResolutionSize(), surface_->w, surface_->h,
                                 Viewport::Fit::ShowAll),
                        kFelt);
    director->draw(*canvas_);
    // The result can be ignored: the canvas was made in its default Immediate mode, which draws
    // every frame whole.
    canvas_->endFrame();
    SDL_RenderPresent(renderer_);
}

bool SurfaceRenderer::savePng(const std::string& pngFile) const {
    // Only over a regular file: a pipe would block and a device would swallow the image.
    struct stat info {};
    // When stat fails, as for a file that does not exist yet, saving goes ahead and reports its
    // own error.
    if (::stat(pngFile.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        logWarning("render", "cannot save %s: not a regular file", pngFile.c_str());
        return false;
    }
    std::string error;
    if (!ImageFile::savePng(surface_, pngFile, error)) {
        logWarning("render", "cannot save %s: %s", pngFile.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool SurfaceRenderer::screenshot(const std::string& pngFile, int width, int height) {
    SurfaceRenderer renderer(width, height);
    if (!renderer.isValid()) return false;
    renderer.render();
    return renderer.savePng(pngFile);
}

}  // namespace engine
