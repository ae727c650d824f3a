#include "engine/backend/sdl/SdlCanvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/Letterbox.h"
#include "engine/backend/sdl/SdlTextMeasure.h"
#include "engine/core/Director.h"
#include "engine/core/Texture.h"
#include "engine/core/TextureCache.h"

namespace engine {

namespace {

// Copies not drawn for this many frames are let go (about ten seconds of animation; an
// idle game draws once a second, so there it is minutes).
constexpr unsigned long kTextureIdleFrames = 600;
// Texts not drawn in the last frame kept for their return (a dialog's, once it is closed).
constexpr std::size_t kSpareTextTextures = 32;
// A decoded image not drawn for this many frames lets its pixels go (longer than a fade
// between screens, whose next screen draws only in its second half).
constexpr unsigned long kUndrawnPixelFrames = 120;

std::uint8_t alphaOf(float opacity, std::uint8_t alpha = 255) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * alpha));
}

// Text is set for the size it has on screen; the node's vertical scale counts, in steps
// of an eighth so a zooming button does not set its title anew every frame.
float textScale(const AffineTransform& t) {
    const float s = std::hypot(t.c, t.d);
    return std::max(0.125f, std::round(s * 8) / 8);
}

// The node's x axis stays horizontal on screen and its y axis vertical: scaled, mirrored
// or moved, not turned.
bool isUpright(const Vec2 (&p)[4]) {
    constexpr float kSlack = 0.01f;
    return std::fabs(p[0].y - p[1].y) < kSlack && std::fabs(p[3].y - p[2].y) < kSlack &&
           std::fabs(p[0].x - p[3].x) < kSlack && std::fabs(p[1].x - p[2].x) < kSlack;
}

bool sameMapping(const Viewport& a, const Viewport& b) {
    return a.pixelWidth() == b.pixelWidth() && a.pixelHeight() == b.pixelHeight() &&
           a.toPixel({0, 0}) == b.toPixel({0, 0}) && a.pixelsPerPoint() == b.pixelsPerPoint();
}

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 &&
           ((info.flags & SDL_RENDERER_SOFTWARE) || SDL_strcmp(info.name, "software") == 0);
}

bool drawsOnTextures(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE);
}

// Where SDL's software renderer puts a copy: it cuts each float of the rectangle to an int.
SDL_Rect softwareTarget(const SDL_FRect& r) {
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
            static_cast<int>(r.h)};
}

bool contains(const PixelRect& outer, const SDL_Rect& r) {
    return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w &&
           r.y + r.h <= outer.y + outer.h;
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, Mode mode)
    : renderer_(renderer),
      mode_(mode),
      software_(isSoftware(renderer)),
      // A frame can be redrawn in parts where the picture is kept: SDL's software renderer
      // draws on a surface that keeps it, any other renderer on a texture.
      partial_(mode == Mode::Retained && (software_ || drawsOnTextures(renderer))),
      uploads_(renderer,
               mode == Mode::Retained ? TextureUploads::Size::Lean : TextureUploads::Size::Full),
      texts_(renderer, SdlTextMeasure::fonts()),
      presenter_(partial_ && !software_ ? SubBufferPresenter::create(renderer) : nullptr) {}

SdlCanvas::~SdlCanvas() {
    if (picture_) SDL_DestroyTexture(picture_);
    if (scratch_) SDL_DestroyTexture(scratch_);
}

void SdlCanvas::beginFrame(const Viewport& viewport, Color3B clearColor) {
    viewport_ = viewport;
    clearColor_ = clearColor;
    ++frame_;
    current_.clear();
    if (mode_ == Mode::Immediate) {
        SDL_SetRenderTarget(renderer_, nullptr);
        clear(wholeTarget());
    }
}

