#pragma once

#include <array>

#include "Paint.h"

// The court cards: a framed, double-headed figure for the jack, queen and king, drawn in
// the suit's ink with gold and one contrasting colour.
class CourtArt {
  public:
    // Draws into a 99 x 140 card at the current origin; `inks` are the deck's suit colours.
    static void draw(cairo_t* cr, const std::array<Rgba, 4>& inks, int suit, int value);

  private:
    struct Colours {
        Rgba ink, accent, gold, goldDark, skin, skinShade, hair, white, line;
    };
    static Colours colours(const std::array<Rgba, 4>& inks, int suit, int value);
    // One half of the figure in a box kHalfW x kHalfH, origin at its top left.
    static void drawHalf(cairo_t* cr, const Colours& c, int suit, int value);
    static void drawRobe(cairo_t* cr, const Colours& c, int value);
    static void drawHead(cairo_t* cr, const Colours& c, int value);
    static void drawHeadwear(cairo_t* cr, const Colours& c, int value);
    static void drawProp(cairo_t* cr, const Colours& c, int value);
    static void drawHand(cairo_t* cr, const Colours& c, int value);

    static constexpr double kFrameX = 13, kFrameY = 23, kFrameW = 73, kFrameH = 94;
};
