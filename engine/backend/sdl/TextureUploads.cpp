#include "engine/backend/sdl/TextureUploads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Texture.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// Fully transparent pixels take the colour of an opaque neighbour. With linear filtering
// a card's edge then blends towards its own colour, not towards the black that image
// files keep under transparent pixels (which would draw a dark seam round every card).
void bleedIntoTransparent(SDL_Surface* s) {
    auto* px = static_cast<Uint32*>(s->pixels);
    const int stride = s->pitch / 4;
    const Uint32 alphaMask = s->format->Amask;
    for (int pass = 0; pass < 2; ++pass) {
        SDL_Surface* copy = SDL_DuplicateSurface(s);
        if (!copy) return;
        const auto* src = static_cast<const Uint32*>(copy->pixels);
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                if (src[y * stride + x] & alphaMask) continue;
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= s->w || ny >= s->h) continue;
                    const Uint32 n = src[ny * stride + nx];
                    if ((n & alphaMask) || (pass > 0 && (n & ~alphaMask))) {
                        px[y * stride + x] = n & ~alphaMask;
                        break;
                    }
                }
            }
        }
        SDL_FreeSurface(copy);
    }
}

// The image halved: each pixel the mean of (up to) four, their colours weighted by their
// alpha so transparent pixels do not darken an edge. Null when out of memory.
SDL_Surface* halved(const SDL_Surface* s) {
    const int w = (s->w + 1) / 2;
    const int h = (s->h + 1) / 2;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    const auto* src = static_cast<const Uint32*>(s->pixels);
    const int srcStride = s->pitch / 4;
    auto* dst = static_cast<Uint32*>(out->pixels);
    const int dstStride = out->pitch / 4;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Uint32 a = 0, r = 0, g = 0, b = 0, n = 0, rr = 0, gg = 0, bb = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const int sx = std::min(2 * x + dx, s->w - 1);
                    const int sy = std::min(2 * y + dy, s->h - 1);
                    const Uint32 p = src[sy * srcStride + sx];
                    const Uint32 pa = p >> 24;
                    a += pa;
                    r += ((p >> 16) & 0xFF) * pa;
                    g += ((p >> 8) & 0xFF) * pa;
                    b += (p & 0xFF) * pa;
                    rr += (p >> 16) & 0xFF;
                    gg += (p >> 8) & 0xFF;
                    bb += p & 0xFF;
                    ++n;
                }
            }
            // All four clear: keep their mean colour (bled from the edge), for filtering.
            if (a > 0) {
                r = (r + a / 2) / a;
                g = (g + a / 2) / a;
                b = (b + a / 2) / a;
            } else {
                r = rr / n;
                g = gg / n;
                b = bb / n;
            }
            dst[y * dstStride + x] = ((a + n / 2) / n) << 24 | r << 16 | g << 8 | b;
        }
    }
    return out;
}

bool isOpaque(const SDL_Surface* s) {
    const auto* px = static_cast<const Uint32*>(s->pixels);
    const int stride = s->pitch / 4;
    const Uint32 alphaMask = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            if ((px[y * stride + x] & alphaMask) != alphaMask) return false;
        }
    }
    return true;
}

}  // namespace

TextureUploads::~TextureUploads() {
    for (auto& [key, up] : uploads_) {
        if (up.copy.texture) SDL_DestroyTexture(up.copy.texture);
    }
}

std::size_t TextureUploads::bytesOf(const Texture& texture) {
    return static_cast<std::size_t>(texture.getPixelsWide()) *
           static_cast<std::size_t>(texture.getPixelsHigh()) * 4;
}

std::size_t TextureUploads::takeLetGo() {
    const std::size_t bytes = letGo_;
    letGo_ = 0;
    return bytes;
}

int TextureUploads::levelFor(float density) {
    constexpr int kSmallest = 8;  // 1/256 of the image: a thumbnail of anything we have
    if (!(density > 0)) return 0;
    // A hair of slack, so a draw at exactly half size takes the halved copy.
    const int level = static_cast<int>(std::floor(std::log2(1.0f / density) + 1e-3f));
    return std::clamp(level, 0, kSmallest);
}

int TextureUploads::levelOf(float density) const {
    return size_ == Size::Lean ? levelFor(density) : 0;
}

