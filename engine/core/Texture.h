#pragma once

#include <cstdint>
#include <future>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

struct SDL_Surface;

namespace engine {

// An image in memory. Its size in points is the pixel size divided by the director's
// content scale factor at load time. A texture read from a file may let its decoded
// pixels go once a renderer holds its own copy (releasePixels); they are read from the
// file again when next asked for.
class Texture : public Ref {
  public:
    // Loads a file (an already resolved path). Null when it cannot be read.
    static RefPtr<Texture> createWithFile(const std::string& path, std::string* error = nullptr);
    // The same, but a PNG or JPEG whose size its header gives is decoded on a worker
    // thread: the texture has its size at once, and asking for its pixels waits for them.
    // Null when the file cannot be read at all.
    static RefPtr<Texture> createWithFileInBackground(const std::string& path,
                                                      std::string* error = nullptr);
    // While held, the worker threads wait before they read and decode: with no decoding
    // beside it the window's first frame comes 3 to 5 ms sooner here. Pixels wanted
    // meanwhile release the hold, so a frame that draws a picture waits for it as before.
    static void holdDecodes();
    static void releaseDecodes();
    // Takes ownership of the surface.
    static RefPtr<Texture> createWithSurface(SDL_Surface* surface, const std::string& path = "");

    Size getContentSize() const;
    Size getPixelSize() const;
    int getPixelsWide() const;
    int getPixelsHigh() const;
    // The decoded pixels (waiting for a decode in progress), read again from the file if
    // they were let go; null when that fails now.
    SDL_Surface* getSurface() const;
    // False only while a background decode is still running.
    bool pixelsReady() const;
    // Frees the decoded pixels of a texture that can read them again from its file; true
    // when they are gone. A texture made from a surface keeps it.
    bool releasePixels();
    // Starts reading the let-go pixels of a file's image again on a worker thread (nothing
    // when they are held or already being read): a copy of a new size can then be made
    // after a frame rather than in it.
    void readAgainInBackground();
    bool holdsPixels() const { return surface_ != nullptr || decoding_.valid(); }
    const std::string& getPath() const { return path_; }
    // Unique per texture over the process life, so a renderer can cache by it safely.
    std::uint64_t getId() const { return id_; }

  protected:
    Texture(SDL_Surface* surface, std::string path);
    Texture(int pixelsWide, int pixelsHigh, std::string path, std::future<SDL_Surface*> decoding);
    ~Texture() override;

  private:
    // A file's image decoded on a worker thread (its size already read from the header) or
    // read again once let go; ImageFile holds the checks on what a file may hold.
    static SDL_Surface* decode(const std::string& path);
    static std::future<SDL_Surface*> decodeInBackground(const std::string& path);
    // Enough of a file's start to find a PNG's size, or a JPEG's behind its metadata.
    static constexpr std::size_t kHeadBytes = 64 << 10;
    // Takes the result of a background decode, once.
    void finishDecoding() const;

    mutable SDL_Surface* surface_;
    mutable std::future<SDL_Surface*> decoding_;
    int pixelsWide_;
    int pixelsHigh_;
    std::string path_;
    float scaleFactor_;
    std::uint64_t id_;
};

}  // namespace engine
