#include "klondike/PlayClock.h"

#include <gtest/gtest.h>

#include "klondike/SolitaireKlondikeScene.h"

namespace {

// A table left running for days: frames of 1/60 s, as the Spider screen's clock takes them
// (a float sum of these ran slow past a day and stood still from 2^19 s on).
TEST(PlayClockTest, TenDaysOfFramesKeepTheClockRight) {
    constexpr float kFrame = 1.0f / 60;
    constexpr int kFramesPerDay = 60 * 60 * 60 * 24;
    PlayClock clock;
    for (int day = 1; day <= 10; ++day) {
        for (int i = 0; i < kFramesPerDay; ++i) clock.advance(kFrame);
        const int minutes = day * 24 * 60;
        EXPECT_NEAR(clock.seconds(), minutes * 60.0, 0.05) << "day " << day;
        const int whole = clock.wholeSeconds();
        EXPECT_EQ(SolitaireKlondikeScene::formatClock(whole / 60, whole % 60),
                  std::to_string(minutes) + ":00")
            << "day " << day;
    }
    clock.advance(kFrame * 90);
    EXPECT_EQ(clock.wholeSeconds(), 864001) << "still counting after ten days";
}

}  // namespace
