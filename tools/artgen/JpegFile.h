#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

// Encodes an opaque Cairo image as baseline JPEG with libjpeg. The JFIF header carries no
// time or software field, so the same pixels always give the same bytes.
class JpegFile {
  public:
    static std::vector<uint8_t> encode(cairo_surface_t* surface, int quality);
};
