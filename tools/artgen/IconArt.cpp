/*
 * Draws the interface glyphs as vector shapes, and the glossy round button face as a separate
 * piece. draw moves the origin to the glyph's centre, sets colour, round joins and round caps
 * once, and then either draws the shape in place or calls a helper that inherits this state.
 * Helpers choose their own line widths and consume their paths by stroking or filling, and the
 * restore at the end of draw undoes the settings for the caller.
 */
#include "IconArt.h"

#include <cmath>

#include "Fonts.h"

namespace {

// Fills a triangle pointing along `angle` (radians, clockwise on screen as y grows downwards). The
// tip lies `len` beyond (x, y); the rear corners, turned 2.2 radians away, lie about 0.44 len
// behind that point and 0.61 len to either side. The fill takes the whole current path, so strokes
// must be finished before the call.
void arrowHead(cairo_t* cr, double x, double y, double angle, double len) {
    cairo_move_to(cr, x + len * std::cos(angle), y + len * std::sin(angle));
    cairo_line_to(cr, x + len * 0.75 * std::cos(angle + 2.2),
                  y + len * 0.75 * std::sin(angle + 2.2));
    cairo_line_to(cr, x + len * 0.75 * std::cos(angle - 2.2),
                  y + len * 0.75 * std::sin(angle - 2.2));
    cairo_close_path(cr);
    cairo_fill(cr);
}

}  // namespace

// Every glyph below is drawn in a unit box from -0.5 to 0.5 scaled by s = size.
void IconArt::bulb(cairo_t* cr, double s) {
    cairo_set_line_width(cr, 0.075 * s);
    cairo_new_sub_path(cr);
    // Runs about 259 degrees from lower left over the top to lower right; the open bottom is
    // closed by the tapering neck.
    cairo_arc(cr, 0, -0.1 * s, 0.25 * s, M_PI * 0.78, M_PI * 2.22);
    cairo_line_to(cr, 0.11 * s, 0.24 * s);
    cairo_line_to(cr, -0.11 * s, 0.24 * s);
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_move_to(cr, -0.1 * s, 0.33 * s);
    cairo_line_to(cr, 0.1 * s, 0.33 * s);
    cairo_move_to(cr, -0.06 * s, 0.42 * s);
    cairo_line_to(cr, 0.06 * s, 0.42 * s);
    cairo_stroke(cr);
    // A short arc inside the glass, from its left towards the top, serves as a reflection.
    cairo_arc(cr, -0.07 * s, -0.15 * s, 0.1 * s, M_PI, M_PI * 1.45);
    cairo_set_line_width(cr, 0.05 * s);
    cairo_stroke(cr);
}

