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
//
// Lean copies (the window's) are made at the size the screen shows: the image halved as
// often as its largest draw allows (a level: 1, 1/2, 1/4, ... of its pixels), so the 2x art
// of a table in a smaller window, or a background shown as a thumbnail, takes the memory
// of what is seen. After a lean upload the texture lets its decoded pixels go; it reads
// them again should a larger copy be needed. Full copies (headless screenshots) are the
// image itself and leave the texture as it is.
class TextureUploads {
  public:
    enum class Size { Full, Lean };
    explicit TextureUploads(SDL_Renderer* renderer, Size size = Size::Full)
        : renderer_(renderer), size_(size) {}
    ~TextureUploads();
    TextureUploads(const TextureUploads&) = delete;
    TextureUploads& operator=(const TextureUploads&) = delete;

    struct Copy {
        SDL_Texture* texture = nullptr;  // null: no pixels, or the renderer refused them
        bool opaque = false;             // every pixel fully opaque: drawn without blending
    };
    // The copy for a draw that puts `density` screen pixels on each pixel of the image (the
    // larger of the two axes); lean copies are made at the first level that keeps it sharp.
    Copy get(Texture* texture, unsigned long frame, float density = 1);
    // Lean copies only, for an image holding decoded pixels and no copy yet: one loaded
    // ahead for a screen (`preloaded`) is uploaded now at the level for `density`, so its
    // first draw finds it ready; any other lets its pixels go once it has stayed undrawn
    // for maxIdleFrames (a hidden part of a layout holds only its file name).
    void settle(Texture* texture, bool preloaded, unsigned long frame, float density,
                unsigned long maxIdleFrames);
    // Drops the copies last drawn more than maxIdleFrames frames before this one, and a
    // copy not drawn in this frame when a smaller copy of the same image was: the image is
    // now shown only small (a background changed, still shown as a thumbnail).
    void purge(unsigned long frame, unsigned long maxIdleFrames);
    std::size_t size() const { return uploads_.size(); }
    // Bytes of all copies held, at four per pixel.
    std::size_t bytes() const;
    // Bytes of decoded pixels and copies freed since the last call.
    std::size_t takeLetGo();
    // The level (0 = full size, 1 = halved, ...) a lean copy takes for this density.
    static int levelFor(float density);

  private:
    struct Upload {
        Copy copy;
        unsigned long lastFrame;
        int width = 0;
        int height = 0;
    };
    using Key = std::pair<std::uint64_t, int>;  // texture id, level
    Upload upload(Texture* texture, int level);
    int levelOf(float density) const;
    static std::size_t bytesOf(const Texture& texture);

    SDL_Renderer* renderer_;
    Size size_;
    std::map<Key, Upload> uploads_;
    std::size_t letGo_ = 0;
    std::map<std::uint64_t, unsigned long> undrawnSince_;  // decoded, no copy: first frame seen
};

}  // namespace engine
