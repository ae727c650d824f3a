/*
 * Tracks music as a small state machine: playing is entered from any state, while pause and resume
 * act only on music that is playing or paused respectively.
 */
#include "engine/audio/HeadlessAudioBackend.h"

namespace engine {

void HeadlessAudioBackend::playMusic(const std::string& path, bool loop) {
    musicPath_ = path;
    musicLoop_ = loop;
    musicState_ = MusicState::Playing;
}

void HeadlessAudioBackend::pauseMusic() {
    if (musicState_ == MusicState::Playing) musicState_ = MusicState::Paused;
}

void HeadlessAudioBackend::resumeMusic() {
    // Stopped music stays stopped, since its path has been cleared.
    if (musicState_ == MusicState::Paused) musicState_ = MusicState::Playing;
}

void HeadlessAudioBackend::stopMusic() {
    musicState_ = MusicState::Stopped;
    musicPath_.clear();
}

unsigned HeadlessAudioBackend::playEffect(const std::string&, bool, float, float, float) {
    return nextEffectId_++;
}

}  // namespace engine
