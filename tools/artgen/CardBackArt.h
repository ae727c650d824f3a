#pragma once

#include <cairo.h>

class Output;

// The three card backs, 99 x 140 points each: a blue lattice, a red guilloche rosette and a
// green-and-gold sunburst.
class CardBackArt {
  public:
    static void write(Output& out);
    static void draw(cairo_t* cr, int design);

  private:
    static void lattice(cairo_t* cr);
    static void rosette(cairo_t* cr);
    static void sunburst(cairo_t* cr);
};
