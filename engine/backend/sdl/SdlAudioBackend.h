#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {
struct MixerLibrary;
}

namespace engine {

// Music and effects through SDL_mixer. Music streams one file at a time; effects are
// decoded once per file and played on mixer channels, each start getting a new id.
// SDL_mixer cannot change pitch, so pitch is accepted and not applied.
class SdlAudioBackend : public AudioBackend {
  public:
    // Null when there is no audio device to open (the game then runs silent).
    static std::unique_ptr<SdlAudioBackend> open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                        float gain) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;

    // The id of the effect on a mixer channel, 0 when it is silent (for tests).
    unsigned effectOnChannel(int channel) const;
    int channelCount() const;

  private:
    SdlAudioBackend() = default;
    bool start();
    Mix_Chunk* chunk(const std::string& path);
    int freeChannel();

    const MixerLibrary* mix_ = nullptr;
    bool subsystemStarted_ = false;
    bool deviceOpen_ = false;
    _Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<unsigned> channelIds_;
    unsigned nextEffectId_ = 1;
};

}  // namespace engine
