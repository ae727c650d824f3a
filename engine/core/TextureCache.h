#pragma once

#include <functional>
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
    // addImage for an image a screen will show soon: a window uploads it after the frame
    // in progress, so its first draw neither decodes nor uploads in a frame.
    Texture* preloadImage(const std::string& file);
    Texture* getTextureForKey(const std::string& file) const;
    // On (the window), images load with Texture::createWithFileInBackground: a screen is
    // built at once while its art decodes on other threads. Off (the default, headless):
    // each is decoded when loaded.
    void setDecodeInBackground(bool on) { background_ = on; }
    void removeAllTextures();
    std::size_t getTextureCount() const { return textures_.size(); }
    // Every image held, and whether it was preloaded.
    void forEachTexture(const std::function<void(Texture*, bool preloaded)>& visit) const;

  private:
    std::map<std::string, RefPtr<Texture>> textures_;
    std::set<std::string> reportedMissing_;
    std::set<std::uint64_t> preloaded_;  // texture ids
    bool background_ = false;
};

}  // namespace engine
