#pragma once

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/TextTextures.h"
#include "engine/backend/sdl/TextureUploads.h"
#include "engine/backend/sdl/Viewport.h"
#include "engine/core/Canvas.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Nodes drawn with an SDL renderer: the window's, or a software renderer over a surface
// for headless screenshots, so both pictures come from the same code. A quad that stays
// upright on screen (moved, scaled, mirrored, the flattened card of a turn) is a texture
// copy; any other affine map (a rotation) goes through SDL_RenderGeometry as two
// triangles. Opacity and tint are the colour and alpha modulation.
class SdlCanvas : public Canvas {
  public:
    explicit SdlCanvas(SDL_Renderer* renderer);
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Clears the whole target with the colour behind the scene (the letterbox bars show it
    // where the scene's background does not reach) and takes the design area's mapping.
    void beginFrame(const Viewport& viewport, Color3B clearColor);
    void endFrame();

    void drawTexture(Texture* texture, const Rect& source, const Size& size,
                     const AffineTransform& toWorld, float opacity, Color3B tint) override;
    void fillRect(const Rect& rect, const AffineTransform& toWorld, Color4B color,
                  float opacity) override;
    void drawText(const std::string& utf8, const TextStyle& style, const AffineTransform& toWorld,
                  Color3B color, float opacity) override;

    const Viewport& viewport() const { return viewport_; }
    const TextTextures& texts() const { return texts_; }
    const TextureUploads& uploads() const { return uploads_; }

  private:
    struct Corner {
        Vec2 node;   // in the node's space
        float u, v;  // texture coordinates, 0..1
    };
    void drawQuad(SDL_Texture* texture, const Corner (&corners)[4], const AffineTransform& toWorld,
                  Color4B color);
    static bool isUpright(const Vec2 (&pixels)[4]);
    void drawUpright(SDL_Texture* texture, const Corner (&corners)[4], const Vec2 (&pixels)[4],
                     Color4B color);
    void drawTriangles(SDL_Texture* texture, const Corner (&corners)[4], const Vec2 (&pixels)[4],
                       Color4B color);

    SDL_Renderer* renderer_;
    FontLibrary fonts_;
    TextureUploads uploads_;
    TextTextures texts_;
    Viewport viewport_;
    unsigned long frame_ = 0;
};

}  // namespace engine
