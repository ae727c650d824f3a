#pragma once

#include <cairo.h>

#include "Paint.h"

// Line icons for the buttons and counters, drawn in a box of `size` points centred on
// (cx, cy), in the current source colour.
class IconArt {
  public:
    enum class Glyph {
        Hint,
        Undo,
        Settings,
        Menu,
        Help,
        Clock,
        Star,
        Moves,
        Refresh,
        Close,
        ArrowLeft,
        ArrowRight,
        ChevronUp,
        ChevronDown,
        Check,
        Crown,
        NoSignal
    };

    static void draw(cairo_t* cr, Glyph glyph, double cx, double cy, double size,
                     const Rgba& colour);
    // A round button face of diameter `d` at (cx, cy): a glossy disc with a rim.
    static void roundButton(cairo_t* cr, double cx, double cy, double d, const Rgba& base);

  private:
    static void bulb(cairo_t* cr, double s);
    static void undoArrow(cairo_t* cr, double s);
    static void gear(cairo_t* cr, double s);
    static void clock(cairo_t* cr, double s);
    static void moves(cairo_t* cr, double s);
    static void refresh(cairo_t* cr, double s);
    static void crown(cairo_t* cr, double s);
    static void noSignal(cairo_t* cr, double s);
};
