#pragma once

#include <cstddef>

namespace engine {

// The pixel size an image file declares, read from its first bytes without decoding it
// (PNG and JPEG), so an image can be laid out while its pixels are still being decoded.
class ImageHeader {
  public:
    // False when the bytes are not a PNG or JPEG whose size could be found.
    static bool readSize(const unsigned char* bytes, std::size_t length, int& width, int& height);
};

}  // namespace engine
