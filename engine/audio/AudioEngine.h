#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The game's one door to sound. File names are the game's own ("music.ogg",
// "Sounds/click.mp3"), looked up through FileUtils; the backend (see AudioBackend.h) plays
// them. Every start is recorded by name so that tests and the driver can see what sounded.
class AudioEngine {
  public:
    static void playBackgroundMusic(const std::string& file, bool loop = false);
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static void stopBackgroundMusic();
    static bool isBackgroundMusicPlaying();

    static unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                               float pan = 0.0f, float gain = 1.0f);
    static void pauseAllEffects();
    static void resumeAllEffects();
    static void stopAllEffects();

    // Music and effects started since the last take, in order, by the names the game gave.
    static std::vector<std::string> takeStartedFiles();

    // Replaces the backend; null puts back a fresh recording headless one.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend* getBackend();
    // A fresh headless backend and no recorded starts (tests).
    static void reset();
};

}  // namespace engine
