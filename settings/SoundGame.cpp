/*
 * Reads both switches from the store when the instance is built, an absent one counting as on, and
 * answers from memory after that. Each setter writes its own switch through and flushes it.
 * Playback looks at soundOn alone before passing the file to the audio engine.
 */
#include "settings/SoundGame.h"

#include "engine/audio/AudioEngine.h"
#include "engine/storage/UserDefault.h"

namespace {

SoundGame*& instance() {
    static SoundGame* sound = nullptr;
    return sound;
}

}  // namespace

SoundGame::SoundGame()
    : soundOn(engine::UserDefault::getInstance()->getBoolForKey("keysound", true)),
      musicOn(engine::UserDefault::getInstance()->getBoolForKey("keymusic", true)) {}

SoundGame* SoundGame::getInstance() {
    if (instance() == nullptr) instance() = new SoundGame();
    return instance();
}

void SoundGame::destroyInstance() {
    // Harmless when there is no instance yet; a pointer obtained earlier must not be used after
    // this.
    delete instance();
    instance() = nullptr;
}

void SoundGame::setSoundOn(bool on) {
    soundOn = on;
    engine::UserDefault::getInstance()->setBoolForKey("keysound", on);
    engine::UserDefault::getInstance()->flush();
}

void SoundGame::setMusicOn(bool on) {
    musicOn = on;
    engine::UserDefault::getInstance()->setBoolForKey("keymusic", on);
    engine::UserDefault::getInstance()->flush();
}

void SoundGame::playBackgroundMusic(const std::string& file, bool loop) {
    if (!soundOn) return;
    engine::AudioEngine::playBackgroundMusic(file, loop);
}

unsigned int SoundGame::playEffect(const std::string& file, bool loop) {
    if (!soundOn) return kNoEffect;
    return engine::AudioEngine::playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}
