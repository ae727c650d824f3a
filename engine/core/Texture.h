#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

struct SDL_Surface;

namespace engine {

// An image in memory. Its size in points is the pixel size divided by the director's
// content scale factor at load time.
class Texture : public Ref {
  public:
    // Loads a file (an already resolved path). Null when it cannot be read.
    static RefPtr<Texture> createWithFile(const std::string& path, std::string* error = nullptr);
    // Takes ownership of the surface.
    static RefPtr<Texture> createWithSurface(SDL_Surface* surface, const std::string& path = "");

    Size getContentSize() const;
    Size getPixelSize() const;
    int getPixelsWide() const;
    int getPixelsHigh() const;
    SDL_Surface* getSurface() const { return surface_; }
    const std::string& getPath() const { return path_; }
    // Unique per texture over the process life, so a renderer can cache by it safely.
    std::uint64_t getId() const { return id_; }

  protected:
    Texture(SDL_Surface* surface, std::string path);
    ~Texture() override;

  private:
    SDL_Surface* surface_;
    std::string path_;
    float scaleFactor_;
    std::uint64_t id_;
};

}  // namespace engine
