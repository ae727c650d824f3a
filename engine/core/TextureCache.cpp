#include "engine/core/TextureCache.h"

#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"

namespace engine {

Texture* TextureCache::addImage(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    std::string error = "not found";
    if (!path.empty()) {
        auto it = textures_.find(path);
        if (it != textures_.end()) return it->second;
        if (RefPtr<Texture> texture = Texture::createWithFile(path, &error)) {
            textures_.emplace(path, texture);
            return texture;
        }
    }
    if (reportedMissing_.insert(file).second)
        logWarning("TextureCache", "cannot load image %s: %s", file.c_str(), error.c_str());
    return nullptr;
}

Texture* TextureCache::getTextureForKey(const std::string& file) const {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    reportedMissing_.clear();
}

}  // namespace engine
