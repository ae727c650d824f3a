#include "engine/backend/sdl/SdlCanvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Texture.h"

namespace engine {

namespace {

// Copies not drawn for this many frames are let go (about ten seconds of animation; an
// idle game draws once a second, so there it is minutes).
constexpr unsigned long kTextureIdleFrames = 600;
constexpr std::size_t kMaxTextTextures = 256;

std::uint8_t alphaOf(float opacity, std::uint8_t alpha = 255) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * alpha));
}

// Text is set for the size it has on screen; the node's vertical scale counts, in steps
// of an eighth so a zooming button does not set its title anew every frame.
float textScale(const AffineTransform& t) {
    const float s = std::hypot(t.c, t.d);
    return std::max(0.125f, std::round(s * 8) / 8);
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer)
    : renderer_(renderer), uploads_(renderer), texts_(renderer, fonts_) {}

void SdlCanvas::beginFrame(const Viewport& viewport, Color3B clearColor) {
    viewport_ = viewport;
    ++frame_;
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, 255);
    SDL_RenderClear(renderer_);
}

void SdlCanvas::endFrame() {
    uploads_.purge(frame_, kTextureIdleFrames);
    texts_.purge(kMaxTextTextures);
}

void SdlCanvas::drawTexture(Texture* texture, const Rect& source, const Size& size,
                            const AffineTransform& toWorld, float opacity, Color3B tint) {
    const std::uint8_t alpha = alphaOf(opacity);
    if (alpha == 0 || !texture) return;
    SDL_Texture* uploaded = uploads_.get(texture, frame_);
    const Size points = texture->getContentSize();
    if (!uploaded || points.width <= 0 || points.height <= 0) return;
    // The source is in points with the image's top-left origin; the node's y goes up.
    const float u0 = source.getMinX() / points.width;
    const float u1 = source.getMaxX() / points.width;
    const float top = source.getMinY() / points.height;
    const float bottom = source.getMaxY() / points.height;
    const Corner corners[4] = {{{0, 0}, u0, bottom},
                               {{size.width, 0}, u1, bottom},
                               {{size.width, size.height}, u1, top},
                               {{0, size.height}, u0, top}};
    drawQuad(uploaded, corners, toWorld, Color4B(tint, alpha));
}

void SdlCanvas::fillRect(const Rect& rect, const AffineTransform& toWorld, Color4B color,
                         float opacity) {
    color.a = alphaOf(opacity, color.a);
    if (color.a == 0) return;
    const Corner corners[4] = {{{rect.getMinX(), rect.getMinY()}, 0, 0},
                               {{rect.getMaxX(), rect.getMinY()}, 0, 0},
                               {{rect.getMaxX(), rect.getMaxY()}, 0, 0},
                               {{rect.getMinX(), rect.getMaxY()}, 0, 0}};
    drawQuad(nullptr, corners, toWorld, color);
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
    drawQuad(set.texture, corners, toWorld, Color4B(color, alpha));
}

void SdlCanvas::drawQuad(SDL_Texture* texture, const Corner (&corners)[4],
                         const AffineTransform& toWorld, Color4B color) {
    Vec2 pixels[4];
    for (int i = 0; i < 4; ++i) pixels[i] = viewport_.toPixel(toWorld.apply(corners[i].node));
    if (isUpright(pixels)) {
        drawUpright(texture, corners, pixels, color);
    } else {
        drawTriangles(texture, corners, pixels, color);
    }
}

// Corners 0 to 3 run bottom-left, bottom-right, top-right, top-left in the node. Upright:
// the node's x axis stays horizontal on screen and its y axis vertical (scaled, mirrored
// or moved, not turned).
bool SdlCanvas::isUpright(const Vec2 (&p)[4]) {
    constexpr float kSlack = 0.01f;
    return std::fabs(p[0].y - p[1].y) < kSlack && std::fabs(p[3].y - p[2].y) < kSlack &&
           std::fabs(p[0].x - p[3].x) < kSlack && std::fabs(p[1].x - p[2].x) < kSlack;
}

// A plain copy: every renderer (the software one too) filters it linearly and maps texels
// exactly, which triangles on the software renderer do not.
void SdlCanvas::drawUpright(SDL_Texture* texture, const Corner (&corners)[4], const Vec2 (&p)[4],
                            Color4B color) {
    const SDL_FRect target{std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y),
                           std::fabs(p[1].x - p[0].x), std::fabs(p[0].y - p[3].y)};
    if (target.w <= 0 || target.h <= 0) return;
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    if (!texture) {
        SDL_RenderFillRectF(renderer_, &target);
        return;
    }
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    const float u0 = corners[0].u;
    const float u1 = corners[1].u;
    const float vBottom = corners[0].v;
    const float vTop = corners[3].v;
    const int left = static_cast<int>(std::lround(std::min(u0, u1) * static_cast<float>(width)));
    const int right = static_cast<int>(std::lround(std::max(u0, u1) * static_cast<float>(width)));
    const int top =
        static_cast<int>(std::lround(std::min(vTop, vBottom) * static_cast<float>(height)));
    const int bottom =
        static_cast<int>(std::lround(std::max(vTop, vBottom) * static_cast<float>(height)));
    const SDL_Rect source{left, top, right - left, bottom - top};
    if (source.w <= 0 || source.h <= 0) return;
    const bool mirroredX = (p[1].x < p[0].x) != (u1 < u0);
    const bool mirroredY = (p[3].y > p[0].y) != (vTop > vBottom);
    const int flip = (mirroredX ? SDL_FLIP_HORIZONTAL : 0) | (mirroredY ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyExF(renderer_, texture, &source, &target, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

// Any other affine map (a rotation, a shear): two triangles.
void SdlCanvas::drawTriangles(SDL_Texture* texture, const Corner (&corners)[4], const Vec2 (&p)[4],
                              Color4B color) {
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = {p[i].x, p[i].y};
        vertices[i].color = {color.r, color.g, color.b, color.a};
        vertices[i].tex_coord = {corners[i].u, corners[i].v};
    }
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    static const int kTriangles[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices, 4, kTriangles, 6);
}

}  // namespace engine
