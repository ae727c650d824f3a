#include "engine/core/ImageLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

#ifdef SOLITAIRE_IMAGE_AT_RUN_TIME
// The soname of every SDL_image 2 release.
constexpr const char* kSoname = "libSDL2_image-2.0.so.0";

bool bind(ImageLibrary& img, std::string& error) {
    SharedLibrary library;
    if (!library.open(kSoname, error)) return false;
#define SOLITAIRE_IMAGE_BIND(name) library.bind("IMG_" #name, img.name);
    SOLITAIRE_IMAGE_CALLS(SOLITAIRE_IMAGE_BIND)
#undef SOLITAIRE_IMAGE_BIND
    return library.allBound(error);
}
#else
bool bind(ImageLibrary& img, std::string&) {
#define SOLITAIRE_IMAGE_BIND(name) img.name = &IMG_##name;
    SOLITAIRE_IMAGE_CALLS(SOLITAIRE_IMAGE_BIND)
#undef SOLITAIRE_IMAGE_BIND
    return true;
}
#endif

// SDL_image's set-up is not safe from two threads at once: it is done here, once.
bool open(ImageLibrary& img, std::string& error) {
    if (!bind(img, error)) return false;
    img.Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return true;
}

}  // namespace

const ImageLibrary* ImageLibrary::get(std::string& error) {
    return SharedLibrary::openOnce<ImageLibrary>(&open, error);
}

}  // namespace engine
