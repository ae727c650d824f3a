#pragma once

struct SDL_Surface;

namespace engine {

// The game's icon: two fanned cards, an ace of hearts over an ace of spades, on a rounded
// felt-green tile. Drawn from shapes (sampled 4 x 4 per pixel, so smooth at any size), so
// the window has its icon even where no image file is found; dist/icon.png is this
// picture saved by dist/make_icon.
class IconPainter {
  public:
    // A new RGBA surface of size x size pixels (the caller frees it); null on failure.
    static SDL_Surface* paint(int size);
};

}  // namespace engine
