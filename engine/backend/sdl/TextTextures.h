#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/core/Canvas.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class FontLibrary;

// Text set once per (text, style, pixel size) and kept as a texture, so a label is set
// again only when its text or its size on screen changes. White on transparent: the
// colour and the opacity come from the vertex colour when drawn.
//
// Texts not drawn in the last frame are spares: a few are kept (a dialog closed and opened
// again), and a new text of the same pixel size is set into a spare's texture in place of
// a new one. A clock's next second, or a counter's next value, so reuses the texture of
// the one it replaces, and a long game of changing counters holds no more textures than
// a short one.
class TextTextures {
  public:
    struct Key {
        std::string text;
        int pixelSize;
        bool bold;
        int wrapWidth;  // pixels, 0 for none
        TextAlign align;
        bool operator<(const Key& o) const {
            return std::tie(text, pixelSize, bold, wrapWidth, align) <
                   std::tie(o.text, o.pixelSize, o.bold, o.wrapWidth, o.align);
        }
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t id = 0;  // new for every text set, never reused
        unsigned long lastFrame = 0;
    };

    TextTextures(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // The set text; its texture is null when there is nothing to draw.
    const Entry& get(const Key& key, unsigned long frame);
    // Keeps the texts drawn in `frame` and at most maxSpares others, the ones drawn last.
    void purge(unsigned long frame, std::size_t maxSpares);
    std::size_t size() const { return entries_.size(); }
    // How many times text was set (not found ready), for tests.
    unsigned long renders() const { return renders_; }
    // How many textures were made (the others were spares set anew), for tests.
    unsigned long texturesMade() const { return texturesMade_; }

  private:
    Entry render(const Key& key, unsigned long frame);
    // Sets the painted text into the texture of a spare of its size, which is let go;
    // null when there is none (or the renderer refused).
    SDL_Texture* reuseSpare(SDL_Surface* painted, unsigned long frame);

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::map<Key, Entry> entries_;
    unsigned long renders_ = 0;
    unsigned long texturesMade_ = 0;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
