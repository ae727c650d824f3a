/*
 * Passes the game's sound calls to one current backend and keeps a list of what was started. Both
 * live in function-local statics, made on first use. A play call records the name as given, then
 * hands the backend the resolved path; the other playback calls go straight through.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {

// Returned by reference so that setBackend can replace the pointer itself. It puts a headless
// backend in place of null, so callers use the result without a test.
std::unique_ptr<AudioBackend>& backend() {
    static std::unique_ptr<AudioBackend> current = std::make_unique<HeadlessAudioBackend>();
    return current;
}

std::vector<std::string>& started() {
    static std::vector<std::string> files;
    return files;
}

std::string resolve(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    return path.empty() ? file : path;
}

}  // namespace

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    started().push_back(file);
    backend()->playMusic(resolve(file), loop);
}

void AudioEngine::pauseBackgroundMusic() {
    backend()->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    backend()->resumeMusic();
}

void AudioEngine::stopBackgroundMusic() {
    backend()->stopMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() {
    return backend()->isMusicPlaying();
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                 float gain) {
    // Recorded before the lookup, so a name that resolves to no file is still listed.
    started().push_back(file);
    return backend()->playEffect(resolve(file), loop, pitch, pan, gain);
}

void AudioEngine::pauseAllEffects() {
    backend()->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    backend()->resumeAllEffects();
}

void AudioEngine::stopAllEffects() {
    backend()->stopAllEffects();
}

std::vector<std::string> AudioEngine::takeStartedFiles() {
    std::vector<std::string> files;
    // The swap empties the shared list in the same step, so each start is handed out once.
    files.swap(started());
    return files;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> next) {
    // The old backend is destroyed here, which ends the life of any pointer getBackend gave out
    // for it. Its music and pause state are not carried over.
    backend() = next ? std::move(next) : std::make_unique<HeadlessAudioBackend>();
}

AudioBackend* AudioEngine::getBackend() {
    return backend().get();
}

void AudioEngine::reset() {
    setBackend(nullptr);
    started().clear();
}

}  // namespace engine
