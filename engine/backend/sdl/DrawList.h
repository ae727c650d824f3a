#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"

struct SDL_Texture;

namespace engine {

// One quad as it goes to the renderer: corners in target pixels (bottom-left,
// bottom-right, top-right, top-left of the node), texture coordinates, colour.
struct DrawCommand {
    SDL_Texture* texture = nullptr;  // null: a filled quad
    std::uint64_t pixels = 0;        // which picture the texture holds (never reused); 0 for a fill
    bool blend = true;
    Vec2 corners[4];
    float u[4] = {0, 0, 0, 0};
    float v[4] = {0, 0, 0, 0};
    Color4B color;

    // Draws the same pixels (the texture pointer may differ, the picture may not).
    bool sameAs(const DrawCommand& o) const;
};

// A pixel rectangle, empty when w or h is 0.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    PixelRect unite(const PixelRect& o) const;
    bool intersects(const PixelRect& o) const;
};

// What one frame draws, in order. Comparing a frame with the one before tells which part of
// the picture can have changed: the union of the places of the commands that differ, in
// either frame. A game at rest draws the same list again and again, so most of its frames
// change nothing, and a ticking clock changes only the clock's rectangle.
class DrawList {
  public:
    void clear() { commands_.clear(); }
    void add(const DrawCommand& command) { commands_.push_back(command); }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }

    // The pixels of a width x height target that can differ between the two lists: empty
    // when they draw the same. A command moved in the drawing order costs only its places.
    static PixelRect damage(const DrawList& before, const DrawList& after, int width, int height);
    // Where a command can touch pixels (one more pixel round for filtering), clipped.
    static PixelRect bounds(const DrawCommand& command, int width, int height);

  private:
    std::vector<DrawCommand> commands_;
};

}  // namespace engine
