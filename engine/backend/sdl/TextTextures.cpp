/*
 * Keeps painted text as textures in a map and paints only on a miss, into the texture of an idle
 * entry of equal size if there is one, else into a new one. The frame number stamped by get() is
 * what tells entries in use from spares, so get() and purge() must be given the same number within
 * a frame.
 */
#include "engine/backend/sdl/TextTextures.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/TextLayout.h"

namespace engine {

// The textures belong to the renderer, so this must run while the renderer still exists.
TextTextures::~TextTextures() {
    for (auto& [key, entry] : entries_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
}

const TextTextures::Entry& TextTextures::get(const Key& key, unsigned long frame) {
    auto it = entries_.find(key);
    // An entry without a texture is stored as well, so empty text is not laid out again on every
    // draw. render() may erase a spare, but the new key is not in the map yet and cannot be
    // picked.
    if (it == entries_.end()) it = entries_.emplace(key, render(key, frame)).first;
    it->second.lastFrame = frame;
    return it->second;
}

TextTextures::Entry TextTextures::render(const Key& key, unsigned long frame) {
    ++renders_;
    Entry entry;
    // Ids share the space of texture ids in draw commands; the top bit keeps them apart.
    entry.id = (std::uint64_t{1} << 63) | nextId_++;
    TextLayout layout(fonts_.font(key.bold, key.pixelSize), key.text, key.wrapWidth);
    SDL_Surface* painted = layout.paint(key.align);
    if (!painted) return entry;
    entry.width = painted->w;
    entry.height = painted->h;
    entry.texture = reuseSpare(painted, frame);
    if (!entry.texture) {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, painted);
        if (entry.texture) {
            ++texturesMade_;
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        }
    }
    SDL_FreeSurface(painted);
    return entry;
}

SDL_Texture* TextTextures::reuseSpare(SDL_Surface* painted, unsigned long frame) {
    // The spare drawn longest ago: the ones hidden last are the likeliest to come back.
    auto spare = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        const Entry& e = it->second;
        // An entry already drawn in this frame must keep its pixels, since its texture may be
        // waiting in a draw. In frame 10, of two equal-sized entries last drawn in 4 and 9, the
        // one from 4 is taken.
        if (!e.texture || e.lastFrame >= frame || e.width != painted->w || e.height != painted->h) {
            continue;
        }
        if (spare == entries_.end() || e.lastFrame < spare->second.lastFrame) spare = it;
    }
    if (spare == entries_.end()) return nullptr;
    SDL_Texture* texture = spare->second.texture;
    Uint32 format = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
    // SDL_UpdateTexture expects the texture's own pixel format, which need not be that of the
    // painted surface.
    SDL_Surface* pixels =
        painted->format->format == format ? painted : SDL_ConvertSurfaceFormat(painted, format, 0);
    const bool updated =
        pixels && SDL_UpdateTexture(texture, nullptr, pixels->pixels, pixels->pitch) == 0;
    if (pixels && pixels != painted) SDL_FreeSurface(pixels);
    // The spare is still in the map here, so a failure costs nothing but a new texture in
    // render().
    if (!updated) return nullptr;
    // Only the entry goes; the texture passes to the caller with the blend and scale modes set
    // when it was made.
    entries_.erase(spare);
    return texture;
}

void TextTextures::purge(unsigned long frame, std::size_t maxSpares) {
    std::vector<std::pair<unsigned long, const Key*>> byAge;  // the spares
    for (const auto& [key, entry] : entries_) {
        if (entry.lastFrame != frame) byAge.emplace_back(entry.lastFrame, &key);
    }
    if (byAge.size() <= maxSpares) return;
    std::sort(byAge.begin(), byAge.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // With 5 spares and maxSpares 3, the first 2 in age order go.
    const std::size_t drop = byAge.size() - maxSpares;
    std::vector<Key> doomed;
    for (std::size_t i = 0; i < drop; ++i) doomed.push_back(*byAge[i].second);
    for (const Key& key : doomed) {
        auto it = entries_.find(key);
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        entries_.erase(it);
    }
}

}  // namespace engine
