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

    struct Copy {
        SDL_Texture* texture = nullptr;  // null: no pixels, or the renderer refused them
        bool opaque = false;             // every pixel fully opaque: drawn without blending
    };
    Copy get(Texture* texture, unsigned long frame);
    // Drops the copies last drawn more than maxIdleFrames frames before this one.
    void purge(unsigned long frame, unsigned long maxIdleFrames);
    std::size_t size() const { return uploads_.size(); }

  private:
    struct Upload {
        Copy copy;
        unsigned long lastFrame;
    };
    Copy upload(Texture* texture);

    SDL_Renderer* renderer_;
    std::map<std::uint64_t, Upload> uploads_;
};

}  // namespace engine
