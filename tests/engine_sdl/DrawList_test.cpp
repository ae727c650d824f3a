/*
 * Checks which part of the target must be redrawn between two frames, by comparing lists of draw
 * commands built by hand. No window or renderer is needed, since the commands are plain data and
 * the result is one pixel rectangle, empty when nothing changed.
 */
#include "engine/backend/sdl/DrawList.h"

#include <gtest/gtest.h>

using engine::DrawCommand;
using engine::DrawList;
using engine::PixelRect;

namespace {

// The corners run from (x, y + h) along that edge and back to (x, y). The pixels number stands for
// the picture's content, so equal numbers mean the same picture.
DrawCommand quad(float x, float y, float w, float h, std::uint64_t pixels = 7) {
    DrawCommand c;
    // A made-up address with no texture behind it, so these commands must never be drawn.
    c.texture = reinterpret_cast<SDL_Texture*>(0x1000);
    c.pixels = pixels;
    c.corners[0] = {x, y + h};
    c.corners[1] = {x + w, y + h};
    c.corners[2] = {x + w, y};
    c.corners[3] = {x, y};
    return c;
}

DrawList listOf(std::initializer_list<DrawCommand> commands) {
    DrawList list;
    for (const auto& c : commands) list.add(c);
    return list;
}

bool equal(PixelRect a, PixelRect b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Different pixels numbers let the three be told apart when their order in a list changes.
const DrawCommand kTable = quad(0, 0, 400, 300, 1);
const DrawCommand kCard = quad(10, 10, 50, 70, 2);
const DrawCommand kClock = quad(300, 10, 80, 20, 3);

}  // namespace

TEST(DrawList, TheSameFrameAgainChangesNothing) {
    DrawCommand sameCardOtherCopy = kCard;
    sameCardOtherCopy.texture = reinterpret_cast<SDL_Texture*>(0x2000);  // re-uploaded
    EXPECT_TRUE(DrawList::damage(listOf({kTable, kCard, kClock}),
                                 listOf({kTable, sameCardOtherCopy, kClock}), 400, 300)
                    .empty());
    // Two empty lists count as the same frame.
    EXPECT_TRUE(DrawList::damage(DrawList(), DrawList(), 400, 300).empty());
}

TEST(DrawList, DamageCoversWhatChangedInEitherFrame) {
    DrawCommand newTime = kClock;
    newTime.pixels = 4;  // the clock's text set anew
    DrawCommand moved = quad(20, 10, 50, 70, 2);
    DrawCommand faded = kCard;
    faded.color.a = 128;
    DrawCommand extra = quad(100, 100, 10, 10, 5);
    struct Case {
        const char* what;
        DrawList before;
        DrawList after;
        PixelRect expected;  // bounds grow one pixel round for filtering
    };
    // The rectangle joins the old and new bounds and grows by one pixel on each side. The card
    // moving from x 10 to 20 covers 10 to 70, which gives x 9 and width 62. With the clock changed
    // too, the right edge becomes 380, so the width is 372. Commands that merely change order
    // around a lifted card add nothing. In the last case the table's old bounds already fill the
    // 400 by 300 target, and the growth is cut off.
    const Case cases[] = {
        {"new clock text",
         listOf({kTable, kCard, kClock}),
         listOf({kTable, kCard, newTime}),
         {299, 9, 82, 22}},
        {"card moved: old and new place",
         listOf({kTable, kCard, kClock}),
         listOf({kTable, moved, kClock}),
         {9, 9, 62, 72}},
        {"card faded", listOf({kTable, kCard}), listOf({kTable, faded}), {9, 9, 52, 72}},
        {"something added",
         listOf({kTable, kCard}),
         listOf({kTable, kCard, extra}),
         {99, 99, 12, 12}},
        {"something removed",
         listOf({kTable, kCard, extra}),
         listOf({kTable, kCard}),
         {99, 99, 12, 12}},
        {"two changes: one rectangle round both",
         listOf({kTable, kCard, kClock}),
         listOf({kTable, moved, newTime}),
         {9, 9, 372, 72}},
        {"a card lifted to the top and moved: its two places, not what it passed over",
         listOf({kTable, kCard, kClock, extra}),
         listOf({kTable, kClock, extra, moved}),
         {9, 9, 62, 72}},
        {"a card put back under the others: its place only",
         listOf({kTable, kClock, extra, kCard}),
         listOf({kTable, kCard, kClock, extra}),
         {9, 9, 52, 72}},
        {"clipped to the target",
         listOf({kTable}),
         listOf({quad(-50, -50, 100, 100, 1)}),
         {0, 0, 400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelRect d = DrawList::damage(c.before, c.after, 400, 300);
        EXPECT_TRUE(equal(d, c.expected)) << d.x << "," << d.y << " " << d.w << "x" << d.h;
    }
}
