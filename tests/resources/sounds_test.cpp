/*
 * Checks the sound files in two ways: the raw bytes show the format, and the decoded samples show
 * length, level and how the music loops. The fixture opens the mixer once for the whole suite, and
 * decode depends on that, since SDL_mixer converts a loaded file to the format of the open device.
 * The helpers peak and activeRms then work on one channel at a time.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "ResourceNames.h"

namespace {

// Used both to open the device and to turn sample counts into seconds, so the two cannot drift
// apart.
constexpr int kRate = 44100;

// A file that cannot be opened gives an empty vector, which is why callers assert the size before
// they index.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decoded sound, one channel of signed 16-bit samples scaled to [-1, 1].
struct Decoded {
    std::vector<double> left, right;
    double seconds() const { return static_cast<double>(left.size()) / kRate; }
};

class Sounds : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Has to precede SDL_Init, which picks the driver. The dummy driver lets the tests run on
        // a machine without sound hardware.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        // Signed 16-bit stereo is the layout decode assumes when it steps through the buffer.
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    static Decoded decode(const std::string& name) {
        Decoded d;
        Mix_Chunk* chunk = Mix_LoadWAV(resourcePath(name).c_str());
        // EXPECT and not ASSERT, because ASSERT can only be used in functions returning void.
        // After a failed load the caller gets an empty Decoded and has to stop on that itself.
        EXPECT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        if (!chunk) return d;
        const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
        // alen counts bytes, and a stereo frame takes 4: 176400 bytes are 44100 frames, or one
        // second.
        size_t n = chunk->alen / 4;
        for (size_t i = 0; i < n; ++i) {
            d.left.push_back(s[2 * i] / 32768.0);
            d.right.push_back(s[2 * i + 1] / 32768.0);
        }
        Mix_FreeChunk(chunk);
        return d;
    }
};

double peak(const std::vector<double>& v) {
    double p = 0;
    for (double x : v) p = std::max(p, std::abs(x));
    return p;
}

// Loudness of the part that sounds: windows quieter than 1% of the peak are left out.
double activeRms(const std::vector<double>& v) {
    double floor = peak(v) * 0.01, sum = 0;
    size_t n = 0;
    // 441 samples are 10 ms. A window counts whole or not at all, judged by its loudest sample:
    // with a peak of 0.5 it needs one sample of at least 0.005. Trailing silence therefore does
    // not lower the result.
    for (size_t start = 0; start < v.size(); start += 441) {
        size_t end = std::min(v.size(), start + 441);
        double local = 0;
        for (size_t i = start; i < end; ++i) local = std::max(local, std::abs(v[i]));
        if (local < floor) continue;
        for (size_t i = start; i < end; ++i) sum += v[i] * v[i];
        n += end - start;
    }
    // n is 0 only for an empty input; a silent one has a floor of 0, keeps its windows and still
    // gives 0.
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

TEST_F(Sounds, EffectsStartWithAnMp3FrameAt44100Hz) {
    for (const std::string& name : effectResources()) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> bytes = readFile(resourcePath(name));
        ASSERT_GE(bytes.size(), 4u);
        // Frame sync, MPEG-1 layer III, and sample-rate index 0 (44.1 kHz).
        EXPECT_EQ(bytes[0], 0xff);
        // The mask drops the lowest bit, which tells whether a checksum follows, so 0xfa and 0xfb
        // both pass. A file that opens with an ID3 tag fails already at the first byte.
        EXPECT_EQ(bytes[1] & 0xfe, 0xfa);
        EXPECT_EQ((bytes[2] >> 2) & 0x3, 0);
    }
}

TEST_F(Sounds, EffectsAreShortCleanAndEquallyLoud) {
    struct Expect {
        std::string name;
        double minSeconds, maxSeconds;
    } expects[] = {{"Sounds/click.mp3", 0.02, 0.4},  {"Sounds/chiabai.mp3", 1.0, 2.2},
                   {"Sounds/latbai.mp3", 0.05, 0.5}, {"Sounds/latlaibai.mp3", 0.2, 0.9},
                   {"Sounds/true.mp3", 0.3, 1.6},    {"Sounds/win.mp3", 1.0, 3.0}};
    std::vector<double> levels;
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.name);
        Decoded d = decode(e.name);
        ASSERT_FALSE(d.left.empty());
        EXPECT_GE(d.seconds(), e.minSeconds);
        EXPECT_LE(d.seconds(), e.maxSeconds);
        // Headroom left by the encoder: nothing reaches full scale.
        EXPECT_LT(peak(d.left), 0.98);
        EXPECT_GT(peak(d.left), 0.2);
        levels.push_back(activeRms(d.left));
    }
    double quietest = *std::min_element(levels.begin(), levels.end());
    double loudest = *std::max_element(levels.begin(), levels.end());
    // Levels of 0.10 and 0.19 pass with a ratio of 1.9; a factor of 2 is about 6 dB.
    EXPECT_LT(loudest / quietest, 2.0) << "effects differ too much in loudness";
}

TEST_F(Sounds, MusicIsALongLoopWithoutASeam) {
    std::vector<uint8_t> bytes = readFile(resourcePath("music.ogg"));
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OggS");

    Decoded d = decode("music.ogg");
    ASSERT_FALSE(d.left.empty());
    EXPECT_GE(d.seconds(), 60.0);
    EXPECT_LT(peak(d.left), 0.98);
    EXPECT_LT(peak(d.right), 0.98);
    // Playing the end straight into the start must not jump more than the music itself
    // does between neighbouring samples.
    for (const std::vector<double>* ch : {&d.left, &d.right}) {
        std::vector<double> steps;
        for (size_t i = 1; i < ch->size(); ++i) steps.push_back(std::abs((*ch)[i] - (*ch)[i - 1]));
        // Puts the 99.9th percentile step in its place without a full sort. For 60 seconds that is
        // index 2643353 of 2645999 steps, so one rare jump in the music cannot loosen the limit.
        // Multiplying before dividing matters, as 999 / 1000 is 0 in integers.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        double typicalLargeStep = steps[steps.size() * 999 / 1000];
        double seam = std::abs(ch->front() - ch->back());
        EXPECT_LE(seam, typicalLargeStep) << "click at the loop point";
        // And the music is not silent at the seam: the loop runs on, it does not fade out.
        double endLevel = 0, startLevel = 0;
        // Looks at half a second, 22050 samples, inward from each end.
        for (size_t i = 0; i < static_cast<size_t>(kRate / 2); ++i) {
            endLevel = std::max(endLevel, std::abs((*ch)[ch->size() - 1 - i]));
            startLevel = std::max(startLevel, std::abs((*ch)[i]));
        }
        EXPECT_GT(endLevel, 0.02);
        EXPECT_GT(startLevel, 0.02);
    }
}

}  // namespace