bool SdlCanvas::endFrame() {
    bool drawn = true;
    if (mode_ == Mode::Immediate) {
        lastDamage_ = wholeTarget();
    } else {
        const bool pictureKept =
            partial_ && (software_ || (presenter_ ? keepBackBuffer() : ensureTarget()));
        const bool whole = wholeFrameDue_ || !sameMapping(viewport_, previousViewport_) ||
                           (partial_ && !pictureKept);
        lastDamage_ = whole ? wholeTarget()
                            : DrawList::damage(previous_, current_, viewport_.pixelWidth(),
                                               viewport_.pixelHeight());
        if (!partial_ && !lastDamage_.empty()) lastDamage_ = wholeTarget();
        drawn = !lastDamage_.empty();
        if (drawn) {
            const bool onPicture = picture_ && partial_ && !presenter_ && !software_;
            SDL_SetRenderTarget(renderer_, onPicture ? picture_ : nullptr);
            const SDL_Rect clip{lastDamage_.x, lastDamage_.y, lastDamage_.w, lastDamage_.h};
            SDL_RenderSetClipRect(renderer_, &clip);
            clip_ = whole ? PixelRect{} : lastDamage_;
            clear(lastDamage_);
            // A command that cannot touch the damage would only cost the driver its work: a
            // clock's change a second is one text among a table of cards.
            const int w = viewport_.pixelWidth();
            const int h = viewport_.pixelHeight();
            lastCommandsDrawn_ = 0;
            for (const DrawCommand& command : current_.commands()) {
                if (!DrawList::bounds(command, w, h).intersects(lastDamage_)) continue;
                execute(command);
                ++lastCommandsDrawn_;
            }
            SDL_RenderSetClipRect(renderer_, nullptr);
            clip_ = {};
            if (onPicture) {
                SDL_SetRenderTarget(renderer_, nullptr);
                SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
            }
        }
        std::swap(previous_, current_);
        previousViewport_ = viewport_;
        wholeFrameDue_ = false;
    }
    uploads_.purge(frame_, kTextureIdleFrames);
    texts_.purge(frame_, kSpareTextTextures);
    return drawn;
}

// Images a screen loaded ahead are uploaded after the frame is drawn, so the frame that
// first shows them neither decodes nor uploads; images loaded and not shown let go of
// their pixels.
void SdlCanvas::settleLoadedImages() {
    if (mode_ != Mode::Retained) return;
    uploads_.makeDueCopies(frame_);
    const float density =
        viewport_.pixelsPerPoint() / Director::getInstance()->getContentScaleFactor();
    Director::getInstance()->getTextureCache()->forEachTexture(
        [&](Texture* texture, bool preloaded) {
            uploads_.settle(texture, preloaded, frame_, density, kUndrawnPixelFrames);
        });
}

void SdlCanvas::present() {
    if (software_) {
        // The window's surface keeps the picture: only the changed rectangle goes to screen.
        SDL_RenderFlush(renderer_);
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        const SDL_Rect changed{lastDamage_.x, lastDamage_.y, lastDamage_.w, lastDamage_.h};
        if (window && changed.w > 0 && changed.h > 0)
            SDL_UpdateWindowSurfaceRects(window, &changed, 1);
        return;
    }
    if (presenter_ && !swapDue_) {
        presenter_->present(lastDamage_, viewport_.pixelHeight());
        return;
    }
    SDL_RenderPresent(renderer_);
    if (presenter_) {
        // A swap leaves the back buffer undefined: the next frame is drawn whole.
        swapDue_ = false;
        wholeFrameDue_ = true;
    }
}

// The back buffer holds the last frame unless the drawable changed size. A frame of a new
// size is shown by a swap, which makes the driver take the new size: copying a rectangle of
// the new size out of a back buffer of the old one is an X error that ends the program. So
// is the first frame (the back buffer has the size the window was made with, which a start
// in full screen has changed since), and so is every frame while the window on the X server
// has not yet the size SDL reports; a swap shows what of the frame fits.
bool SdlCanvas::keepBackBuffer() {
    const int w = viewport_.pixelWidth();
    const int h = viewport_.pixelHeight();
    const bool sameSize = pictureWidth_ == w && pictureHeight_ == h;
    pictureWidth_ = w;
    pictureHeight_ = h;
    if (sameSize && copyFits_) return true;
    copyFits_ = presenter_->drawableIs(w, h);
    swapDue_ = true;
    return false;
}

