#pragma once

#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing but keeps the state a real backend would have: the current music and
// whether it plays, whether effects are paused, and effect ids counting up from 1.
class HeadlessAudioBackend : public AudioBackend {
  public:
    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return musicState_ == MusicState::Playing; }

    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                        float gain) override;
    void pauseAllEffects() override { effectsPaused_ = true; }
    void resumeAllEffects() override { effectsPaused_ = false; }
    void stopAllEffects() override { effectsPaused_ = false; }

    enum class MusicState { Stopped, Playing, Paused };
    MusicState getMusicState() const { return musicState_; }
    const std::string& getMusicPath() const { return musicPath_; }
    bool isMusicLooping() const { return musicLoop_; }
    bool areEffectsPaused() const { return effectsPaused_; }

  private:
    MusicState musicState_ = MusicState::Stopped;
    std::string musicPath_;
    bool musicLoop_ = false;
    bool effectsPaused_ = false;
    unsigned nextEffectId_ = 1;
};

}  // namespace engine
