#pragma once

#include <cstdint>
#include <map>

#include "engine/core/RefPtr.h"
#include "engine/core/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The renderer's copy of each image, made on first draw. Keyed by the texture's id, which
// is never reused, so a freed image can never be mistaken for a new one; copies not drawn
// for a while are let go.
//
// Lean copies (the window's) are made at the size the screen shows: the image halved as
// often as its largest draw allows (a level: 1, 1/2, 1/4, ... of its pixels), so the 2x art
// of a table in a smaller window, or a background shown as a thumbnail, takes the memory
// of what is seen. A large opaque image drawn whole (a background) is copied at exactly the
// size drawn instead, scaled from the level above it: an image drawn whole is a picture,
// not a sheet of cards whose neighbours a scaling in between levels would bleed into each
// other's edges. After a lean upload the texture lets
// its decoded pixels go; it reads them again should a larger copy be needed (a picture
// drawn a little larger, the window grown: on a worker thread, the copy it has drawn
// meanwhile and the new one uploaded after a frame). Full copies (headless screenshots)
// are the image itself and leave the texture as it is.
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
        std::uint64_t id = 0;            // new for every copy made, never reused
    };
    // The size in screen pixels of an image drawn whole; 0 x 0 for a part of it.
    struct Whole {
        int width;
        int height;
    };
    // The copy for a draw that puts `density` screen pixels on each pixel of the image (the
    // larger of the two axes); lean copies are made at the first level that keeps it sharp,
    // or for a large image drawn whole at `whole`, at that size.
    Copy get(Texture* texture, unsigned long frame, float density = 1, Whole whole = {0, 0});
    // Lean copies only, for an image holding decoded pixels and no copy yet: one loaded
    // ahead for a screen (`preloaded`) is uploaded now at the level for `density`, so its
    // first draw finds it ready; any other lets its pixels go once it has stayed undrawn
    // for maxIdleFrames (a hidden part of a layout holds only its file name).
    void settle(Texture* texture, bool preloaded, unsigned long frame, float density,
                unsigned long maxIdleFrames);
    // After a frame: the copies of a new size whose images were read again (above) are made
    // once their pixels are ready.
    void makeDueCopies(unsigned long frame);
    // Images being read again for a copy of a new size: the frames should go on until the
    // copies are made, so the one that shows them comes soon.
    bool copiesDue() const { return !due_.empty(); }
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
    using Key = std::pair<std::uint64_t, int>;  // texture id, level (kExact: as drawn)
    static constexpr int kExact = -1;
    Upload upload(Texture* texture, int level, Whole whole = {0, 0});
    int levelOf(float density) const;
    // The copy made at the size drawn for this whole draw, made now if it can be; null
    // when the level copies serve it.
    Upload* exactCopy(Texture* texture, unsigned long frame, float density, Whole whole);
    bool opaquePicture(Texture* texture) const;
    void keep(const Key& key, Upload made);
    static std::size_t bytesOf(const Texture& texture);

    SDL_Renderer* renderer_;
    Size size_;
    std::map<Key, Upload> uploads_;
    std::size_t letGo_ = 0;
    std::map<std::uint64_t, unsigned long> undrawnSince_;  // decoded, no copy: first frame seen
    struct Due {
        RefPtr<Texture> texture;
        Whole whole;
    };
    std::map<std::uint64_t, Due> due_;  // read again for a copy of this size
    std::uint64_t nextCopyId_ = 1;
};

}  // namespace engine
