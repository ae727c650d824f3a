#pragma once

#include <SDL_ttf.h>

#include <string>

// The SDL_ttf calls the engine makes, each named without its TTF_ prefix.
#define SOLITAIRE_TTF_CALLS(X)                                                   \
    X(Init)                                                                      \
    X(Quit) X(OpenFont) X(CloseFont) X(SetFontStyle) X(FontLineSkip) X(SizeUTF8) \
        X(RenderUTF8_Blended)

namespace engine {

// On the desktop SDL_ttf is opened by the first text measured or set, which no first frame
// waits for (the splash screen has none): linking it and the libraries it brings (FreeType,
// HarfBuzz, GLib...) cost every start some 3 ms before main(). Where SDL_ttf is built into
// the program (Android) the calls are bound directly.
struct TtfLibrary {
    // The library, loaded once; null (with `error` set) when it cannot be. Safe to call
    // from any thread.
    static const TtfLibrary* get(std::string& error);
    // The library once a font is open, which it must be.
    static const TtfLibrary& opened();

#define SOLITAIRE_TTF_MEMBER(name) decltype(&TTF_##name) name = nullptr;
    SOLITAIRE_TTF_CALLS(SOLITAIRE_TTF_MEMBER)
#undef SOLITAIRE_TTF_MEMBER
};

}  // namespace engine
