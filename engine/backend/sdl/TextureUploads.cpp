#include "engine/backend/sdl/TextureUploads.h"

#include <SDL.h>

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
    for (auto& [id, up] : uploads_) {
        if (up.copy.texture) SDL_DestroyTexture(up.copy.texture);
    }
}

TextureUploads::Copy TextureUploads::get(Texture* texture, unsigned long frame) {
    if (!texture || !texture->getSurface()) return {};
    auto it = uploads_.find(texture->getId());
    if (it == uploads_.end()) {
        it = uploads_.emplace(texture->getId(), Upload{upload(texture), frame}).first;
    }
    it->second.lastFrame = frame;
    return it->second.copy;
}

void TextureUploads::purge(unsigned long frame, unsigned long maxIdleFrames) {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (frame - it->second.lastFrame > maxIdleFrames) {
            if (it->second.copy.texture) SDL_DestroyTexture(it->second.copy.texture);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

TextureUploads::Copy TextureUploads::upload(Texture* texture) {
    SDL_Surface* rgba =
        SDL_ConvertSurfaceFormat(texture->getSurface(), SDL_PIXELFORMAT_ARGB8888, 0);
    if (!rgba) {
        logWarning("render", "cannot convert %s: %s", texture->getPath().c_str(), SDL_GetError());
        return {};
    }
    Copy copy;
    copy.opaque = isOpaque(rgba);
    if (!copy.opaque) bleedIntoTransparent(rgba);
    SDL_Texture* made = SDL_CreateTextureFromSurface(renderer_, rgba);
    SDL_FreeSurface(rgba);
    if (!made) {
        logWarning("render", "cannot upload %s: %s", texture->getPath().c_str(), SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    copy.texture = made;
    return copy;
}

}  // namespace engine
