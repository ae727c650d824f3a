/*
 * Builds the four suit outlines with cairo and fills them in one colour. unitPath holds each
 * outline in a unit box, path places it by moving, turning and scaling the space around it, and
 * fill paints the result. Outlines are appended to the context's current path, so anything left
 * there by earlier drawing would be filled along with the suit.
 */
#include "SuitShape.h"

#include <cmath>

// All shapes live in a unit box: x in [-0.5, 0.5], y in [-0.5, 0.5], y downwards.
void SuitShape::unitPath(cairo_t* cr, int suit) {
    switch (suit) {
        case 0: {  // clubs: three balls and a flared stem
            const double r = 0.235;
            // Starts a fresh sub-path, since cairo_arc would otherwise draw a straight line from
            // the previous point to the start of the arc.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, -0.255, r, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc(cr, -0.25, 0.085, r, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0.25, 0.085, r, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, -0.02, 0.13, 0, 2 * M_PI);
            cairo_move_to(cr, 0.035, 0.0);
            cairo_curve_to(cr, 0.05, 0.28, 0.11, 0.42, 0.22, 0.5);
            cairo_line_to(cr, -0.22, 0.5);
            cairo_curve_to(cr, -0.11, 0.42, -0.05, 0.28, -0.035, 0.0);
            cairo_close_path(cr);
            break;
        }
        case 1:  // diamonds: a lozenge with slightly hollow sides
            cairo_move_to(cr, 0, -0.5);
            cairo_curve_to(cr, 0.11, -0.31, 0.24, -0.14, 0.39, 0);
            cairo_curve_to(cr, 0.24, 0.14, 0.11, 0.31, 0, 0.5);
            cairo_curve_to(cr, -0.11, 0.31, -0.24, 0.14, -0.39, 0);
            cairo_curve_to(cr, -0.24, -0.14, -0.11, -0.31, 0, -0.5);
            cairo_close_path(cr);
            break;
        case 2:  // hearts
            cairo_move_to(cr, 0, -0.27);
            cairo_curve_to(cr, 0.08, -0.50, 0.50, -0.55, 0.50, -0.17);
            cairo_curve_to(cr, 0.50, 0.08, 0.22, 0.25, 0, 0.5);
            cairo_curve_to(cr, -0.22, 0.25, -0.50, 0.08, -0.50, -0.17);
            cairo_curve_to(cr, -0.50, -0.55, -0.08, -0.50, 0, -0.27);
            cairo_close_path(cr);
            break;
        default:  // spades: an upturned heart on a flared stem
            cairo_move_to(cr, 0, -0.5);
            cairo_curve_to(cr, 0.16, -0.27, 0.50, -0.12, 0.50, 0.12);
            cairo_curve_to(cr, 0.50, 0.36, 0.20, 0.40, 0.05, 0.22);
            cairo_curve_to(cr, 0.07, 0.36, 0.12, 0.44, 0.21, 0.5);
            cairo_line_to(cr, -0.21, 0.5);
            cairo_curve_to(cr, -0.12, 0.44, -0.07, 0.36, -0.05, 0.22);
            cairo_curve_to(cr, -0.20, 0.40, -0.50, 0.36, -0.50, 0.12);
            cairo_curve_to(cr, -0.50, -0.12, -0.16, -0.27, 0, -0.5);
            cairo_close_path(cr);
            break;
    }
}

void SuitShape::path(cairo_t* cr, int suit, double cx, double cy, double height, bool flipped) {
    cairo_save(cr);
    // Points go through these transforms last to first: scaled, turned about the suit's own
    // centre, then moved. With height 30 the diamond's top tip at y -0.5 lands at cy - 15, or at
    // cy + 15 when flipped.
    cairo_translate(cr, cx, cy);
    if (flipped) cairo_rotate(cr, M_PI);
    cairo_scale(cr, height, height);
    unitPath(cr, suit);
    // This undoes the transform but not the path, which cairo keeps already transformed.
    cairo_restore(cr);
}

void SuitShape::fill(cairo_t* cr, int suit, double cx, double cy, double height, const Rgba& c,
                     bool flipped) {
    path(cr, suit, cx, cy, height, flipped);
    // The club's overlapping pieces all run the same way round, so this rule fills their union;
    // even-odd would leave holes in the overlaps.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    Paint::set(cr, c);
    cairo_fill(cr);
}
