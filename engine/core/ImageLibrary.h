#pragma once

#include <SDL_image.h>

#include <string>

// The SDL_image calls the engine makes, each named without its IMG_ prefix.
#define SOLITAIRE_IMAGE_CALLS(X) X(Init) X(Load_RW) X(SavePNG_RW)

namespace engine {

// On the desktop SDL_image is opened by the first image decoded, which is a worker thread's
// once the window is open: linking it and the eight image libraries it brings (TIFF, WebP,
// JBIG, LERC...) cost the start 3.7 ms before main(). Where SDL_image is built into the
// program (Android) the calls are bound directly.
struct ImageLibrary {
    // The library, loaded once and its PNG and JPEG decoders set up; null (with `error`
    // set) when it cannot be. Safe to call from any thread.
    static const ImageLibrary* get(std::string& error);

#define SOLITAIRE_IMAGE_MEMBER(name) decltype(&IMG_##name) name = nullptr;
    SOLITAIRE_IMAGE_CALLS(SOLITAIRE_IMAGE_MEMBER)
#undef SOLITAIRE_IMAGE_MEMBER
};

}  // namespace engine