TextureUploads::Copy TextureUploads::get(Texture* texture, unsigned long frame, float density) {
    if (!texture) return {};
    const std::uint64_t id = texture->getId();
    const int wanted = levelOf(density);
    // The smallest copy made so far that is at least as sharp as wanted.
    auto best = uploads_.end();
    for (auto it = uploads_.lower_bound({id, 0}); it != uploads_.end() && it->first.first == id;
         ++it) {
        if (it->first.second <= wanted) best = it;
    }
    if (best == uploads_.end()) {
        best = uploads_.emplace(Key{id, wanted}, upload(texture, wanted)).first;
    }
    best->second.lastFrame = frame;
    undrawnSince_.erase(id);
    return best->second.copy;
}

void TextureUploads::settle(Texture* texture, bool preloaded, unsigned long frame, float density,
                            unsigned long maxIdleFrames) {
    if (size_ != Size::Lean || !texture || !texture->holdsPixels() || !texture->pixelsReady()) {
        return;
    }
    const std::uint64_t id = texture->getId();
    auto it = uploads_.lower_bound({id, 0});
    if (it != uploads_.end() && it->first.first == id) return;
    if (preloaded) {
        const int level = levelOf(density);
        uploads_.emplace(Key{id, level}, upload(texture, level)).first->second.lastFrame = frame;
        return;
    }
    const unsigned long seen = undrawnSince_.emplace(id, frame).first->second;
    if (frame - seen > maxIdleFrames && texture->releasePixels()) {
        undrawnSince_.erase(id);
        letGo_ += bytesOf(*texture);
    }
}

void TextureUploads::purge(unsigned long frame, unsigned long maxIdleFrames) {
    std::uint64_t id = 0;
    bool smallerDrawn = false;  // a copy of `id` smaller than the current one was drawn now
    // Each image's copies come from the smallest to the largest when walked backwards.
    for (auto it = uploads_.end(); it != uploads_.begin();) {
        --it;
        if (it->first.first != id) {
            id = it->first.first;
            smallerDrawn = false;
        }
        const bool drawnNow = it->second.lastFrame == frame;
        const bool outgrown = smallerDrawn && !drawnNow;
        smallerDrawn = smallerDrawn || drawnNow;
        if (outgrown || frame - it->second.lastFrame > maxIdleFrames) {
            if (it->second.copy.texture) SDL_DestroyTexture(it->second.copy.texture);
            letGo_ += static_cast<std::size_t>(it->second.width) * it->second.height * 4;
            it = uploads_.erase(it);
        }
    }
}

std::size_t TextureUploads::bytes() const {
    std::size_t total = 0;
    for (const auto& [key, up] : uploads_)
        total += static_cast<std::size_t>(up.width) * static_cast<std::size_t>(up.height) * 4;
    return total;
}

TextureUploads::Upload TextureUploads::upload(Texture* texture, int level) {
    Upload made{};
    SDL_Surface* pixels = texture->getSurface();
    if (!pixels) return made;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!rgba) {
        logWarning("render", "cannot convert %s: %s", texture->getPath().c_str(), SDL_GetError());
        return made;
    }
    for (int i = 0; i < level && (rgba->w > 1 || rgba->h > 1); ++i) {
        SDL_Surface* half = halved(rgba);
        if (!half) break;
        SDL_FreeSurface(rgba);
        rgba = half;
    }
    Copy copy;
    copy.opaque = isOpaque(rgba);
    if (!copy.opaque) bleedIntoTransparent(rgba);
    SDL_Texture* texture2d = SDL_CreateTextureFromSurface(renderer_, rgba);
    made.width = rgba->w;
    made.height = rgba->h;
    SDL_FreeSurface(rgba);
    if (!texture2d) {
        logWarning("render", "cannot upload %s: %s", texture->getPath().c_str(), SDL_GetError());
        return made;
    }
    SDL_SetTextureBlendMode(texture2d, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture2d, SDL_ScaleModeLinear);
    copy.texture = texture2d;
    made.copy = copy;
    // The renderer holds the picture now; a lean copy needs no second one in memory.
    if (size_ == Size::Lean && texture->releasePixels()) letGo_ += bytesOf(*texture);
    return made;
}

}  // namespace engine
