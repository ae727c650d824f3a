#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/core/Texture.h"

namespace engine {

// Images by resolved path, loaded once.
class TextureCache {
  public:
    // Null and one logged line (per name) when the file is missing or unreadable.
    Texture* addImage(const std::string& file);
    Texture* getTextureForKey(const std::string& file) const;
    void removeAllTextures();
    std::size_t getTextureCount() const { return textures_.size(); }

  private:
    std::map<std::string, RefPtr<Texture>> textures_;
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
