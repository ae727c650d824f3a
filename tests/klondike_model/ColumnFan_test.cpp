#include "klondike/ColumnFan.h"

#include <gtest/gtest.h>

namespace {

// Klondike's fan: cards 140 high, so the lowest centre is 70 above the bar's top at 110.
constexpr ColumnFan kKlondike{850, 20, 50, 140};
// Spider's: cards drawn at 0.7 of 140.
constexpr ColumnFan kSpider{920, 14, 35, 98};

struct FanCase {
    const char* name;
    const ColumnFan& fan;
    float top, downStep, upStep, lowest;
    int down, count;
};

const FanCase kCases[] = {
    {"klondike deal", kKlondike, 850, 20, 50, 180, 6, 7},
    {"klondike just fits", kKlondike, 850, 20, 50, 180, 6, 18},
    {"klondike king to ace on six", kKlondike, 850, 20, 50, 180, 6, 19},
    {"spider deal", kSpider, 920, 14, 35, 159, 5, 6},
    {"spider 22 face up", kSpider, 920, 14, 35, 159, 0, 22},
    {"spider 30 cards", kSpider, 920, 14, 35, 159, 5, 30},
    {"spider 60 face up", kSpider, 920, 14, 35, 159, 0, 60},
    {"spider all face down", kSpider, 920, 14, 35, 159, 6, 6},
};

}  // namespace

// A column that fits keeps the full steps to the last float; one that does not closes both
// steps up by the same factor, just so far that its last card sits on the lowest place.
TEST(ColumnFan, KeepsFullStepsWhileTheColumnFitsAndClosesUpJustEnoughWhenNot) {
    for (const FanCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const int shownDown = c.down < c.count ? c.down : c.count - 1;
        const float reach = c.downStep * static_cast<float>(shownDown) +
                            c.upStep * static_cast<float>(c.count - 1 - shownDown);
        const bool fits = c.top - reach >= c.lowest;
        const float last = c.fan.placeY(c.count - 1, c.down, c.count);
        if (fits) {
            for (int place = 0; place < c.count; ++place) {
                const float full = place < c.down
                                       ? c.top - c.downStep * static_cast<float>(place)
                                       : c.top - c.downStep * static_cast<float>(c.down) -
                                             c.upStep * static_cast<float>(place - c.down);
                EXPECT_EQ(c.fan.placeY(place, c.down, c.count), full) << place;
            }
            continue;
        }
        EXPECT_NEAR(last, c.lowest, 1e-3f) << "no more closed up than needed";
        EXPECT_GE(last, c.lowest - 1e-3f);
        const float k = (c.top - c.lowest) / reach;
        for (int place = 1; place < c.count; ++place) {
            const float step =
                c.fan.placeY(place - 1, c.down, c.count) - c.fan.placeY(place, c.down, c.count);
            EXPECT_NEAR(step, (place <= c.down ? c.downStep : c.upStep) * k, 1e-3f) << place;
        }
    }
    EXPECT_EQ(kSpider.placeY(0, 0, 0), 920) << "an empty column's marker place";
}
