#include "engine/core/Texture.h"

#include <SDL.h>

#include <atomic>

#include "engine/core/Director.h"
#include "engine/core/ImageFile.h"

namespace engine {

namespace {

std::uint64_t nextTextureId() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

}  // namespace

RefPtr<Texture> Texture::createWithFile(const std::string& path, std::string* error) {
    if (path.empty()) return nullptr;
    std::string why;
    SDL_Surface* surface = ImageFile::load(path, why);
    if (!surface) {
        if (error) *error = why;
        return nullptr;
    }
    return createWithSurface(surface, path);
}

RefPtr<Texture> Texture::createWithSurface(SDL_Surface* surface, const std::string& path) {
    if (!surface) return nullptr;
    return RefPtr<Texture>(new Texture(surface, path));
}

Texture::Texture(SDL_Surface* surface, std::string path)
    : surface_(surface),
      path_(std::move(path)),
      scaleFactor_(Director::getInstance()->getContentScaleFactor()),
      id_(nextTextureId()) {
    if (scaleFactor_ <= 0) scaleFactor_ = 1;
}

Texture::~Texture() {
    SDL_FreeSurface(surface_);
}

int Texture::getPixelsWide() const {
    return surface_->w;
}
int Texture::getPixelsHigh() const {
    return surface_->h;
}

Size Texture::getPixelSize() const {
    return {static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
}

Size Texture::getContentSize() const {
    return getPixelSize() / scaleFactor_;
}

}  // namespace engine
