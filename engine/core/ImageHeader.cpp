/*
 * Reads the declared size from the first bytes of a PNG or JPEG, trying PNG first. The parsers
 * work on a raw pointer and length and test the length before each read, so a prefix of a file
 * will do as long as it reaches the size fields.
 */
#include "engine/core/ImageHeader.h"

#include <cstring>

namespace engine {

namespace {

unsigned bigEndian(const unsigned char* p, int bytes) {
    unsigned v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
    return v;
}

bool pngSize(const unsigned char* b, std::size_t n, int& w, int& h) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n < 24 || std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) {
        return false;
    }
    // A side of 2^31 or more wraps to a negative int, which readSize() refuses.
    w = static_cast<int>(bigEndian(b + 16, 4));
    h = static_cast<int>(bigEndian(b + 20, 4));
    return true;
}

// Walks the segments to the first start of frame (any SOFn but the DHT, JPG and DAC
// markers that share the range).
bool jpegSize(const unsigned char* b, std::size_t n, int& w, int& h) {
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    std::size_t at = 2;
    while (at + 4 <= n) {
        if (b[at] != 0xFF) return false;
        const unsigned marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const std::size_t length = bigEndian(b + at + 2, 2);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Height and width end 9 bytes into the segment; a prefix cut before that gives no
            // size.
            if (at + 9 > n) return false;
            h = static_cast<int>(bigEndian(b + at + 5, 2));
            w = static_cast<int>(bigEndian(b + at + 7, 2));
            return true;
        }
        if (length < 2) return false;
        at += 2 + length;
    }
    return false;
}

}  // namespace

bool ImageHeader::readSize(const unsigned char* bytes, std::size_t length, int& width,
                           int& height) {
    if (!bytes) return false;
    const bool found =
        pngSize(bytes, length, width, height) || jpegSize(bytes, length, width, height);
    // A zero or negative side counts as not found, but width and height may already be
    // overwritten, so use them only after true.
    return found && width > 0 && height > 0;
}

}  // namespace engine
