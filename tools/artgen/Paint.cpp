/*
 * Colour arithmetic and small Cairo helpers. The colour and gradient calls install a source, and
 * the shape calls only add to the path, so the caller still has to fill or stroke. The shadow is
 * the exception: it fills its own shapes and leaves a translucent black source behind.
 */
#include "Paint.h"

#include <cmath>

Rgba Rgba::hex(uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// t is not clamped: 0 gives this colour, 1 gives o, and values outside that range extrapolate.
// Alpha is blended too, which is why lighter and darker pass their own alpha as the target.
Rgba Rgba::mix(const Rgba& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

Rgba Rgba::lighter(double t) const {
    return mix({1, 1, 1, a}, t);
}
Rgba Rgba::darker(double t) const {
    return mix({0, 0, 0, a}, t);
}

void Paint::set(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void Paint::roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corners overlap: 100 x 40 with r = 30 is
    // drawn with 20.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, cairo_arc would draw a line from any current point to the first
    // corner. Between the arcs those joining lines are wanted: they form the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Paint::verticalGradient(cairo_t* cr, double y0, double y1, const Rgba& top,
                             const Rgba& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // The context holds its own reference, so this releases only the local one.
    cairo_pattern_destroy(p);
}

void Paint::radialGradient(cairo_t* cr, double cx, double cy, double r, const Rgba& inner,
                           const Rgba& outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void Paint::star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate every pi / points: five points give ten vertices 36 degrees
        // apart. Cairo's y axis points down, so -pi/2 is straight up.
        double a = -M_PI / 2 + i * M_PI / points;
        double rad = (i % 2 == 0) ? outer : inner;
        double x = cx + rad * std::cos(a), y = cy + rad * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void Paint::softShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread,
                       double alpha) {
    const int steps = 12;
    // Runs from the widest shape inwards. The outermost has t = 0 and is invisible; the innermost
    // has t = 11/12 and about 0.21 of alpha. The fills overlap, so darkness builds up towards the
    // middle.
    for (int i = steps; i >= 1; --i) {
        double grow = spread * i / steps;
        double t = 1.0 - static_cast<double>(i) / steps;
        roundedRect(cr, x - grow, y - grow, w + 2 * grow, h + 2 * grow, r + grow);
        cairo_set_source_rgba(cr, 0, 0, 0, alpha * t * t / steps * 3);
        cairo_fill(cr);
    }
}
