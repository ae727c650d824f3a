#pragma once

#include <cairo.h>

#include <cstdint>

// A colour with alpha, components in [0, 1].
struct Rgba {
    double r, g, b, a = 1.0;

    static Rgba hex(uint32_t rgb, double alpha = 1.0);
    Rgba mix(const Rgba& other, double t) const;
    Rgba lighter(double t) const;  // towards white
    Rgba darker(double t) const;   // towards black
    Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

// Small drawing helpers shared by every picture.
class Paint {
  public:
    static void set(cairo_t* cr, const Rgba& c);
    static void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
    // A vertical linear gradient from `top` to `bottom` over [y0, y1], made the source.
    static void verticalGradient(cairo_t* cr, double y0, double y1, const Rgba& top,
                                 const Rgba& bottom);
    static void radialGradient(cairo_t* cr, double cx, double cy, double r, const Rgba& inner,
                               const Rgba& outer);
    // A regular star with `points` tips, outer and inner radius, first tip straight up.
    static void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points);
    // A soft shadow of the current rounded rectangle: several widening, fading strokes.
    static void softShadow(cairo_t* cr, double x, double y, double w, double h, double r,
                           double spread, double alpha);
};
