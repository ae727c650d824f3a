#pragma once

#include <cairo.h>

#include <string>

#include "Paint.h"

class Output;

// Pictures that carry their own words: the splash, the main-menu title and the result
// banners of a match.
class TitleArt {
  public:
    static void write(Output& out);

    // "Solitaire" in gold with an outline and a shadow, centred on (cx, baseline).
    static void goldTitle(cairo_t* cr, const std::string& text, double cx, double baseline,
                          double size);

  private:
    static void splash(Output& out);
    static void menuTitle(Output& out);
    static void banner(Output& out, const char* name, const char* text, const Rgba& colour,
                       bool stars);
    static void fan(cairo_t* cr, double cx, double cy, double scale);
};
