/*
 * Fills a table of SDL_ttf function pointers, looked up by name in a shared library at run time or
 * taken as linked addresses, as a build macro decides. Both variants of open share one signature,
 * so get can pass whichever was compiled to SharedLibrary::openOnce, and opened builds on get for
 * callers that cannot go on without the library.
 */
#include "engine/backend/sdl/TtfLibrary.h"

#include <cstdlib>

#include "engine/core/SharedLibrary.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

#ifdef SOLITAIRE_TTF_AT_RUN_TIME
// The soname of every SDL_ttf 2 release.
constexpr const char* kSoname = "libSDL2_ttf-2.0.so.0";

bool open(TtfLibrary& ttf, std::string& error) {
    SharedLibrary library;
    if (!library.open(kSoname, error)) return false;
// For Init this expands to a bind of TTF_Init into ttf.Init; failed lookups are not checked one by
// one but together by allBound below.
#define SOLITAIRE_TTF_BIND(name) library.bind("TTF_" #name, ttf.name);
    SOLITAIRE_TTF_CALLS(SOLITAIRE_TTF_BIND)
#undef SOLITAIRE_TTF_BIND
    return library.allBound(error);
}
#else
bool open(TtfLibrary& ttf, std::string&) {
#define SOLITAIRE_TTF_BIND(name) ttf.name = &TTF_##name;
    SOLITAIRE_TTF_CALLS(SOLITAIRE_TTF_BIND)
#undef SOLITAIRE_TTF_BIND
    return true;
}
#endif

}  // namespace

const TtfLibrary* TtfLibrary::get(std::string& error) {
    return SharedLibrary::openOnce<TtfLibrary>(&open, error);
}

const TtfLibrary& TtfLibrary::opened() {
    std::string error;
    const TtfLibrary* ttf = get(error);
    if (!ttf) {
        // Only a font can ask, and no font opens without the library.
        logError("text", "SDL_ttf asked for before it was open: %s", error.c_str());
        std::abort();
    }
    return *ttf;
}

}  // namespace engine
