#pragma once

#include <string>

namespace engine {

// What plays sound for AudioEngine. A backend gets the path found through FileUtils (or the
// name as the game gave it when no file was found) and keeps its own state. Everything is
// called on the main thread.
//
// To add one (the SDL_mixer backend does this): derive from AudioBackend, implement the
// calls below, and install it with AudioEngine::setBackend(std::make_unique<MyBackend>())
// once the audio device is open. Until then the recording headless backend plays.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    // True while music is started and not paused or stopped.
    virtual bool isMusicPlaying() const = 0;

    // Returns the new effect's id, never 0 for a started effect.
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                                float gain) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
};

}  // namespace engine
