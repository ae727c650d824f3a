/*
 * Plays one piece of music and any number of overlapping effects through the table of SDL_mixer
 * calls. open gives out only a backend whose start succeeded, so the playing methods use mix_
 * without a test. Effects go from path to cached chunk to free channel, and channelIds_ remembers
 * which id each channel last started; its length must equal the mixer's channel count.
 */
#include "engine/backend/sdl/SdlAudioBackend.h"

#include <SDL.h>

#ifdef SOLITAIRE_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>

#include "engine/backend/sdl/MixerLibrary.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// Only a beginning: freeChannel doubles the number when all are taken.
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
    // A failed start destroys the backend here, and the destructor undoes just the steps that the
    // flags say were reached.
    if (!backend->start()) return nullptr;
    return backend;
}

bool SdlAudioBackend::start() {
    std::string error;
    mix_ = MixerLibrary::get(error);
    if (!mix_) {
        logWarning("audio", "no SDL_mixer (%s); playing silently", error.c_str());
        return false;
    }
    // Set before SDL opens the audio system, since that is when ALSA looks for cards.
    quietSoundLibraries();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logInfo("audio", "no sound device; playing silently");
        return false;
    }
    subsystemStarted_ = true;
    mix_->Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (mix_->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logInfo("audio", "no sound device; playing silently");
        return false;
    }
    deviceOpen_ = true;
    channelIds_.assign(static_cast<std::size_t>(mix_->AllocateChannels(kFirstChannels)), 0);
    return true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (deviceOpen_) {
        // Playback stops first and the sounds are freed next, while the device is still open;
        // closing it and leaving the subsystem come last.
        mix_->HaltMusic();
        mix_->HaltChannel(-1);
        if (music_) mix_->FreeMusic(music_);
        for (auto& [path, c] : chunks_) {
            // The cache also holds null for files that failed to load.
            if (c) mix_->FreeChunk(c);
        }
        mix_->CloseAudio();
    }
    if (mix_) mix_->Quit();
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    stopMusic();
    music_ = mix_->LoadMUS(path.c_str());
    if (!music_) {
        logWarning("audio", "cannot play %s: %s", path.c_str(), SDL_GetError());
        return;
    }
    // Music counts plays, so 1 is once; the effects below count repeats, so there 0 is once. In
    // both, -1 goes on without end.
    if (mix_->PlayMusic(music_, loop ? -1 : 1) != 0) {
        logWarning("audio", "cannot play %s: %s", path.c_str(), SDL_GetError());
    }
}

void SdlAudioBackend::pauseMusic() {
    mix_->PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    mix_->ResumeMusic();
}

void SdlAudioBackend::stopMusic() {
    mix_->HaltMusic();
    if (music_) mix_->FreeMusic(music_);
    music_ = nullptr;
}

bool SdlAudioBackend::isMusicPlaying() const {
    // SDL_mixer counts paused music as playing, so the pause is asked for separately.
    return mix_->PlayingMusic() && !mix_->PausedMusic();
}

unsigned SdlAudioBackend::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan,
                                     float gain) {
    Mix_Chunk* sound = chunk(path);
    if (!sound) return 0;
    const int channel = freeChannel();
    if (mix_->PlayChannelTimed(channel, sound, loop ? -1 : 0, -1) < 0) {
        logWarning("audio", "cannot play %s: %s", path.c_str(), SDL_GetError());
        return 0;
    }
    // A channel keeps its volume from one effect to the next, so it is set at every start.
    mix_->Volume(channel, static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // Full volume in the middle; the far side fades out as the sound moves across.
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // A pan of 0.5 gives left 127 and right 255; at -1 the left is 255 and the right 0.
    const auto left = static_cast<Uint8>(255 * std::min(1.0f, 1.0f - p));
    const auto right = static_cast<Uint8>(255 * std::min(1.0f, 1.0f + p));
    mix_->SetPanning(channel, left, right);
    const unsigned id = nextEffectId_++;
    // 0 means that no effect was started, so the counter skips it when it wraps.
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    channelIds_[static_cast<std::size_t>(channel)] = id;
    return id;
}

void SdlAudioBackend::pauseAllEffects() {
    mix_->Pause(-1);
}

void SdlAudioBackend::resumeAllEffects() {
    mix_->Resume(-1);
}

void SdlAudioBackend::stopAllEffects() {
    mix_->HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0);
}

unsigned SdlAudioBackend::effectOnChannel(int channel) const {
    // An effect that ended by itself leaves its id in the table; asking the mixer keeps that old
    // id from being returned.
    if (channel < 0 || channel >= channelCount() || !mix_->Playing(channel)) return 0;
    return channelIds_[static_cast<std::size_t>(channel)];
}

int SdlAudioBackend::channelCount() const {
    return static_cast<int>(channelIds_.size());
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    // The 1 makes SDL_mixer close the file, whether or not the load succeeds.
    Mix_Chunk* loaded = mix_->LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!loaded) logWarning("audio", "cannot load %s: %s", path.c_str(), SDL_GetError());
    chunks_[path] = loaded;  // a missing file is reported once
    return loaded;
}

// A free channel, never one that is paused: paused effects resume with resumeAllEffects.
int SdlAudioBackend::freeChannel() {
    for (int c = 0; c < channelCount(); ++c) {
        if (!mix_->Playing(c) && !mix_->Paused(c)) return c;
    }
    // With 16 channels all busy the mixer gets 32 and the effect takes channel 16, the first new
    // one. The table grows with it, and running effects keep their channels.
    const int first = channelCount();
    channelIds_.resize(static_cast<std::size_t>(mix_->AllocateChannels(first * 2)), 0);
    return first;
}

}  // namespace engine
