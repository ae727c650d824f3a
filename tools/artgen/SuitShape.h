#pragma once

#include <cairo.h>

#include "Paint.h"

// The four suit symbols as outlines. Suits are numbered as the game numbers them:
// 0 clubs, 1 diamonds, 2 hearts, 3 spades.
class SuitShape {
  public:
    // Adds the outline of suit `suit` to the path, centred on (cx, cy), `height` points tall;
    // upside down when `flipped` (the lower half of a card).
    static void path(cairo_t* cr, int suit, double cx, double cy, double height,
                     bool flipped = false);
    static void fill(cairo_t* cr, int suit, double cx, double cy, double height, const Rgba& c,
                     bool flipped = false);

  private:
    static void unitPath(cairo_t* cr, int suit);
};
