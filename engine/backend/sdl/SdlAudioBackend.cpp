#include "engine/backend/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#ifdef SOLITAIRE_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {

namespace {

constexpr int kFirstChannels = 16;

#ifdef SOLITAIRE_HAVE_ALSA
// ALSA writes every failed lookup of a card to the terminal; SDL reports the failure that
// matters, so one line says it all.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

void quietSoundLibraries() {
#ifdef SOLITAIRE_HAVE_ALSA
    snd_lib_error_set_handler(ignoreAlsaError);
#endif
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    if (!backend->start()) return nullptr;
    return backend;
}

bool SdlAudioBackend::start() {
    quietSoundLibraries();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logInfo("audio", "no sound device; playing silently");
        return false;
    }
    subsystemStarted_ = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logInfo("audio", "no sound device; playing silently");
        return false;
    }
    deviceOpen_ = true;
    channelIds_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    return true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (deviceOpen_) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        if (music_) Mix_FreeMusic(music_);
        for (auto& [path, c] : chunks_) {
            if (c) Mix_FreeChunk(c);
        }
        Mix_CloseAudio();
    }
    Mix_Quit();
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    stopMusic();
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        logWarning("audio", "cannot play %s: %s", path.c_str(), Mix_GetError());
        return;
    }
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        logWarning("audio", "cannot play %s: %s", path.c_str(), Mix_GetError());
    }
}

void SdlAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

void SdlAudioBackend::stopMusic() {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
}

bool SdlAudioBackend::isMusicPlaying() const {
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

unsigned SdlAudioBackend::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan,
                                     float gain) {
    Mix_Chunk* sound = chunk(path);
    if (!sound) return 0;
    const int channel = freeChannel();
    if (Mix_PlayChannel(channel, sound, loop ? -1 : 0) < 0) {
        logWarning("audio", "cannot play %s: %s", path.c_str(), Mix_GetError());
        return 0;
    }
    Mix_Volume(channel, static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // Full volume in the middle; the far side fades out as the sound moves across.
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(255 * std::min(1.0f, 1.0f - p));
    const auto right = static_cast<Uint8>(255 * std::min(1.0f, 1.0f + p));
    Mix_SetPanning(channel, left, right);
    const unsigned id = nextEffectId_++;
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    channelIds_[static_cast<std::size_t>(channel)] = id;
    return id;
}

void SdlAudioBackend::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlAudioBackend::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0);
}

unsigned SdlAudioBackend::effectOnChannel(int channel) const {
    if (channel < 0 || channel >= channelCount() || !Mix_Playing(channel)) return 0;
    return channelIds_[static_cast<std::size_t>(channel)];
}

int SdlAudioBackend::channelCount() const {
    return static_cast<int>(channelIds_.size());
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
    if (!loaded) logWarning("audio", "cannot load %s: %s", path.c_str(), Mix_GetError());
    chunks_[path] = loaded;  // a missing file is reported once
    return loaded;
}

// A free channel, never one that is paused: paused effects resume with resumeAllEffects.
int SdlAudioBackend::freeChannel() {
    for (int c = 0; c < channelCount(); ++c) {
        if (!Mix_Playing(c) && !Mix_Paused(c)) return c;
    }
    const int first = channelCount();
    channelIds_.resize(static_cast<std::size_t>(Mix_AllocateChannels(first * 2)), 0);
    return first;
}

}  // namespace engine
