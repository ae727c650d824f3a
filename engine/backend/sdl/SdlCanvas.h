#pragma once

#include <memory>
#include "engine/backend/sdl/DrawList.h"

#include "engine/backend/sdl/SubBufferPresenter.h"
#include "engine/backend/sdl/TextTextures.h"
#include "engine/backend/sdl/TextureUploads.h"
#include "engine/backend/sdl/Viewport.h"
#include "engine/core/Canvas.h"

struct SDL_Rect;
struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Nodes drawn with an SDL renderer: the window's, or a software renderer over a surface
// for headless screenshots, so both pictures come from the same code. A quad that stays
// upright on screen (moved, scaled, mirrored, the flattened card of a turn) is a texture
// copy; any other affine map (a rotation) goes through SDL_RenderGeometry as two
// triangles. Opacity and tint are the colour and alpha modulation. In a letterboxed
// target the bars continue the scene's background (see Letterbox).
//
// In the window the frame is retained: each frame's draw commands are compared with the
// last frame's, a frame that draws the same is not drawn at all, and only the rectangle
// that changed is drawn again (on what holds the picture: the software renderer's surface,
// OpenGL's back buffer, else a texture) and put on screen. An idle table with a ticking
// clock so redraws the clock, not the table.
class SdlCanvas : public Canvas {
  public:
    enum class Mode {
        Immediate,  // every frame drawn whole, straight onto the target
        Retained,   // unchanged frames skipped, changed parts redrawn
    };

    explicit SdlCanvas(SDL_Renderer* renderer, Mode mode = Mode::Immediate);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Takes the design area's mapping and the colour behind the scene (the letterbox bars
    // show it where the scene's background does not reach).
    void beginFrame(const Viewport& viewport, Color3B clearColor);
    // Puts the frame on the renderer's output. False when it draws exactly what the last
    // frame drew: there is nothing new to present.
    bool endFrame();
    // Shows the frame: only its changed rectangle where the window allows that
    // (SubBufferPresenter), else the whole back buffer.
    void present();
    // After a frame is on screen (retained canvases): uploads the images a screen loaded
    // ahead whose pixels are decoded, so the frame that first shows them need not, and
    // lets images loaded and not drawn for a while give up their decoded pixels.
    void settleLoadedImages();
    // Images are being read again for copies of a new size (a window resized): frames
    // should go on until settleLoadedImages has made them.
    bool copiesDue() const { return uploads_.copiesDue(); }
    // The next frame is drawn whole (the window was uncovered, a screenshot wants it).
    void invalidate() { wholeFrameDue_ = true; }
    // The pixels the last endFrame drew again (all of them after invalidate).
    PixelRect lastDamage() const { return lastDamage_; }
    // The commands the last endFrame sent to the renderer: only those that touch the damage.
    std::size_t lastCommandsDrawn() const { return lastCommandsDrawn_; }
    // True when changed frames redraw only their changed part.
    bool redrawsPartially() const { return partial_; }

    void drawTexture(Texture* texture, const Rect& source, const Size& size,
                     const AffineTransform& toWorld, float opacity, Color3B tint) override;
    void fillRect(const Rect& rect, const AffineTransform& toWorld, Color4B color,
                  float opacity) override;
    void drawText(const std::string& utf8, const TextStyle& style, const AffineTransform& toWorld,
                  Color3B color, float opacity) override;

    const Viewport& viewport() const { return viewport_; }
    const TextTextures& texts() const { return texts_; }
    const TextureUploads& uploads() const { return uploads_; }
    // Bytes of image memory freed since the last call.
    std::size_t takeLetGo() { return uploads_.takeLetGo(); }

  private:
    struct Corner {
        Vec2 node;   // in the node's space
        float u, v;  // texture coordinates, 0..1
    };
    void submit(SDL_Texture* texture, std::uint64_t pixels, bool blend, const Corner (&corners)[4],
                const AffineTransform& toWorld, Color4B color);
    void record(const DrawCommand& command);
    void execute(const DrawCommand& command);
    TextureUploads::Whole wholeOnScreen(const Texture& texture, const Rect& source,
                                        const Size& size, const AffineTransform& toWorld) const;
    void drawUpright(const DrawCommand& command);
    bool clipsScaledCopy(const SDL_Rect& source, const SDL_FRect& target) const;
    void drawScaledThenClipped(const DrawCommand& command, const SDL_Rect& source,
                               const SDL_Rect& target);
    bool ensureScratch(int w, int h);
    void drawTriangles(const DrawCommand& command);
    void clear(const PixelRect& area);
    bool ensureTarget();
    bool keepBackBuffer();
    PixelRect wholeTarget() const;

    SDL_Renderer* renderer_;
    Mode mode_;
    bool software_;  // SDL's own renderer, on a surface that keeps its picture
    bool partial_ = false;
    TextureUploads uploads_;
    TextTextures texts_;
    Viewport viewport_;
    Color3B clearColor_;
    unsigned long frame_ = 0;

    DrawList current_;
    DrawList previous_;
    Viewport previousViewport_;
    bool wholeFrameDue_ = true;
    PixelRect lastDamage_;
    std::size_t lastCommandsDrawn_ = 0;
    SDL_Texture* picture_ = nullptr;  // the retained frame, when redrawing in parts
    int pictureWidth_ = 0;            // of the picture, or of the back buffer kept
    int pictureHeight_ = 0;
    PixelRect clip_;  // the part of the picture a partly redrawn frame draws; empty: all
    SDL_Texture* scratch_ = nullptr;  // a scaled copy the clip cuts is made here first
    int scratchWidth_ = 0;
    int scratchHeight_ = 0;
    std::unique_ptr<SubBufferPresenter> presenter_;  // null: frames are swapped whole
    bool swapDue_ = false;   // the back buffer may not match the window: show by a swap
    bool copyFits_ = false;  // the X window has the size drawn: rectangles can be copied
};

}  // namespace engine
