#include "engine/core/Texture.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "engine/core/Director.h"
#include "engine/core/ImageFile.h"
#include "engine/core/ImageHeader.h"
#include "engine/files/RegularFile.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

std::uint64_t nextTextureId() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// Decoders wait here while held; whoever needs pixels before the release opens it.
class DecodeGate {
  public:
    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            if (!held_) return;
            held_ = false;
        }
        opened_.notify_all();
    }
    void pass() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return !held_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool held_ = false;
};

DecodeGate& gate() {
    static DecodeGate* g = new DecodeGate();  // decoders may outlive static destruction
    return *g;
}

}  // namespace

SDL_Surface* Texture::decode(const std::string& path) {
    std::string ignored;
    return ImageFile::load(path, ignored);
}

std::future<SDL_Surface*> Texture::decodeInBackground(const std::string& path) {
    return std::async(std::launch::async, [path] {
        gate().pass();
        return decode(path);
    });
}

void Texture::holdDecodes() {
    gate().hold();
}

void Texture::releaseDecodes() {
    gate().open();
}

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

RefPtr<Texture> Texture::createWithFileInBackground(const std::string& path, std::string* error) {
    if (path.empty()) return nullptr;
    // Only the head is read here, for the size a layout needs at once; the decoder reads
    // the whole file on its own thread (a picture of a megabyte takes a millisecond to read,
    // and a start reads two before its first frame).
    std::string head;
    if (!RegularFile::readHead(path, ImageFile::kMostBytes, kHeadBytes, head).ok()) {
        return createWithFile(path, error);  // says why
    }
    int w = 0;
    int h = 0;
    // A header that cannot be read, or a size the game will not decode, goes the plain way,
    // which refuses it with its reason.
    const auto* bytes = reinterpret_cast<const unsigned char*>(head.data());
    if (!ImageHeader::readSize(bytes, head.size(), w, h) || w < 1 || h < 1 ||
        w > ImageFile::kMostSide || h > ImageFile::kMostSide)
        return createWithFile(path, error);
    return RefPtr<Texture>(new Texture(w, h, path, decodeInBackground(path)));
}

RefPtr<Texture> Texture::createWithSurface(SDL_Surface* surface, const std::string& path) {
    if (!surface) return nullptr;
    return RefPtr<Texture>(new Texture(surface, path));
}

Texture::Texture(SDL_Surface* surface, std::string path)
    : surface_(surface),
      pixelsWide_(surface->w),
      pixelsHigh_(surface->h),
      path_(std::move(path)),
      scaleFactor_(Director::getInstance()->getContentScaleFactor()),
      id_(nextTextureId()) {
    if (scaleFactor_ <= 0) scaleFactor_ = 1;
}

Texture::Texture(int pixelsWide, int pixelsHigh, std::string path,
                 std::future<SDL_Surface*> decoding)
    : surface_(nullptr),
      decoding_(std::move(decoding)),
      pixelsWide_(pixelsWide),
      pixelsHigh_(pixelsHigh),
      path_(std::move(path)),
      scaleFactor_(Director::getInstance()->getContentScaleFactor()),
      id_(nextTextureId()) {
    if (scaleFactor_ <= 0) scaleFactor_ = 1;
}

Texture::~Texture() {
    finishDecoding();
    SDL_FreeSurface(surface_);
}

void Texture::finishDecoding() const {
    if (!decoding_.valid()) return;
    if (!pixelsReady()) releaseDecodes();  // wanted now: a held decoder would never come
    SDL_Surface* decoded = decoding_.get();
    // What the header promised is what a layout used: pixels of another size are no use.
    if (decoded && (decoded->w != pixelsWide_ || decoded->h != pixelsHigh_)) {
        SDL_FreeSurface(decoded);
        decoded = nullptr;
    }
    if (!decoded) logWarning("TextureCache", "cannot decode %s", path_.c_str());
    surface_ = decoded;
}

bool Texture::pixelsReady() const {
    return !decoding_.valid() ||
           decoding_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

SDL_Surface* Texture::getSurface() const {
    if (decoding_.valid()) {
        finishDecoding();
        return surface_;
    }
    if (surface_ || path_.empty()) return surface_;
    SDL_Surface* again = decode(path_);
    // The file changed under us: its size is this texture's no more.
    if (again && (again->w != pixelsWide_ || again->h != pixelsHigh_)) {
        SDL_FreeSurface(again);
        again = nullptr;
    }
    if (!again) logWarning("TextureCache", "cannot read %s again", path_.c_str());
    surface_ = again;
    return surface_;
}

bool Texture::releasePixels() {
    if (path_.empty()) return false;
    finishDecoding();
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    return true;
}

void Texture::readAgainInBackground() {
    if (surface_ || decoding_.valid() || path_.empty()) return;
    decoding_ = decodeInBackground(path_);
}

int Texture::getPixelsWide() const {
    return pixelsWide_;
}
int Texture::getPixelsHigh() const {
    return pixelsHigh_;
}

Size Texture::getPixelSize() const {
    return {static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)};
}

Size Texture::getContentSize() const {
    return getPixelSize() / scaleFactor_;
}

}  // namespace engine
