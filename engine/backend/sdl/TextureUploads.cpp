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

std::size_t pixelsOf(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// Copies at the size drawn are made only of images whose level copy is at least this big:
// the pictures that matter, not every button at every size a press zooms it to.
constexpr std::size_t kExactBytes = 256 * 1024;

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

TextureUploads::Copy TextureUploads::get(Texture* texture, unsigned long frame, float density,
                                         Whole whole) {
    if (!texture) return {};
    const std::uint64_t id = texture->getId();
    if (size_ == Size::Lean && whole.width > 0 && whole.height > 0) {
        if (Upload* exact = exactCopy(texture, frame, density, whole)) {
            exact->lastFrame = frame;
            undrawnSince_.erase(id);
            return exact->copy;
        }
    }
    const int wanted = levelOf(density);
    const float pixelsWide = static_cast<float>(texture->getPixelsWide());
    const float pixelsHigh = static_cast<float>(texture->getPixelsHigh());
    // The smallest copy made so far that is at least as sharp as wanted.
    auto best = uploads_.end();
    for (auto it = uploads_.lower_bound({id, kExact});
         it != uploads_.end() && it->first.first == id; ++it) {
        const Upload& up = it->second;
        const bool sharp = it->first.second == kExact
                               ? std::min(static_cast<float>(up.width) / pixelsWide,
                                          static_cast<float>(up.height) / pixelsHigh) *
                                         (1 + 1e-3f) >=
                                     density
                               : it->first.second <= wanted;
        if (sharp &&
            (best == uploads_.end() ||
             pixelsOf(up.width, up.height) < pixelsOf(best->second.width, best->second.height))) {
            best = it;
        }
    }
    if (best == uploads_.end()) {
        best = uploads_.emplace(Key{id, wanted}, upload(texture, wanted)).first;
    }
    best->second.lastFrame = frame;
    undrawnSince_.erase(id);
    return best->second.copy;
}

TextureUploads::Upload* TextureUploads::exactCopy(Texture* texture, unsigned long frame,
                                                  float density, Whole whole) {
    const std::uint64_t id = texture->getId();
    const int level = levelOf(density);
    int levelWidth = texture->getPixelsWide();  // of the level copy this draw would take
    int levelHeight = texture->getPixelsHigh();
    for (int i = 0; i < level && (levelWidth > 1 || levelHeight > 1); ++i) {
        levelWidth = (levelWidth + 1) / 2;
        levelHeight = (levelHeight + 1) / 2;
    }
    // At a level's own size the level copy is exact already.
    const bool atLevel =
        std::abs(levelWidth - whole.width) <= 1 && std::abs(levelHeight - whole.height) <= 1;
    if (atLevel || pixelsOf(levelWidth, levelHeight) * 4 < kExactBytes) return nullptr;
    if (!opaquePicture(texture)) return nullptr;
    auto it = uploads_.find({id, kExact});
    const bool have = it != uploads_.end();
    if (have && it->second.width == whole.width && it->second.height == whole.height) {
        return &it->second;
    }
    // Drawn whole at its own size in this frame already: another size of it is the levels'.
    if (have && it->second.lastFrame == frame) return nullptr;
    bool levelServes = false;
    for (auto l = uploads_.lower_bound({id, 0}); l != uploads_.end() && l->first.first == id; ++l) {
        levelServes = levelServes || l->first.second <= level;
    }
    const bool larger =
        have && it->second.width >= whole.width && it->second.height >= whole.height;
    // A little smaller (the window grew) serves for the few frames a new copy takes.
    const bool closeEnough =
        have && it->second.width * 2 >= whole.width && it->second.height * 2 >= whole.height;
    const bool reading = due_.count(id) > 0;
    if ((reading || !texture->holdsPixels()) && (levelServes || closeEnough)) {
        // Its pixels are let go: they are read again on a worker thread and the copy made
        // after a frame (makeDueCopies); meanwhile the copy there is serves.
        due_[id] = Due{texture, whole};
        texture->readAgainInBackground();
        return larger || !levelServes ? &it->second : nullptr;
    }
    // Decoded (its first draw, or read again), or nothing to draw it with: made now.
    keep({id, kExact}, upload(texture, kExact, whole));
    return &uploads_.find({id, kExact})->second;
}

// Only opaque pictures (a background) are copied at the size drawn. Drawn from a corner
// between two pixels, such a copy is filtered a second time, which softens the thin lines
// of a panel or a bar visibly; of a photograph it changes a pixel by a few 255ths at most.
bool TextureUploads::opaquePicture(Texture* texture) const {
    const std::uint64_t id = texture->getId();
    auto it = uploads_.lower_bound({id, kExact});
    if (it != uploads_.end() && it->first.first == id) return it->second.copy.opaque;
    if (!texture->holdsPixels()) return false;
    const SDL_Surface* pixels = texture->getSurface();  // decoded now, for its first copy
    if (!pixels) return false;
    if (pixels->format->Amask == 0) return true;
    return pixels->format->BytesPerPixel == 4 && isOpaque(pixels);
}

void TextureUploads::keep(const Key& key, Upload made) {
    auto it = uploads_.find(key);
    if (it == uploads_.end()) {
        uploads_.emplace(key, made);
        return;
    }
    if (!made.copy.texture) return;  // the image could not be read again: the old copy stays
    if (it->second.copy.texture) SDL_DestroyTexture(it->second.copy.texture);
    letGo_ += pixelsOf(it->second.width, it->second.height) * 4;
    it->second = made;
}

void TextureUploads::makeDueCopies(unsigned long frame) {
    for (auto it = due_.begin(); it != due_.end();) {
        Texture* texture = it->second.texture.get();
        if (!texture->pixelsReady()) {
            ++it;
            continue;
        }
        if (texture->holdsPixels()) {
            Upload made = upload(texture, kExact, it->second.whole);
            made.lastFrame = frame;
            keep({it->first, kExact}, made);
        }
        it = due_.erase(it);
    }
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
    // Of each image drawn in this frame, the pixels of its smallest copy drawn.
    std::map<std::uint64_t, std::size_t> smallestDrawn;
    for (const auto& [key, up] : uploads_) {
        if (up.lastFrame != frame) continue;
        auto [at, added] = smallestDrawn.emplace(key.first, pixelsOf(up.width, up.height));
        if (!added) at->second = std::min(at->second, pixelsOf(up.width, up.height));
    }
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        const Upload& up = it->second;
        // A larger copy not drawn now beside a smaller one that was: the image is shown
        // smaller now (a background changed, still shown as a thumbnail; the window shrunk).
        const auto drawn = smallestDrawn.find(it->first.first);
        const bool outgrown = up.lastFrame != frame && drawn != smallestDrawn.end() &&
                              pixelsOf(up.width, up.height) > drawn->second;
        if (outgrown || frame - up.lastFrame > maxIdleFrames) {
            if (up.copy.texture) SDL_DestroyTexture(up.copy.texture);
            letGo_ += pixelsOf(up.width, up.height) * 4;
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t TextureUploads::bytes() const {
    std::size_t total = 0;
    for (const auto& [key, up] : uploads_)
        total += static_cast<std::size_t>(up.width) * static_cast<std::size_t>(up.height) * 4;
    return total;
}

TextureUploads::Upload TextureUploads::upload(Texture* texture, int level, Whole whole) {
    Upload made{};
    SDL_Surface* pixels = texture->getSurface();
    if (!pixels) return made;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!rgba) {
        logWarning("render", "cannot convert %s: %s", texture->getPath().c_str(), SDL_GetError());
        return made;
    }
    // A copy at the size drawn is halved while the half still covers that size, then scaled
    // from there as the renderer's filtering would draw that level.
    auto halve = [&](int i) {
        return level == kExact
                   ? (rgba->w + 1) / 2 >= whole.width && (rgba->h + 1) / 2 >= whole.height
                   : i < level && (rgba->w > 1 || rgba->h > 1);
    };
    for (int i = 0; halve(i); ++i) {
        SDL_Surface* half = halved(rgba);
        if (!half) break;
        SDL_FreeSurface(rgba);
        rgba = half;
    }
    Copy copy;
    copy.opaque = isOpaque(rgba);
    if (!copy.opaque) bleedIntoTransparent(rgba);
    if (level == kExact && (rgba->w != whole.width || rgba->h != whole.height)) {
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, whole.width, whole.height, 32,
                                                             SDL_PIXELFORMAT_ARGB8888);
        if (scaled && SDL_SoftStretchLinear(rgba, nullptr, scaled, nullptr) == 0) {
            SDL_FreeSurface(rgba);
            rgba = scaled;
            if (!copy.opaque) bleedIntoTransparent(rgba);
        } else if (scaled) {
            SDL_FreeSurface(scaled);
        }
    }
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
    copy.id = nextCopyId_++;
    made.copy = copy;
    // The renderer holds the picture now; a lean copy needs no second one in memory.
    if (size_ == Size::Lean && texture->releasePixels()) letGo_ += bytesOf(*texture);
    return made;
}

}  // namespace engine
