/*
 * Drives the static AudioEngine and reads the outcome back from a headless backend. A play call
 * looks the name up on the search path, hands the result to the backend, and notes the name the
 * game used in a list that is emptied when taken. Engine and file lookup are shared by the whole
 * process, so the fixture clears them around the tests.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/files/FileUtils.h"
#include "support/TempDir.h"

using engine::AudioEngine;
using engine::HeadlessAudioBackend;

class AudioEngineTest : public ::testing::Test {
  protected:
    // Reset before the test as well as after it, because the tests expect effect ids to start at 1
    // and no music to be playing.
    void SetUp() override { AudioEngine::reset(); }
    void TearDown() override {
        AudioEngine::reset();
        // Search paths set by a test live in this instance and would change what later tests find.
        engine::FileUtils::destroyInstance();
    }
    // The cast gives null for a backend that is not headless, so a test must not install such a
    // one before calling this.
    HeadlessAudioBackend* backend() {
        return dynamic_cast<HeadlessAudioBackend*>(AudioEngine::getBackend());
    }
};

TEST_F(AudioEngineTest, MusicGoesThroughPlayPauseResumeStop) {
    using State = HeadlessAudioBackend::MusicState;
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
    AudioEngine::resumeBackgroundMusic();  // nothing to resume
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
    AudioEngine::playBackgroundMusic("music.ogg", true);
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    EXPECT_TRUE(backend()->isMusicLooping());
    AudioEngine::pauseBackgroundMusic();
    EXPECT_EQ(backend()->getMusicState(), State::Paused);
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
    AudioEngine::resumeBackgroundMusic();
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    AudioEngine::stopBackgroundMusic();
    AudioEngine::resumeBackgroundMusic();  // a stopped piece does not come back
    // Resume acts on a paused piece only. Had stop left the state at Paused, the resume above
    // would have started the music again.
    EXPECT_EQ(backend()->getMusicState(), State::Stopped);
}

TEST_F(AudioEngineTest, EffectIdsCountUpFromOne) {
    EXPECT_EQ(AudioEngine::playEffect("Sounds/click.mp3"), 1u);
    EXPECT_EQ(AudioEngine::playEffect("Sounds/true.mp3", false, 1.0f, 0.0f, 1.0f), 2u);
    AudioEngine::pauseAllEffects();
    EXPECT_TRUE(backend()->areEffectsPaused());
    AudioEngine::resumeAllEffects();
    EXPECT_FALSE(backend()->areEffectsPaused());
    AudioEngine::stopAllEffects();
    // Stopping all effects does not restart the numbering, so the id of a stopped effect is not
    // handed out again here.
    EXPECT_EQ(AudioEngine::playEffect("Sounds/win.mp3"), 3u);
}

TEST_F(AudioEngineTest, StartedFilesAreListedByTheGamesNamesUntilTaken) {
    testing_support::TempDir dir;
    // Only this one of the three files exists. The other two are listed below all the same, since
    // the record does not depend on the file being found.
    dir.write("res/Sounds/click.mp3", "x");
    engine::FileUtils::getInstance()->setSearchPaths({dir.file("res")});
    AudioEngine::playEffect("Sounds/click.mp3");
    AudioEngine::playBackgroundMusic("music.ogg", true);
    AudioEngine::playEffect("Sounds/latbai.mp3");
    // The backend gets the file found on the search path, the record keeps the game's name.
    EXPECT_EQ(AudioEngine::takeStartedFiles(),
              (std::vector<std::string>{"Sounds/click.mp3", "music.ogg", "Sounds/latbai.mp3"}));
    EXPECT_TRUE(AudioEngine::takeStartedFiles().empty());
    // A name not found on the search path reaches the backend unchanged.
    EXPECT_EQ(backend()->getMusicPath(), "music.ogg");
}

namespace {

// Notes each path the engine passes down. The engine owns the backend, so the notes go to a vector
// owned by the test, which must outlive the backend.
class CountingBackend : public HeadlessAudioBackend {
  public:
    explicit CountingBackend(std::vector<std::string>* paths) : paths_(paths) {}
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                        float gain) override {
        paths_->push_back(path);
        // The offset marks ids that came through this override: the base class's first id, 1,
        // becomes 101.
        return HeadlessAudioBackend::playEffect(path, loop, pitch, pan, gain) + 100;
    }

  private:
    std::vector<std::string>* paths_;
};

}  // namespace

TEST_F(AudioEngineTest, AnInstalledBackendPlaysWhatWasFoundOnTheSearchPath) {
    testing_support::TempDir dir;
    dir.write("res/Sounds/click.mp3", "x");
    engine::FileUtils::getInstance()->setSearchPaths({dir.file("res")});
    std::vector<std::string> paths;
    AudioEngine::setBackend(std::make_unique<CountingBackend>(&paths));
    EXPECT_EQ(AudioEngine::playEffect("Sounds/click.mp3"), 101u);
    EXPECT_EQ(AudioEngine::playEffect("Sounds/missing.mp3"), 102u);
    EXPECT_EQ(paths,
              (std::vector<std::string>{dir.file("res/Sounds/click.mp3"), "Sounds/missing.mp3"}));
    // Null removes the counting backend while the vector it points to still exists. The engine
    // keeps working, and numbering starts from 1 without the offset.
    AudioEngine::setBackend(nullptr);
    EXPECT_EQ(AudioEngine::playEffect("Sounds/click.mp3"), 1u);
}
