/*
 * These tests run an SDL_mixer sound backend against SDL's dummy driver, and against drivers that
 * cannot open. The fixture writes a one-second WAV and opens a backend; tests then start effects
 * or music through it and check the result through the backend's own ids or SDL_mixer's global
 * channel counts. The environment variable naming the driver has to be set before the backend is
 * opened. For the case without a device, standard error is redirected into a temporary file, so
 * that output written around the log is seen too.
 */
#include "engine/backend/sdl/SdlAudioBackend.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>

#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using engine::SdlAudioBackend;

namespace {

void put32(std::ofstream& out, std::uint32_t v) {
    out.write(reinterpret_cast<char*>(&v), 4);
}
void put16(std::ofstream& out, std::uint16_t v) {
    out.write(reinterpret_cast<char*>(&v), 2);
}

// A second of a quiet tone: SDL_mixer reads WAV for effects and for music alike.
std::string writeTone(const std::string& file) {
    const std::uint32_t rate = 22050;
    const std::uint32_t samples = rate;
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8 is 36, plus 22050
    // samples of 2 bytes gives 44136.
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    // Bytes per second: 22050 frames of one 2-byte sample make 44100. The next two fields, bytes
    // per frame and bits per sample, must agree with it.
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(
                       2000 * std::sin(2 * 3.14159265 * 440 * i / rate))));
    }
    return file;
}

// What the process writes to its standard error while the object lives (the sound
// libraries write there themselves, around our log).
class StderrCapture {
  public:
    StderrCapture() : file_(std::tmpfile()) {
        // Text still buffered from before the capture goes to the old destination; flushed after
        // the switch, it would land in the file.
        std::fflush(stderr);
        saved_ = dup(2);
        dup2(fileno(file_), 2);
    }
    ~StderrCapture() {
        restore();
        std::fclose(file_);
    }
    std::string text() {
        // Reading ends the capture: restoring first flushes buffered output into the file, and
        // whatever is written later goes to the real standard error.
        restore();
        std::rewind(file_);
        std::string all;
        for (int c; (c = std::fgetc(file_)) != EOF;) all += static_cast<char>(c);
        return all;
    }

  private:
    void restore() {
        // A saved_ of -1 means already restored, so the destructor does nothing here after text()
        // has run, and the descriptor is not closed twice.
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    std::FILE* file_;
    int saved_ = -1;
};

class SdlAudioBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tone = writeTone(dir.file("tone.wav"));
        audio = SdlAudioBackend::open();
        ASSERT_NE(audio, nullptr) << "the dummy audio driver opens";
    }
    // Declared first, so it is set before SetUp opens the backend and, as members are destroyed in
    // reverse order, unset only after audio has gone.
    testing_support::ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    testing_support::TempDir dir;
    std::string tone;
    std::unique_ptr<SdlAudioBackend> audio;
};

int pausedChannels() {
    return Mix_Paused(-1);
}

}  // namespace

TEST_F(SdlAudioBackendTest, EffectsGetTheirOwnIdsEvenBeyondTheFirstChannels) {
    std::set<unsigned> ids;
    const int starts = audio->channelCount() + 4;  // more than the mixer had channels
    // Looping keeps each effect playing, so none can end and free its channel before the counts
    // below.
    for (int i = 0; i < starts; ++i) ids.insert(audio->playEffect(tone, true, 1, 0, 1));
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(starts));
    EXPECT_EQ(ids.count(0u), 0u);
    EXPECT_GE(audio->channelCount(), starts);
    std::set<unsigned> onChannels;
    for (int c = 0; c < audio->channelCount(); ++c) {
        if (unsigned id = audio->effectOnChannel(c)) onChannels.insert(id);
    }
    // Equal sets mean that no early effect lost its channel to a later one while the channels
    // grew.
    EXPECT_EQ(onChannels, ids);
}

TEST_F(SdlAudioBackendTest, PauseResumeAndStopReachEveryEffect) {
    audio->playEffect(tone, true, 1, -1, 0.5f);
    audio->playEffect(tone, true, 1, 1, 1);
    audio->pauseAllEffects();
    EXPECT_EQ(pausedChannels(), 2);
    // A new effect while the others are paused takes a free channel, not a paused one.
    const unsigned third = audio->playEffect(tone, true, 1, 0, 1);
    EXPECT_NE(third, 0u);
    EXPECT_EQ(pausedChannels(), 2);
    audio->resumeAllEffects();
    EXPECT_EQ(pausedChannels(), 0);
    // Mix_Playing counts paused channels as well, so the zero from pausedChannels() is what shows
    // the resume; this shows that all three survived.
    EXPECT_EQ(Mix_Playing(-1), 3);
    audio->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    for (int c = 0; c < audio->channelCount(); ++c) EXPECT_EQ(audio->effectOnChannel(c), 0u);
}

TEST_F(SdlAudioBackendTest, MusicPausesResumesAndStops) {
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->playMusic(tone, true);
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->pauseMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->resumeMusic();  // stopped music stays stopped
    EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(SdlAudioBackendTest, MissingFilesPlayNothing) {
    EXPECT_EQ(audio->playEffect(dir.file("none.mp3"), false, 1, 0, 1), 0u);
    // The same missing file is asked for twice, so a failed first load must not leave anything
    // behind that plays.
    EXPECT_EQ(audio->playEffect(dir.file("none.mp3"), false, 1, 0, 1), 0u);
    audio->playMusic(dir.file("none.ogg"), true);
    EXPECT_FALSE(audio->isMusicPlaying());
}

TEST(SdlAudioBackend, NoAudioDeviceMeansNoBackend) {
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_EQ(SdlAudioBackend::open(), nullptr);
}

TEST_F(SdlAudioBackendTest, TheGamesOwnMp3EffectsAndOggMusicPlay) {
    const std::string res = SOLITAIRE_SOURCE_DIR "/res/";
    if (!std::ifstream(res + "music.ogg")) GTEST_SKIP() << "no resources";
    EXPECT_NE(audio->playEffect(res + "Sounds/click.mp3", false, 1, 0, 1), 0u);
    audio->playMusic(res + "music.ogg", true);
    EXPECT_TRUE(audio->isMusicPlaying());
}

TEST(SdlAudioBackendWithoutDevice, SaysSoInOneLineAndNothingElse) {
    // ALSA with a card that is not there: SDL's lookup fails the way it does on a machine
    // without sound.
    testing_support::ScopedEnv driver{"SDL_AUDIODRIVER", "alsa"};
    testing_support::ScopedEnv device{"AUDIODEV", "hw:97"};
    testing_support::LogCapture log;
    StderrCapture err;
    std::unique_ptr<SdlAudioBackend> audio = SdlAudioBackend::open();
    // Standard error is put back here, before the checks, so only what open() printed is compared.
    const std::string printed = err.text();
    EXPECT_EQ(audio, nullptr);
    EXPECT_EQ(printed, "");
    ASSERT_EQ(log.countAtLeast(engine::Log::Level::Info), 1u) << log.text();
    EXPECT_TRUE(log.contains("no sound device; playing silently")) << log.text();
}