PixelRect SdlCanvas::wholeTarget() const {
    return {0, 0, viewport_.pixelWidth(), viewport_.pixelHeight()};
}

bool SdlCanvas::ensureTarget() {
    const int w = viewport_.pixelWidth();
    const int h = viewport_.pixelHeight();
    if (picture_ && pictureWidth_ == w && pictureHeight_ == h) return true;
    if (picture_) SDL_DestroyTexture(picture_);
    picture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    pictureWidth_ = w;
    pictureHeight_ = h;
    if (!picture_) {
        partial_ = false;  // no texture to keep the picture on: draw changed frames whole
        return false;
    }
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
    // Copied to the screen pixel for pixel: no filtering to pay for.
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    return false;  // a new picture starts empty: this frame is drawn whole
}

void SdlCanvas::clear(const PixelRect& area) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, 255);
    // A whole clear needs no shader (a software OpenGL compiles one on first use, which
    // would hold back the first frame).
    const PixelRect whole = wholeTarget();
    if (area.x == 0 && area.y == 0 && area.w == whole.w && area.h == whole.h) {
        SDL_RenderClear(renderer_);
        return;
    }
    const SDL_Rect r{area.x, area.y, area.w, area.h};
    SDL_RenderFillRect(renderer_, &r);
}

void SdlCanvas::drawTexture(Texture* texture, const Rect& source, const Size& size,
                            const AffineTransform& toWorld, float opacity, Color3B tint) {
    const std::uint8_t alpha = alphaOf(opacity);
    if (alpha == 0 || !texture) return;
    const Size points = texture->getContentSize();
    if (points.width <= 0 || points.height <= 0 || source.size.width <= 0 ||
        source.size.height <= 0) {
        return;
    }
    // Screen pixels per image pixel along each of the node's axes.
    const float texelsPerPoint = texture->getPixelSize().width / points.width;
    const float k = viewport_.pixelsPerPoint() / texelsPerPoint;
    const float density =
        std::max(std::hypot(toWorld.a, toWorld.b) * size.width / source.size.width,
                 std::hypot(toWorld.c, toWorld.d) * size.height / source.size.height) *
        k;
    const TextureUploads::Copy copy =
        uploads_.get(texture, frame_, density, wholeOnScreen(*texture, source, size, toWorld));
    if (!copy.texture) return;
    // The source is in points with the image's top-left origin; the node's y goes up.
    const float u0 = source.getMinX() / points.width;
    const float u1 = source.getMaxX() / points.width;
    const float top = source.getMinY() / points.height;
    const float bottom = source.getMaxY() / points.height;
    const Corner corners[4] = {{{0, 0}, u0, bottom},
                               {{size.width, 0}, u1, bottom},
                               {{size.width, size.height}, u1, top},
                               {{0, size.height}, u0, top}};
    // Blending costs a software rasteriser dearly and changes nothing on opaque pixels.
    const bool blend = !copy.opaque || alpha < 255;
    submit(copy.texture, copy.id, blend, corners, toWorld, Color4B(tint, alpha));
}

// The size in pixels of an image drawn whole and upright; 0 x 0 for any other draw.
TextureUploads::Whole SdlCanvas::wholeOnScreen(const Texture& texture, const Rect& source,
                                               const Size& size,
                                               const AffineTransform& toWorld) const {
    constexpr float kSlack = 0.01f;
    const Size points = texture.getContentSize();
    const bool allOfIt = std::fabs(source.getMinX()) < kSlack &&
                         std::fabs(source.getMinY()) < kSlack &&
                         std::fabs(source.size.width - points.width) < kSlack &&
                         std::fabs(source.size.height - points.height) < kSlack;
    if (!allOfIt || std::fabs(toWorld.b) > kSlack || std::fabs(toWorld.c) > kSlack) {
        return {0, 0};
    }
    const Vec2 a = viewport_.toPixel(toWorld.apply({0, 0}));
    const Vec2 b = viewport_.toPixel(toWorld.apply({size.width, size.height}));
    return {static_cast<int>(std::lround(std::fabs(b.x - a.x))),
            static_cast<int>(std::lround(std::fabs(b.y - a.y)))};
}

