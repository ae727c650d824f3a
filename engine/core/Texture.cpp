#include "engine/core/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>

#include "engine/core/Director.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

std::uint64_t nextTextureId() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

}  // namespace

SDL_Surface* Texture::decode(const std::string& path) {
    return IMG_Load(path.c_str());
}

RefPtr<Texture> Texture::createWithFile(const std::string& path) {
    if (path.empty()) return nullptr;
    SDL_Surface* surface = decode(path);
    if (!surface) return nullptr;
    return createWithSurface(surface, path);
}

RefPtr<Texture> Texture::createWithSurface(SDL_Surface* surface, const std::string& path) {
    if (!surface) return nullptr;
    return RefPtr<Texture>(new Texture(surface, path));
}

Texture::Texture(SDL_Surface* surface, std::string path)
    : surface_(surface),
      pixelsWide_(surface->w),
      pixelsHigh_(surface->h),
      path_(std::move(path)),
      scaleFactor_(Director::getInstance()->getContentScaleFactor()),
      id_(nextTextureId()) {
    if (scaleFactor_ <= 0) scaleFactor_ = 1;
}

Texture::~Texture() {
    SDL_FreeSurface(surface_);
}

SDL_Surface* Texture::getSurface() const {
    if (surface_ || path_.empty()) return surface_;
    SDL_Surface* again = decode(path_);
    // The file changed under us: its size is this texture's no more.
    if (again && (again->w != pixelsWide_ || again->h != pixelsHigh_)) {
        SDL_FreeSurface(again);
        again = nullptr;
    }
    if (!again) logWarning("TextureCache", "cannot read %s again", path_.c_str());
    surface_ = again;
    return surface_;
}

bool Texture::releasePixels() {
    if (path_.empty()) return false;
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    return true;
}

int Texture::getPixelsWide() const {
    return pixelsWide_;
}
int Texture::getPixelsHigh() const {
    return pixelsHigh_;
}

Size Texture::getPixelSize() const {
    return {static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)};
}

Size Texture::getContentSize() const {
    return getPixelSize() / scaleFactor_;
}

}  // namespace engine
