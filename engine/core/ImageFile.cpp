/*
 * Turns image files into SDL surfaces and writes surfaces back as PNG. A load reads the bytes
 * under a size cap, finds the declared width and height with one of three small header parsers,
 * refuses sizes out of range, and only then lets SDL_image decode. Failures come back as null or
 * false with a text in the caller's error string.
 */
#include "engine/core/ImageFile.h"

#include <SDL.h>

#include <cstdint>

#include "engine/core/ImageLibrary.h"
#include "engine/files/RegularFile.h"

namespace engine {

namespace {

// Plain char may be signed; without the cast a byte such as 0xFF would become -1 and spoil the
// comparisons and shifts below.
unsigned byteAt(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

// The caller checks the bounds. Bytes 00 00 04 00 give 1024; a count of up to 4 fits, since
// unsigned long has at least 32 bits.
unsigned long bigEndian(const std::string& bytes, std::size_t at, int count) {
    unsigned long value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | byteAt(bytes, at + i);
    return value;
}

bool pngSize(const std::string& bytes, long& width, long& height) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    // The signature, then the first chunk, which must be IHDR: length, type, width, height.
    if (bytes.size() < 24 || bytes.compare(0, 8, signature, 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    // A value above the range of a 32-bit long turns negative here, and decode() then refuses it
    // as less than 1.
    width = static_cast<long>(bigEndian(bytes, 16, 4));
    height = static_cast<long>(bigEndian(bytes, 20, 4));
    return true;
}

bool jpegSize(const std::string& bytes, long& width, long& height) {
    if (bytes.size() < 4 || byteAt(bytes, 0) != 0xFF || byteAt(bytes, 1) != 0xD8) return false;
    std::size_t at = 2;
    // Segments up to the first frame header (SOF0 to SOF15 but DHT, JPG and DAC).
    while (at + 4 <= bytes.size()) {
        if (byteAt(bytes, at) != 0xFF) return false;
        unsigned marker = byteAt(bytes, at + 1);
        // A marker may be preceded by extra 0xFF bytes, so move on by one and look again.
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        std::size_t length = bigEndian(bytes, at + 2, 2);
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // After the marker come length (2 bytes), precision (1), height (2) and width (2), so
            // the fields end 9 bytes past the segment's start.
            if (at + 9 > bytes.size()) return false;
            height = static_cast<long>(bigEndian(bytes, at + 5, 2));
            width = static_cast<long>(bigEndian(bytes, at + 7, 2));
            return true;
        }
        if (length < 2) return false;
        // The length counts its own two bytes but not the marker's two: a segment at 2 with length
        // 16 is followed by one at 20.
        at += 2 + length;
    }
    return false;
}

bool bmpSize(const std::string& bytes, long& width, long& height) {
    if (bytes.size() < 26 || bytes.compare(0, 2, "BM") != 0) return false;
    auto littleEndian = [&](std::size_t at) {
        std::uint32_t value = 0;
        // Starts at the highest byte, which is stored last. The cast afterwards gives back the
        // sign that a top-down height carries.
        for (int i = 3; i >= 0; --i) value = value << 8 | byteAt(bytes, at + i);
        return static_cast<std::int32_t>(value);
    };
    width = littleEndian(18);
    // A negative height is a picture stored top row first.
    std::int32_t rows = littleEndian(22);
    height = rows < 0 ? -static_cast<long>(rows) : rows;
    return true;
}

#ifdef __ANDROID__
bool readAsset(const std::string& path, std::string& bytes) {
    SDL_RWops* asset = SDL_RWFromFile(path.c_str(), "rb");
    if (asset == nullptr) return false;
    const Sint64 size = SDL_RWsize(asset);
    // A negative size means it is unknown or failed. The cap is tested before the buffer is
    // resized, so an oversized asset allocates nothing.
    bool ok = size >= 0 && static_cast<std::size_t>(size) <= ImageFile::kMostBytes;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size));
        ok = SDL_RWread(asset, bytes.data(), 1, bytes.size()) == bytes.size();
    }
    SDL_RWclose(asset);
    return ok;
}
#endif

}  // namespace

bool ImageFile::headerSize(const std::string& bytes, long& width, long& height) {
    return pngSize(bytes, width, height) || jpegSize(bytes, width, height) ||
           bmpSize(bytes, width, height);
}

SDL_Surface* ImageFile::load(const std::string& path, std::string& error) {
    std::string bytes;
    RegularFile::Result read = RegularFile::read(path, kMostBytes, bytes);
#ifdef __ANDROID__
    // On a phone the images stay packed in the APK's assets, which only SDL opens.
    if (read.status == RegularFile::Status::Missing && readAsset(path, bytes))
        read = RegularFile::Result{};
#endif
    if (!read.ok()) {
        error = read.reason(kMostBytes);
        return nullptr;
    }
    return decode(bytes, error);
}

SDL_Surface* ImageFile::decode(const std::string& bytes, std::string& error) {
    long width = 0, height = 0;
    if (!headerSize(bytes, width, height)) {
        error = "not a PNG, JPEG or BMP image";
        return nullptr;
    }
    if (width < 1 || height < 1 || width > kMostSide || height > kMostSide) {
        error = "its header says " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, beyond " + std::to_string(kMostSide) + " a side";
        return nullptr;
    }
    // Fetched after the header checks, so bytes that fail them never cause SDL_image to be loaded.
    const ImageLibrary* img = ImageLibrary::get(error);
    if (!img) return nullptr;
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The stream reads straight from `bytes` without a copy. The 1 makes SDL_image close it,
    // whether decoding succeeds or not.
    SDL_Surface* surface = in ? img->Load_RW(in, 1) : nullptr;
    if (!surface) error = SDL_GetError();
    return surface;
}

bool ImageFile::savePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    const ImageLibrary* img = ImageLibrary::get(error);
    if (!img) return false;
    // A null surface opens no file, so an existing one at this path is not truncated.
    SDL_RWops* out = surface ? SDL_RWFromFile(path.c_str(), "wb") : nullptr;
    bool saved = out && img->SavePNG_RW(surface, out, 0) == 0;
    // The last bytes reach the file when it is closed; a full disk shows only then.
    if (out && SDL_RWclose(out) != 0) saved = false;
    if (!saved) error = SDL_GetError();
    return saved;
}

}  // namespace engine