void SdlCanvas::fillRect(const Rect& rect, const AffineTransform& toWorld, Color4B color,
                         float opacity) {
    color.a = alphaOf(opacity, color.a);
    if (color.a == 0) return;
    const Corner corners[4] = {{{rect.getMinX(), rect.getMinY()}, 0, 0},
                               {{rect.getMaxX(), rect.getMinY()}, 0, 0},
                               {{rect.getMaxX(), rect.getMaxY()}, 0, 0},
                               {{rect.getMinX(), rect.getMaxY()}, 0, 0}};
    submit(nullptr, 0, color.a < 255, corners, toWorld, color);
}

void SdlCanvas::drawText(const std::string& utf8, const TextStyle& style,
                         const AffineTransform& toWorld, Color3B color, float opacity) {
    const std::uint8_t alpha = alphaOf(opacity);
    if (utf8.empty() || alpha == 0) return;
    const float k = viewport_.pixelsPerPoint() * textScale(toWorld);
    const int pixelSize = static_cast<int>(std::lround(style.fontSize * k));
    if (pixelSize < 1) return;
    const int wrap =
        style.width > 0 ? std::max(1, static_cast<int>(std::lround(style.width * k))) : 0;
    const TextTextures::Entry& set =
        texts_.get({utf8, pixelSize, style.bold, wrap, style.align}, frame_);
    if (!set.texture) return;
    const float w = static_cast<float>(set.width) / k;
    const float h = static_cast<float>(set.height) / k;
    const Corner corners[4] = {{{0, 0}, 0, 1}, {{w, 0}, 1, 1}, {{w, h}, 1, 0}, {{0, h}, 0, 0}};
    submit(set.texture, set.id, true, corners, toWorld, Color4B(color, alpha));
}

void SdlCanvas::submit(SDL_Texture* texture, std::uint64_t pixels, bool blend,
                       const Corner (&corners)[4], const AffineTransform& toWorld, Color4B color) {
    DrawCommand command;
    command.texture = texture;
    command.pixels = pixels;
    command.blend = blend;
    command.color = color;
    for (int i = 0; i < 4; ++i) {
        command.corners[i] = viewport_.toPixel(toWorld.apply(corners[i].node));
        command.u[i] = corners[i].u;
        command.v[i] = corners[i].v;
    }
    if (Letterbox::coversDesignArea(command, viewport_)) {
        if (!texture) {
            record(Letterbox::fillOverBars(command, viewport_));
            return;
        }
        for (const DrawCommand& copy : Letterbox::backgroundInBars(command, viewport_)) {
            record(copy);
        }
    }
    record(command);
}

void SdlCanvas::record(const DrawCommand& command) {
    if (mode_ == Mode::Immediate) {
        execute(command);
    } else {
        current_.add(command);
    }
}

