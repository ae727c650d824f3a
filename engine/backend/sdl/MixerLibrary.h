#pragma once

#include <SDL_mixer.h>

#include <string>

// The SDL_mixer calls the audio backend makes, each named without its Mix_ prefix.
// clang-format off
#define SOLITAIRE_MIXER_CALLS(X) \
    X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(AllocateChannels) \
    X(LoadWAV_RW) X(LoadMUS) X(FreeChunk) X(FreeMusic) \
    X(SetPanning) X(PlayChannelTimed) X(PlayMusic) X(Volume) \
    X(HaltChannel) X(HaltMusic) X(Pause) X(Resume) X(Paused) \
    X(PauseMusic) X(ResumeMusic) X(PausedMusic) X(Playing) X(PlayingMusic)
// clang-format on

namespace engine {

// On the desktop SDL_mixer is opened with the sound device, on the device's own thread once
// the first frame is on screen, so the start neither links it nor the dozen codec and synthesizer
// libraries it brings; where SDL_mixer is built into the program (Android) the calls are
// bound directly.
struct MixerLibrary {
    // The library, loaded once; null (with `error` set) when it cannot be. Safe to call
    // from any thread.
    static const MixerLibrary* get(std::string& error);

#define SOLITAIRE_MIXER_MEMBER(name) decltype(&Mix_##name) name = nullptr;
    SOLITAIRE_MIXER_CALLS(SOLITAIRE_MIXER_MEMBER)
#undef SOLITAIRE_MIXER_MEMBER
};

}  // namespace engine
