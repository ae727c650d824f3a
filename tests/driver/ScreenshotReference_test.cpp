// The headless screenshots are the game's pictures as a player sees them: every screen, a
// deal in flight, a card held, a card turning, a dialog. Each is compared, pixel for pixel,
// with the picture of the same moment made by the renderer as it was when these were
// taken; a change in how anything is drawn, sized or timed shows here. The pictures are
// kept as a 64-bit FNV-1a digest of their ARGB pixels; a picture that differs is copied to
// the temporary folder to look at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DriverProcess.h"
#include "support/TempDir.h"

namespace {

// The digest of a PNG's pixels as ARGB8888, with its size; 0 when it cannot be read.
std::uint64_t pixelDigest(const std::string& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return 0;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return 0;
    std::uint64_t h = 14695981039346656037ull;
    auto mix = [&h](std::uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            h ^= (word >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    mix(static_cast<std::uint32_t>(argb->w));
    mix(static_cast<std::uint32_t>(argb->h));
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const char*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) mix(row[x]);
    }
    SDL_FreeSurface(argb);
    return h;
}

struct Moment {
    const char* name;
    std::vector<std::string> start;
    const char* script;  // before the screenshot
    std::uint64_t digest;
    const char* after = "";  // after it: a finger held for the picture is lifted
};

const Moment kMoments[] = {
    {"splash-fading-in", {}, "wait 0.5\n", 0xd64d13291b12d0baull},
    {"main-menu", {"--start", "menu"}, "wait 1\n", 0x6fb19a25070f3ea1ull},
    {"deal-in-flight", {"--start", "klondike"}, "wait 1.2\n", 0x581254174e55cce6ull},
    {"card-held",
     {"--start", "klondike"},
     "wait 4\ndown 780 730\nmove 780 700\nmove 780 630\n",
     0x23396111e0997a5full,
     "up 780 630\n"},
    {"stock-card-turning",
     {"--start", "klondike"},
     "wait 4\ntap 780 1010\nwait 0.1\n",
     0x0ee22dd9420706f9ull},
    {"settings-open",
     {"--start", "klondike"},
     "wait 4\nclick Button_Setting\nwait 1\n",
     0x95abc3900279ef26ull},
    {"spider-dealt", {"--start", "spider", "--suits", "2"}, "wait 6\n", 0xd37bad6e88b83851ull},
};

TEST(ScreenshotReference, EveryMomentLooksAsItDidPixelForPixel) {
    for (const Moment& m : kMoments) {
        SCOPED_TRACE(m.name);
        testing_support::TempDir store;
        const std::string shot = store.path() + "/shot.png";
        std::vector<std::string> args = {"--headless",
                                         "--script",
                                         "-",
                                         "--store",
                                         store.path(),
                                         "--res",
                                         std::string(SOLITAIRE_SOURCE_DIR) + "/res",
                                         "--seed",
                                         "7"};
        args.insert(args.end(), m.start.begin(), m.start.end());
        const DriverRun run =
            runGame(args, std::string(m.script) + "screenshot " + shot + "\n" + m.after);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::uint64_t digest = pixelDigest(shot);
        if (digest != m.digest) {
            const std::string kept = (std::filesystem::temp_directory_path() /
                                      (std::string("screenshot-") + m.name + ".png"))
                                         .string();
            std::filesystem::copy_file(shot, kept,
                                       std::filesystem::copy_options::overwrite_existing);
            ADD_FAILURE() << "picture differs: digest 0x" << std::hex << digest << ", expected 0x"
                          << m.digest << "; kept as " << kept;
        }
    }
}

}  // namespace