void SdlCanvas::execute(const DrawCommand& command) {
    const SDL_BlendMode mode = command.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    if (command.texture) {
        SDL_SetTextureBlendMode(command.texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    if (isUpright(command.corners)) {
        drawUpright(command);
    } else {
        drawTriangles(command);
    }
}

// A plain copy: every renderer (the software one too) filters it linearly and maps texels
// exactly, which triangles on the software renderer do not.
void SdlCanvas::drawUpright(const DrawCommand& c) {
    const Vec2(&p)[4] = c.corners;
    const SDL_FRect target{std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y),
                           std::fabs(p[1].x - p[0].x), std::fabs(p[0].y - p[3].y)};
    if (target.w <= 0 || target.h <= 0) return;
    const Color4B& color = c.color;
    if (!c.texture) {
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &target);
        return;
    }
    int width = 0;
    int height = 0;
    SDL_QueryTexture(c.texture, nullptr, nullptr, &width, &height);
    const float u0 = c.u[0];
    const float u1 = c.u[1];
    const float vBottom = c.v[0];
    const float vTop = c.v[3];
    auto texel = [](float t, int size) {
        return static_cast<int>(std::lround(t * static_cast<float>(size)));
    };
    const int left = texel(std::min(u0, u1), width);
    const int right = texel(std::max(u0, u1), width);
    const int top = texel(std::min(vTop, vBottom), height);
    const int bottom = texel(std::max(vTop, vBottom), height);
    const SDL_Rect source{left, top, right - left, bottom - top};
    if (source.w <= 0 || source.h <= 0) return;
    const bool mirroredX = (p[1].x < p[0].x) != (u1 < u0);
    const bool mirroredY = (p[3].y > p[0].y) != (vTop > vBottom);
    const int flip = (mirroredX ? SDL_FLIP_HORIZONTAL : 0) | (mirroredY ? SDL_FLIP_VERTICAL : 0);
    if (software_ && flip == 0 && clipsScaledCopy(source, target)) {
        drawScaledThenClipped(c, source, softwareTarget(target));
        return;
    }
    SDL_SetTextureColorMod(c.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(c.texture, color.a);
    SDL_RenderCopyExF(renderer_, c.texture, &source, &target, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

// SDL's software renderer scales a copy the clip rectangle cuts from the part left inside,
// which moves its texels by a fraction against the same copy drawn whole. Only a partly
// redrawn frame clips inside the picture.
bool SdlCanvas::clipsScaledCopy(const SDL_Rect& source, const SDL_FRect& target) const {
    const SDL_Rect r = softwareTarget(target);
    const bool scaled = r.w != source.w || r.h != source.h;
    return !clip_.empty() && scaled && !contains(clip_, r);
}

// The copy is scaled whole onto a scratch texture, as SDL does itself for a copy that
// crosses the edge of the picture, and the scratch is then copied pixel for pixel, its
// blending and tint as the command's, under the clip: the pixels of the whole copy.
void SdlCanvas::drawScaledThenClipped(const DrawCommand& c, const SDL_Rect& source,
                                      const SDL_Rect& target) {
    if (target.w <= 0 || target.h <= 0) return;
    if (!ensureScratch(target.w, target.h)) return;
    SDL_Texture* shown = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, scratch_);
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(c.texture, 255);
    const SDL_Rect scaled{0, 0, target.w, target.h};
    SDL_RenderCopy(renderer_, c.texture, &source, &scaled);
    SDL_SetRenderTarget(renderer_, shown);
    SDL_SetTextureBlendMode(scratch_, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(scratch_, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(scratch_, c.color.a);
    SDL_RenderCopy(renderer_, scratch_, &scaled, &target);
}

bool SdlCanvas::ensureScratch(int w, int h) {
    if (scratch_ && scratchWidth_ >= w && scratchHeight_ >= h) return true;
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratchWidth_ = std::max(w, scratchWidth_);
    scratchHeight_ = std::max(h, scratchHeight_);
    scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 scratchWidth_, scratchHeight_);
    return scratch_ != nullptr;
}

// Any other affine map (a rotation, a shear): two triangles.
void SdlCanvas::drawTriangles(const DrawCommand& c) {
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = {c.corners[i].x, c.corners[i].y};
        vertices[i].color = {c.color.r, c.color.g, c.color.b, c.color.a};
        vertices[i].tex_coord = {c.u[i], c.v[i]};
    }
    if (c.texture) {
        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.texture, 255);
    }
    static const int kTriangles[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, c.texture, vertices, 4, kTriangles, 6);
}

}  // namespace engine
