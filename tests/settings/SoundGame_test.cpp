/*
 * Checks the sound and music switches and what they let through to the audio engine. The tests go
 * through the SoundGame singleton and then ask AudioEngine which files were started and whether
 * music is playing. SoundGame, the store and the engine are shared by the whole process, so the
 * fixture resets them before and after each test and gives each test its own store folder.
 */
#include "settings/SoundGame.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/storage/UserDefault.h"
#include "support/TempDir.h"

using engine::AudioEngine;
using engine::UserDefault;

class SoundGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UserDefault::destroyInstance();
        // The folder is set while neither singleton exists, so the switches are first read from
        // this test's store.
        UserDefault::setStoreDirectory(dir.path());
        SoundGame::destroyInstance();
        AudioEngine::reset();
    }
    void TearDown() override {
        SoundGame::destroyInstance();
        UserDefault::destroyInstance();
        AudioEngine::reset();
    }
    // A new start of the game: the store and the switches are read again from the file.
    SoundGame* restart() {
        SoundGame::destroyInstance();
        UserDefault::destroyInstance();
        return SoundGame::getInstance();
    }
    testing_support::TempDir dir;
};

TEST_F(SoundGameTest, AnEmptyStoreHasBothSwitchesOn) {
    SoundGame* sound = SoundGame::getInstance();
    EXPECT_TRUE(sound->isSoundOn());
    EXPECT_TRUE(sound->isMusicOn());
    sound->playBackgroundMusic("music.ogg", true);
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    EXPECT_EQ(sound->playEffect("Sounds/click.mp3", false), 1u);
    EXPECT_EQ(AudioEngine::takeStartedFiles(),
              (std::vector<std::string>{"music.ogg", "Sounds/click.mp3"}));
}

TEST_F(SoundGameTest, WithSoundOffNothingPlaysWhateverTheMusicSwitch) {
    SoundGame* sound = SoundGame::getInstance();
    sound->setSoundOn(false);
    sound->setMusicOn(true);
    sound->playBackgroundMusic("music.ogg", true);
    // The largest unsigned value is the id returned when no effect was started; a started one got
    // id 1 above.
    EXPECT_EQ(sound->playEffect("Sounds/click.mp3", false), 0xFFFFFFFFu);
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
    EXPECT_TRUE(AudioEngine::takeStartedFiles().empty());
}

TEST_F(SoundGameTest, TurningSoundOffLeavesPlayingMusicAlone) {
    SoundGame* sound = SoundGame::getInstance();
    sound->playBackgroundMusic("music.ogg", true);
    // The switch is looked at when something is about to start. Music already playing goes on,
    // while the second file never reaches the engine.
    sound->setSoundOn(false);
    sound->playBackgroundMusic("other.ogg", true);
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    EXPECT_EQ(AudioEngine::takeStartedFiles(), (std::vector<std::string>{"music.ogg"}));
}

TEST_F(SoundGameTest, SwitchesAreFlushedAndSurviveRestarts) {
    SoundGame::getInstance()->setSoundOn(false);
    SoundGame::getInstance()->setMusicOn(false);
    // No flush by anybody else: the setters made it durable themselves.
    SoundGame* second = restart();
    EXPECT_FALSE(second->isSoundOn());
    EXPECT_FALSE(second->isMusicOn());
    // Switching back on matters as a separate step: the file now holds two stored offs, so the
    // third start reads on only if the setters wrote over them.
    second->setSoundOn(true);
    second->setMusicOn(true);
    SoundGame* third = restart();
    EXPECT_TRUE(third->isSoundOn());
    EXPECT_TRUE(third->isMusicOn());
}
