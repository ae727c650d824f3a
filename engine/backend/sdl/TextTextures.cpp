#include "engine/backend/sdl/TextTextures.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/TextLayout.h"

namespace engine {

TextTextures::~TextTextures() {
    for (auto& [key, entry] : entries_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
}

const TextTextures::Entry& TextTextures::get(const Key& key, unsigned long frame) {
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(key, render(key)).first;
    it->second.lastFrame = frame;
    return it->second;
}

TextTextures::Entry TextTextures::render(const Key& key) {
    ++renders_;
    Entry entry;
    // Ids share the space of texture ids in draw commands; the top bit keeps them apart.
    entry.id = (std::uint64_t{1} << 63) | nextId_++;
    TextLayout layout(fonts_.font(key.bold, key.pixelSize), key.text, key.wrapWidth);
    SDL_Surface* painted = layout.paint(key.align);
    if (!painted) return entry;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, painted);
    entry.width = painted->w;
    entry.height = painted->h;
    SDL_FreeSurface(painted);
    if (entry.texture) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    }
    return entry;
}

void TextTextures::purge(std::size_t maxEntries) {
    if (entries_.size() <= maxEntries) return;
    std::vector<std::pair<unsigned long, const Key*>> byAge;
    byAge.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) byAge.emplace_back(entry.lastFrame, &key);
    std::sort(byAge.begin(), byAge.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::size_t drop = entries_.size() - maxEntries;
    std::vector<Key> doomed;
    for (std::size_t i = 0; i < drop; ++i) doomed.push_back(*byAge[i].second);
    for (const Key& key : doomed) {
        auto it = entries_.find(key);
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        entries_.erase(it);
    }
}

}  // namespace engine
