#pragma once

#include <cstdint>
#include <map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;

// The renderer's copy of each image, made on first draw. Keyed by the texture's id, which
// is never reused, so a freed image can never be mistaken for a new one; copies not drawn
// for a while are let go.
class TextureUploads {
  public:
    explicit TextureUploads(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureUploads();
    TextureUploads(const TextureUploads&) = delete;
    TextureUploads& operator=(const TextureUploads&) = delete;

    // Null when the texture has no pixels or the renderer refuses them.
    SDL_Texture* get(Texture* texture, unsigned long frame);
    // Drops the copies last drawn more than maxIdleFrames frames before this one.
    void purge(unsigned long frame, unsigned long maxIdleFrames);
    std::size_t size() const { return uploads_.size(); }

  private:
    struct Upload {
        SDL_Texture* texture;
        unsigned long lastFrame;
    };
    SDL_Texture* upload(Texture* texture);

    SDL_Renderer* renderer_;
    std::map<std::uint64_t, Upload> uploads_;
};

}  // namespace engine
