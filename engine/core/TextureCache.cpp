#include "engine/core/TextureCache.h"

#include <cstdio>

#if __has_include("engine/files/FileUtils.h")
#include "engine/files/FileUtils.h"
#define ENGINE_HAS_FILE_UTILS 1
#else
#include <filesystem>
#endif
#if __has_include("engine/log/Log.h")
#include "engine/log/Log.h"
#define ENGINE_HAS_LOG 1
#endif

namespace engine {

namespace {

std::string resolve(const std::string& file) {
#ifdef ENGINE_HAS_FILE_UTILS
    return FileUtils::getInstance()->fullPathForFilename(file);
#else
    // Until the file service lands: the name as given, or under res/.
    for (const std::string& candidate : {file, "res/" + file})
        if (std::filesystem::is_regular_file(candidate)) return candidate;
    return "";
#endif
}

void reportMissing(const std::string& file) {
#ifdef ENGINE_HAS_LOG
    logWarning("TextureCache", "cannot load image %s", file.c_str());
#else
    std::fprintf(stderr, "TextureCache: cannot load image %s\n", file.c_str());
#endif
}

}  // namespace

Texture* TextureCache::addImage(const std::string& file) {
    std::string path = resolve(file);
    if (!path.empty()) {
        auto it = textures_.find(path);
        if (it != textures_.end()) return it->second;
        if (RefPtr<Texture> texture = Texture::createWithFile(path)) {
            textures_.emplace(path, texture);
            return texture;
        }
    }
    if (reportedMissing_.insert(file).second) reportMissing(file);
    return nullptr;
}

Texture* TextureCache::getTextureForKey(const std::string& file) const {
    std::string path = resolve(file);
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    reportedMissing_.clear();
}

}  // namespace engine
