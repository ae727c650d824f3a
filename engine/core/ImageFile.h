#pragma once

#include <cstddef>
#include <string>

struct SDL_Surface;

namespace engine {

// Decodes an image file (PNG, JPEG or BMP) only after its header has shown a size the game
// could use: a header claiming 100,000 x 100,000 pixels would have the decoder allocate
// tens of gigabytes before drawing a thing.
class ImageFile {
  public:
    // The longest side accepted, in pixels; our largest art is a few thousand.
    static constexpr int kMostSide = 8192;
    static constexpr std::size_t kMostBytes = 64 << 20;

    // The decoded surface (the caller frees it), or null with the reason in error.
    static SDL_Surface* load(const std::string& path, std::string& error);
    // The same checks and decoding for a file's bytes already read.
    static SDL_Surface* decode(const std::string& bytes, std::string& error);
    // Writes `surface` as a PNG file; false with the reason in error (a full disk shows
    // when the file is closed, and counts).
    static bool savePng(SDL_Surface* surface, const std::string& path, std::string& error);
    // The width and height a PNG, JPEG or BMP header declares; false when the bytes are
    // none of them or the header is cut short.
    static bool headerSize(const std::string& bytes, long& width, long& height);
};

}  // namespace engine