void IconArt::undoArrow(cairo_t* cr, double s) {
    cairo_set_line_width(cr, 0.09 * s);
    cairo_move_to(cr, -0.25 * s, -0.12 * s);
    cairo_line_to(cr, 0.08 * s, -0.12 * s);
    // Starts at (0.08, -0.12) s, exactly where the line above ends, and finishes at (0.08, 0.28)
    // s, so shaft and bend form one continuous stroke.
    cairo_arc(cr, 0.08 * s, 0.08 * s, 0.2 * s, -M_PI / 2, M_PI / 2);
    cairo_line_to(cr, -0.12 * s, 0.28 * s);
    cairo_stroke(cr);
    // The head spans x from -0.42 s to -0.18 s and so covers the round cap of the shaft, which
    // starts at -0.25 s.
    cairo_move_to(cr, -0.42 * s, -0.12 * s);
    cairo_line_to(cr, -0.18 * s, -0.32 * s);
    cairo_line_to(cr, -0.18 * s, 0.08 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void IconArt::gear(cairo_t* cr, double s) {
    const int teeth = 8;
    // Sixteen sectors of 22.5 degrees alternate between tooth and gap. Cairo joins each arc to the
    // previous one with a straight line, which forms the flanks. Subtracting half a sector centres
    // the first tooth on angle 0, from -11.25 to 11.25 degrees.
    for (int i = 0; i < teeth * 2; ++i) {
        double a0 = i * M_PI / teeth - M_PI / teeth / 2;
        double a1 = a0 + M_PI / teeth;
        double r = (i % 2 == 0) ? 0.42 * s : 0.31 * s;
        // Teeth lose 0.08 radians at both ends, so their flanks slant instead of running straight
        // out from the centre.
        cairo_arc(cr, 0, 0, r, a0 + (i % 2 == 0 ? 0.08 : 0), a1 - (i % 2 == 0 ? 0.08 : 0));
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // The hole runs against the direction of the outline; under cairo's default winding rule this
    // cancels the fill there.
    cairo_arc_negative(cr, 0, 0, 0.14 * s, 0, -2 * M_PI);
    cairo_fill(cr);
}

void IconArt::clock(cairo_t* cr, double s) {
    cairo_set_line_width(cr, 0.09 * s);
    cairo_arc(cr, 0, 0, 0.38 * s, 0, 2 * M_PI);
    cairo_stroke(cr);
    // Both hands are one path bending at the centre, so the round join gives a clean hub.
    cairo_move_to(cr, 0, -0.24 * s);
    cairo_line_to(cr, 0, 0);
    cairo_line_to(cr, 0.17 * s, 0.1 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void IconArt::moves(cairo_t* cr, double s) {
    // Two cards, one being moved onto the other.
    cairo_set_line_width(cr, 0.07 * s);
    cairo_save(cr);
    cairo_rotate(cr, -0.25);
    Paint::roundedRect(cr, -0.36 * s, -0.3 * s, 0.38 * s, 0.54 * s, 0.06 * s);
    cairo_stroke(cr);
    // Ends the first tilt before the second begins; otherwise the two rotations would add up.
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rotate(cr, 0.2);
    Paint::roundedRect(cr, -0.02 * s, -0.22 * s, 0.38 * s, 0.54 * s, 0.06 * s);
    cairo_fill(cr);
    cairo_restore(cr);
}

void IconArt::refresh(cairo_t* cr, double s) {
    cairo_set_line_width(cr, 0.09 * s);
    for (int k = 0; k < 2; ++k) {
        // Each arc stops 0.35 radians short of the half circle at both ends, about 140 degrees in
        // all, leaving gaps for the heads.
        double a0 = k * M_PI + 0.35, a1 = k * M_PI + M_PI - 0.35;
        cairo_arc(cr, 0, 0, 0.33 * s, a0, a1);
        cairo_stroke(cr);
        double ex = 0.33 * s * std::cos(a1), ey = 0.33 * s * std::sin(a1);
        // A quarter turn past the end angle is the tangent there, so the head continues the
        // clockwise sweep.
        arrowHead(cr, ex, ey, a1 + M_PI / 2, 0.17 * s);
    }
}

void IconArt::crown(cairo_t* cr, double s) {
    cairo_move_to(cr, -0.4 * s, 0.25 * s);
    cairo_line_to(cr, -0.44 * s, -0.2 * s);
    cairo_line_to(cr, -0.2 * s, 0.0);
    cairo_line_to(cr, 0, -0.32 * s);
    cairo_line_to(cr, 0.2 * s, 0.0);
    cairo_line_to(cr, 0.44 * s, -0.2 * s);
    cairo_line_to(cr, 0.4 * s, 0.25 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, -0.4 * s, 0.3 * s, 0.8 * s, 0.1 * s);
    cairo_fill(cr);
    for (int i = -1; i <= 1; ++i) {
        // Each ball is centred 0.04 s above its point; with a radius of 0.06 s it overlaps the tip
        // and stays attached.
        double x = i == 0 ? 0 : i * 0.44 * s, y = i == 0 ? -0.36 * s : -0.24 * s;
        cairo_arc(cr, x, y, 0.06 * s, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void IconArt::noSignal(cairo_t* cr, double s) {
    cairo_set_line_width(cr, 0.08 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 1; i <= 3; ++i) {
        // The waves share the dot's centre and cover the quarter circle facing up, with radii of
        // 0.19, 0.38 and 0.57 s.
        cairo_arc(cr, 0, 0.3 * s, i * 0.19 * s, -M_PI * 0.75, -M_PI * 0.25);
        cairo_stroke(cr);
    }
    cairo_arc(cr, 0, 0.3 * s, 0.06 * s, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, -0.4 * s, -0.35 * s);
    cairo_line_to(cr, 0.4 * s, 0.4 * s);
    cairo_set_line_width(cr, 0.09 * s);
    cairo_stroke(cr);
}

void IconArt::draw(cairo_t* cr, Glyph glyph, double cx, double cy, double s, const Rgba& c) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    Paint::set(cr, c);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (glyph) {
        case Glyph::Hint:
            bulb(cr, s);
            break;
        case Glyph::Undo:
            undoArrow(cr, s);
            break;
        case Glyph::Settings:
            gear(cr, s);
            break;
        case Glyph::Menu:
            for (int i = -1; i <= 1; ++i) {
                // Bars are centred at -0.24, 0 and 0.24 s; a corner radius of half the height
                // gives fully rounded ends.
                Paint::roundedRect(cr, -0.34 * s, (i * 0.24 - 0.045) * s, 0.68 * s, 0.09 * s,
                                   0.045 * s);
                cairo_fill(cr);
            }
            break;
        case Glyph::Help:
            Fonts::use(cr, Fonts::Family::SansBold, s * 0.8);
            Fonts::boxCentredPath(cr, "?", 0, 0);
            cairo_fill(cr);
            break;
        case Glyph::Clock:
            clock(cr, s);
            break;
        case Glyph::Star:
            Paint::star(cr, 0, 0.03 * s, 0.47 * s, 0.2 * s, 5);
            cairo_fill(cr);
            break;
        case Glyph::Moves:
            moves(cr, s);
            break;
        case Glyph::Refresh:
            refresh(cr, s);
            break;
        case Glyph::Close:
            cairo_set_line_width(cr, 0.11 * s);
            cairo_move_to(cr, -0.25 * s, -0.25 * s);
            cairo_line_to(cr, 0.25 * s, 0.25 * s);
            cairo_move_to(cr, 0.25 * s, -0.25 * s);
            cairo_line_to(cr, -0.25 * s, 0.25 * s);
            cairo_stroke(cr);
            break;
        case Glyph::ArrowLeft:
        case Glyph::ArrowRight:
        case Glyph::ChevronUp:
        case Glyph::ChevronDown: {
            // One chevron pointing left serves all four directions. As y grows downwards, a
            // positive quarter turn is clockwise and makes it point up.
            double rot = glyph == Glyph::ArrowLeft    ? 0
                         : glyph == Glyph::ArrowRight ? M_PI
                         : glyph == Glyph::ChevronUp  ? M_PI / 2
                                                      : -M_PI / 2;
            cairo_rotate(cr, rot);
            cairo_set_line_width(cr, 0.12 * s);
            cairo_move_to(cr, 0.1 * s, -0.28 * s);
            cairo_line_to(cr, -0.16 * s, 0);
            cairo_line_to(cr, 0.1 * s, 0.28 * s);
            cairo_stroke(cr);
            break;
        }
        case Glyph::Check:
            cairo_set_line_width(cr, 0.13 * s);
            cairo_move_to(cr, -0.3 * s, 0.02 * s);
            cairo_line_to(cr, -0.08 * s, 0.24 * s);
            cairo_line_to(cr, 0.32 * s, -0.24 * s);
            cairo_stroke(cr);
            break;
        case Glyph::Crown:
            crown(cr, s);
            break;
        case Glyph::NoSignal:
            noSignal(cr, s);
            break;
    }
    cairo_restore(cr);
}

// Paints the button face only; a glyph has to be drawn afterwards to lie on top. The source and
// line width are left changed on the context. The face radius is d / 2 - 3, so d must be well
// above 6.
void IconArt::roundButton(cairo_t* cr, double cx, double cy, double d, const Rgba& base) {
    const double r = d / 2;
    // Drop shadow.
    for (int i = 6; i >= 1; --i) {
        // Six faint discs, with radii from r + 1.6 down to r - 1.4, add up to a soft edge. Where
        // all overlap, the darkness is 1 - 0.95^6, about 26 percent.
        cairo_arc(cr, cx, cy + 1.5, r - 2 + i * 0.6, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.05);
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, r - 3, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    Rgba top = base.lighter(0.25), bottom = base.darker(0.25);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, base.a);
    cairo_set_source(cr, p);
    // Keeps the circle in the path for the rim stroke below.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Gloss on the upper half.
    cairo_save(cr);
    cairo_translate(cr, cx, cy - r * 0.38);
    cairo_scale(cr, 1, 0.55);
    cairo_arc(cr, 0, 0, r * 0.7, 0, 2 * M_PI);
    // The path survives the restore with its squashed shape, while the gradient that follows is
    // given in unscaled coordinates. The ellipse reaches from about cy - 0.77 r to just past cy,
    // where the white has faded to nothing, so its lower edge does not show.
    cairo_restore(cr);
    Paint::verticalGradient(cr, cy - r, cy, {1, 1, 1, 0.28}, {1, 1, 1, 0.0});
    cairo_fill(cr);
}
