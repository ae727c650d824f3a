/*
 * Fills a table of SDL_mixer function pointers, either by looking names up in a library opened at
 * run time or from linked functions. Both ways expand the same list of calls, and get hands the
 * chosen one to openOnce.
 */
#include "engine/backend/sdl/MixerLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

#ifdef SOLITAIRE_MIXER_AT_RUN_TIME
// The soname of every SDL_mixer 2 release.
constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

bool open(MixerLibrary& mix, std::string& error) {
    SharedLibrary library;
    if (!library.open(kSoname, error)) return false;
// For PlayMusic this looks up Mix_PlayMusic and stores it in mix.PlayMusic.
#define SOLITAIRE_MIXER_BIND(name) library.bind("Mix_" #name, mix.name);
    SOLITAIRE_MIXER_CALLS(SOLITAIRE_MIXER_BIND)
#undef SOLITAIRE_MIXER_BIND
    return library.allBound(error);
}
#else
bool open(MixerLibrary& mix, std::string&) {
#define SOLITAIRE_MIXER_BIND(name) mix.name = &Mix_##name;
    SOLITAIRE_MIXER_CALLS(SOLITAIRE_MIXER_BIND)
#undef SOLITAIRE_MIXER_BIND
    return true;
}
#endif

}  // namespace

const MixerLibrary* MixerLibrary::get(std::string& error) {
    return SharedLibrary::openOnce<MixerLibrary>(&open, error);
}

}  // namespace engine
