#pragma once

#include <cairo.h>

class Output;

// The flags of the match display, 80 x 54 points, named by country code.
class FlagArt {
  public:
    static void write(Output& out);

  private:
    static void unitedKingdom(cairo_t* cr, double w, double h);
    static void unitedStates(cairo_t* cr, double w, double h);
    static void tricolour(cairo_t* cr, double w, double h, const unsigned colours[3],
                          bool vertical);
    static void vietnam(cairo_t* cr, double w, double h);
};
