/*
 * Loads images once per resolved path, so different names for one file share a texture. The map
 * holds a reference to each texture and callers get plain pointers; preload marks are kept beside
 * it by texture id.
 */
#include "engine/core/TextureCache.h"

#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"

namespace engine {

// A failed load is not stored, so the next call for that name tries the file again.
Texture* TextureCache::addImage(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    std::string error = "not found";
    if (!path.empty()) {
        auto it = textures_.find(path);
        if (it != textures_.end()) return it->second;
        RefPtr<Texture> texture = background_ ? Texture::createWithFileInBackground(path, &error)
                                              : Texture::createWithFile(path, &error);
        if (texture) {
            textures_.emplace(path, texture);
            return texture;
        }
    }
    // The insert succeeds only the first time a name fails, which keeps repeated requests from
    // flooding the log.
    if (reportedMissing_.insert(file).second)
        logWarning("TextureCache", "cannot load image %s: %s", file.c_str(), error.c_str());
    return nullptr;
}

// Looks up without loading; null means the image is not held now.
Texture* TextureCache::getTextureForKey(const std::string& file) const {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

Texture* TextureCache::preloadImage(const std::string& file) {
    Texture* texture = addImage(file);
    if (texture) preloaded_.insert(texture->getId());
    return texture;
}

void TextureCache::forEachTexture(
    const std::function<void(Texture*, bool preloaded)>& visit) const {
    for (const auto& [path, texture] : textures_)
        visit(texture.get(), preloaded_.count(texture->getId()) > 0);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    reportedMissing_.clear();
    preloaded_.clear();
}

}  // namespace engine
