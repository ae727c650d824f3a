/*
 * Paints the king, queen and jack as a framed half-figure that is drawn twice, the second time
 * turned half round. draw picks the palette with colours, paints the ground, and for each half
 * sets a clip and calls drawHalf, which layers robe, prop, hand, head and headwear and adds the
 * suit sign. These painters share one set of coordinates with the origin at the frame's top-left
 * corner and y growing towards the dividing line. They also depend on each other's positions, so a
 * prop, its hand and the suit sign have to be moved together.
 */
#include "CourtArt.h"

#include <cmath>

#include "SuitShape.h"

namespace {

// Size of the space for one half-figure. kMid, 36.5, is the axis of the body, and paired details
// are placed at equal distances either side of it.
constexpr double kW = 73, kH = 47, kMid = kW / 2;

// Paints the whole current path and leaves it empty. Callers can gather several shapes first and
// give them the same colours in one call. The line is centred on the edge, so half its width
// covers the fill.
void fillStroke(cairo_t* cr, const Rgba& fill, const Rgba& line, double width = 0.45) {
    Paint::set(cr, fill);
    cairo_fill_preserve(cr);
    Paint::set(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Adds to the path without painting. The new sub-path prevents a connecting line from the previous
// shape.
void circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

// Scales a unit circle, then restores before anything is stroked, so the outline keeps an even
// thickness. Neither radius may be zero, since Cairo rejects such a scale.
void ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

}  // namespace

CourtArt::Colours CourtArt::colours(const std::array<Rgba, 4>& inks, int suit, int value) {
    Colours c;
    c.ink = inks[static_cast<size_t>(suit)];
    // Chooses an accent that stands out from the ink. The red 0xc8102e has r about 0.78 and g
    // about 0.06, so it gets the blue accent; the green, blue and black inks fail the test and get
    // the red one.
    bool reddish = c.ink.r > 0.5 && c.ink.g < 0.3;
    c.accent = reddish ? Rgba::hex(0x2a4a8c) : Rgba::hex(0xb8182e);
    c.gold = Rgba::hex(0xe2ad3c);
    c.goldDark = Rgba::hex(0x9c6d16);
    c.skin = Rgba::hex(0xf7d9b5);
    c.skinShade = Rgba::hex(0xe2b189);
    // The value decides only the hair: nearly white for the king, golden for the queen and brown
    // for the jack.
    c.hair = value == 13   ? Rgba::hex(0xeeeae2)
             : value == 12 ? Rgba::hex(0xd59a3a)
                           : Rgba::hex(0x7a4220);
    c.white = Rgba::hex(0xfdfaf2);
    c.line = Rgba::hex(0x2a211a);
    return c;
}

// Works from the cloth upwards: gradient, dots, outline, shoulder trims, central panel and finally
// the collar, each covering the edges of what came before.
void CourtArt::drawRobe(cairo_t* cr, const Colours& c, int value) {
    // Shoulders and robe in the suit's ink.
    auto robePath = [cr] {
        cairo_move_to(cr, 0, kH);
        cairo_line_to(cr, 0, 40);
        cairo_curve_to(cr, 2, 34, 10, 31, 22, 30);
        cairo_line_to(cr, kW - 22, 30);
        cairo_curve_to(cr, kW - 10, 31, kW - 2, 34, kW, 40);
        cairo_line_to(cr, kW, kH);
        cairo_close_path(cr);
    };
    robePath();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 30, 0, kH);
    // Dark inks are lifted a little so the cloth does not read as a black hole.
    bool dark = c.ink.r + c.ink.g + c.ink.b < 0.3;
    Rgba top = c.ink.lighter(dark ? 0.3 : 0.18), bottom = c.ink.lighter(dark ? 0.08 : 0);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    // The context holds its own reference to the pattern, so this one can be dropped before the
    // fill.
    cairo_pattern_destroy(g);
    cairo_fill_preserve(cr);
    // A brocade of small gold dots over the cloth.
    cairo_save(cr);
    cairo_clip(cr);
    for (double y = 32; y < kH + 2; y += 3.6) {
        int row = static_cast<int>((y - 32) / 3.6);
        // Odd rows start 2.2 further in, half the spacing, which staggers the dots.
        for (double x = (row % 2) * 2.2; x < kW; x += 4.4) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, 0.42, 0, 2 * M_PI);
        }
    }
    Paint::set(cr, c.gold.withAlpha(0.55));
    cairo_fill(cr);
    cairo_restore(cr);
    // Outlined after the restore, so the line lies over the dots and the clip does not halve it.
    robePath();
    Paint::set(cr, c.line);
    cairo_set_line_width(cr, 0.45);
    cairo_stroke(cr);

    // Gold trims following the shoulders.
    for (int side = -1; side <= 1; side += 2) {
        // side is -1 or 1 and mirrors the trim about the axis.
        cairo_move_to(cr, kMid + side * 30.5, kH);
        cairo_curve_to(cr, kMid + side * 29.5, 39, kMid + side * 25, 34, kMid + side * 15, 32.2);
        Paint::set(cr, c.gold);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        // Four studs follow the trim upwards: from 29.6 off the axis at y = 44 to 17.6 off it at y
        // = 35. The squared term makes the climb gentler towards the neck.
        for (int i = 0; i < 4; ++i) {
            double t = i / 3.0;
            circle(cr, kMid + side * (29.6 - t * 12), 44 - t * 10.5 + t * t * 1.5, 0.55);
        }
        Paint::set(cr, c.accent);
        cairo_fill(cr);
    }

    // The central panel: gold for the king, the contrasting colour for queen and jack.
    cairo_move_to(cr, kMid - 7, 31);
    cairo_line_to(cr, kMid + 7, 31);
    cairo_line_to(cr, kMid + 10.5, kH);
    cairo_line_to(cr, kMid - 10.5, kH);
    cairo_close_path(cr);
    // Panel and lozenges swap gold and accent between the king and the others, so the pattern
    // always contrasts with its ground.
    fillStroke(cr, value == 13 ? c.gold : c.accent, c.line);
    // Its pattern: a column of small lozenges.
    for (int i = 0; i < 4; ++i) {
        // The centres run from 34.5 to 45.3, and the last lozenge ends at 46.8, just inside the 47
        // points of the half.
        double y = 34.5 + i * 3.6;
        cairo_move_to(cr, kMid, y - 1.5);
        cairo_line_to(cr, kMid + 1.6, y);
        cairo_line_to(cr, kMid, y + 1.5);
        cairo_line_to(cr, kMid - 1.6, y);
        cairo_close_path(cr);
    }
    Paint::set(cr, value == 13 ? c.accent : c.gold);
    cairo_fill(cr);

    if (value == 11) {
        // The jack's pointed collar.
        cairo_move_to(cr, kMid - 11, 29.5);
        cairo_line_to(cr, kMid - 3, 36.5);
        cairo_line_to(cr, kMid, 31.5);
        cairo_line_to(cr, kMid + 3, 36.5);
        cairo_line_to(cr, kMid + 11, 29.5);
        cairo_curve_to(cr, kMid + 4, 31, kMid - 4, 31, kMid - 11, 29.5);
        cairo_close_path(cr);
        fillStroke(cr, c.white, c.line);
        // Leaves before the ermine and the pearls, which belong to the other two.
        return;
    }
    // Ermine collar for king and queen.
    cairo_move_to(cr, kMid - 15, 29.5);
    cairo_curve_to(cr, kMid - 8, 34.5, kMid + 8, 34.5, kMid + 15, 29.5);
    cairo_curve_to(cr, kMid + 8, 31, kMid - 8, 31, kMid - 15, 29.5);
    cairo_close_path(cr);
    // A second, narrower band below the first is added before anything is painted, so one call
    // colours both.
    cairo_move_to(cr, kMid - 15, 29.5);
    cairo_curve_to(cr, kMid - 9, 36.5, kMid + 9, 36.5, kMid + 15, 29.5);
    cairo_line_to(cr, kMid + 15.5, 30.3);
    cairo_curve_to(cr, kMid + 9, 38.5, kMid - 9, 38.5, kMid - 15.5, 30.3);
    cairo_close_path(cr);
    fillStroke(cr, c.white, c.line);
    // Five ermine tails, 5.2 apart. Each step away from the middle raises them by 0.9, from 33.6
    // to 31.8, to follow the sag of the collar.
    for (int i = -2; i <= 2; ++i) {
        double x = kMid + i * 5.2;
        double y = 33.6 - std::abs(i) * 0.9;
        cairo_move_to(cr, x, y - 0.9);
        cairo_line_to(cr, x + 0.6, y + 0.8);
        cairo_line_to(cr, x - 0.6, y + 0.8);
        cairo_close_path(cr);
    }
    Paint::set(cr, c.line);
    cairo_fill(cr);
    // Seven beads in a shallow arc, with the middle one at y = 30.1 and the outermost at 29.35.
    if (value == 12) {
        // Pearls.
        for (int i = -3; i <= 3; ++i)
            circle(cr, kMid + i * 2.1, 29.2 + std::abs(i) * -0.25 + 0.9, 0.75);
        fillStroke(cr, c.white, c.line, 0.25);
    }
}

// Runs after the robe, so the neck overlaps the collar. The features hang from hy, but the hair,
// the neck and the headwear use fixed heights; changing hy alone would pull the face away from
// them.
void CourtArt::drawHead(cairo_t* cr, const Colours& c, int value) {
    const double hx = kMid, hy = 18.5;
    // Hair behind the face: the queen's falls to the shoulders, the jack's is a short bob.
    if (value == 12) {
        cairo_move_to(cr, hx - 7.5, 12);
        cairo_curve_to(cr, hx - 12.5, 18, hx - 12, 27, hx - 9, 31);
        cairo_line_to(cr, hx + 9, 31);
        cairo_curve_to(cr, hx + 12, 27, hx + 12.5, 18, hx + 7.5, 12);
        cairo_close_path(cr);
        fillStroke(cr, c.hair, c.line);
    } else if (value == 11) {
        cairo_move_to(cr, hx - 7.5, 13);
        cairo_curve_to(cr, hx - 10, 18, hx - 9.5, 24, hx - 7, 26);
        cairo_line_to(cr, hx + 7, 26);
        cairo_curve_to(cr, hx + 9.5, 24, hx + 10, 18, hx + 7.5, 13);
        cairo_close_path(cr);
        fillStroke(cr, c.hair, c.line);
    }
    // Neck.
    cairo_rectangle(cr, hx - 2.8, 24, 5.6, 7);
    fillStroke(cr, c.skinShade, c.line);
    // Face.
    ellipse(cr, hx, hy, 6.6, 8.0);
    // The light centre is shifted up and left. The outer radius of 8.5 is a little more than the
    // face's 8, so the shade deepens up to the chin.
    cairo_pattern_t* g = cairo_pattern_create_radial(hx - 1.5, hy - 2, 1, hx, hy, 8.5);
    cairo_pattern_add_color_stop_rgb(g, 0, c.skin.r, c.skin.g, c.skin.b);
    cairo_pattern_add_color_stop_rgb(g, 1, c.skinShade.r, c.skinShade.g, c.skinShade.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Paint::set(cr, c.line);
    cairo_set_line_width(cr, 0.45);
    cairo_stroke(cr);

    // Eyes, brows, nose, mouth, cheeks.
    for (int s = -1; s <= 1; s += 2) {
        // Each side paints its eye, brow and cheek one after another, because they differ in
        // colour and cannot share a path.
        ellipse(cr, hx + s * 2.6, hy - 0.3, 0.85, 0.6);
        Paint::set(cr, c.line);
        cairo_fill(cr);
        cairo_move_to(cr, hx + s * 1.4, hy - 2.0);
        cairo_curve_to(cr, hx + s * 2.2, hy - 2.8, hx + s * 3.2, hy - 2.8, hx + s * 4.0, hy - 2.1);
        cairo_set_line_width(cr, 0.5);
        // The king's pale hair is darkened more, which keeps his brows visible against the skin.
        Paint::set(cr, c.hair.darker(value == 13 ? 0.45 : 0.3));
        cairo_stroke(cr);
        circle(cr, hx + s * 3.6, hy + 2.4, 1.3);
        Paint::set(cr, Rgba::hex(0xe88a7a, 0.35));
        cairo_fill(cr);
    }
    cairo_move_to(cr, hx + 0.2, hy - 0.5);
    cairo_curve_to(cr, hx - 0.6, hy + 1.6, hx - 0.9, hy + 2.4, hx + 0.6, hy + 2.5);
    Paint::set(cr, c.skinShade.darker(0.25));
    cairo_set_line_width(cr, 0.4);
    cairo_stroke(cr);
    cairo_move_to(cr, hx - 1.6, hy + 4.3);
    cairo_curve_to(cr, hx - 0.6, hy + 5.1, hx + 0.6, hy + 5.1, hx + 1.6, hy + 4.3);
    Paint::set(cr, Rgba::hex(0xb23a3a));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);

    if (value == 13) {
        // The king's beard and moustache.
        cairo_move_to(cr, hx - 6.4, hy + 0.5);
        cairo_curve_to(cr, hx - 6.5, hy + 8, hx - 3, hy + 12.5, hx, hy + 13.5);
        cairo_curve_to(cr, hx + 3, hy + 12.5, hx + 6.5, hy + 8, hx + 6.4, hy + 0.5);
        cairo_curve_to(cr, hx + 5, hy + 5, hx + 3, hy + 6.5, hx, hy + 6.5);
        cairo_curve_to(cr, hx - 3, hy + 6.5, hx - 5, hy + 5, hx - 6.4, hy + 0.5);
        cairo_close_path(cr);
        fillStroke(cr, c.hair, c.line);
        for (int s = -1; s <= 1; s += 2) {
            // The two halves stop 0.3 short of the axis, which leaves a small gap under the nose.
            // Drawn after the mouth, they cover its corners.
            cairo_move_to(cr, hx + s * 0.3, hy + 3.4);
            cairo_curve_to(cr, hx + s * 2, hy + 2.8, hx + s * 3.6, hy + 3.6, hx + s * 4.6,
                           hy + 5.2);
            cairo_curve_to(cr, hx + s * 3.2, hy + 4.7, hx + s * 1.8, hy + 4.6, hx + s * 0.3,
                           hy + 4.8);
            cairo_close_path(cr);
        }
        fillStroke(cr, c.hair, c.line, 0.35);
        // Three faint strands that draw together towards the tip of the beard.
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, hx + i * 2.5, hy + 7.5);
            cairo_line_to(cr, hx + i * 1.8, hy + 11.5);
        }
        Paint::set(cr, c.line.withAlpha(0.35));
        cairo_set_line_width(cr, 0.3);
        cairo_stroke(cr);
    }
}

// Must follow drawHead, because the lower edge of each piece covers the top of the forehead. Any
// value other than 13 or 12 gets the jack's cap.
void CourtArt::drawHeadwear(cairo_t* cr, const Colours& c, int value) {
    const double hx = kMid;
    if (value == 13) {
        // A tall crown of three points with pearls and a jewelled band.
        cairo_move_to(cr, hx - 8, 12.5);
        cairo_line_to(cr, hx - 9, 3.5);
        cairo_line_to(cr, hx - 4.5, 7.5);
        cairo_line_to(cr, hx, 1.5);
        cairo_line_to(cr, hx + 4.5, 7.5);
        cairo_line_to(cr, hx + 9, 3.5);
        cairo_line_to(cr, hx + 8, 12.5);
        cairo_close_path(cr);
        fillStroke(cr, c.gold, c.goldDark.darker(0.3));
        // The pearls sit on the three points. The middle one, centred at 1.2 with radius 1.2,
        // already touches y = 0, where the clip set by draw begins, so a taller crown would be cut
        // off.
        circle(cr, hx - 9, 3.2, 1.1);
        circle(cr, hx, 1.2, 1.2);
        circle(cr, hx + 9, 3.2, 1.1);
        fillStroke(cr, c.white, c.line, 0.3);
        // The band spans y = 10 to 13 and hides the lower edge of the crown at 12.5.
        cairo_rectangle(cr, hx - 8.4, 10, 16.8, 3);
        fillStroke(cr, c.goldDark, c.line, 0.35);
        for (int i = -1; i <= 1; ++i) circle(cr, hx + i * 5, 11.5, 0.95);
        Paint::set(cr, c.accent);
        cairo_fill(cr);
    } else if (value == 12) {
        // A tiara with round tips over a fringe of hair.
        cairo_move_to(cr, hx - 6.8, 13.5);
        cairo_curve_to(cr, hx - 4, 10.5, hx + 4, 10.5, hx + 6.8, 13.5);
        cairo_curve_to(cr, hx + 4, 12.5, hx - 4, 12.5, hx - 6.8, 13.5);
        cairo_close_path(cr);
        fillStroke(cr, c.hair, c.line, 0.35);
        cairo_move_to(cr, hx - 7, 11.5);
        // Five tips 3.5 apart, the even ones at y = 5.5 and the odd ones at 7.5, with a notch at
        // 9.5 between neighbours. The check on i stops a sixth notch's worth of line from running
        // out past the last tip.
        for (int i = 0; i <= 4; ++i) {
            double x = hx - 7 + i * 3.5;
            cairo_line_to(cr, x, i % 2 == 0 ? 5.5 : 7.5);
            if (i < 4) cairo_line_to(cr, x + 1.75, 9.5);
        }
        cairo_line_to(cr, hx + 7, 11.5);
        cairo_close_path(cr);
        fillStroke(cr, c.gold, c.goldDark.darker(0.3));
        // Repeats the positions of the tips, 0.3 higher, so a change to the zigzag has to be made
        // here too.
        for (int i = 0; i <= 4; ++i) circle(cr, hx - 7 + i * 3.5, i % 2 == 0 ? 5.2 : 7.2, 0.9);
        fillStroke(cr, c.white, c.line, 0.3);
        cairo_rectangle(cr, hx - 7.2, 10.4, 14.4, 2.1);
        fillStroke(cr, c.goldDark, c.line, 0.3);
        circle(cr, hx, 11.45, 0.9);
        Paint::set(cr, c.accent);
        cairo_fill(cr);
    } else {
        // The jack's soft cap with a feather.
        cairo_move_to(cr, hx + 6, 5);
        cairo_curve_to(cr, hx + 14, 1, hx + 20, 0, hx + 23, -0.5);
        cairo_curve_to(cr, hx + 19, 3, hx + 14, 6, hx + 7, 8.5);
        cairo_close_path(cr);
        fillStroke(cr, c.white, c.line, 0.35);
        cairo_move_to(cr, hx + 7, 7);
        cairo_curve_to(cr, hx + 13, 4, hx + 18, 2, hx + 22, 0.2);
        Paint::set(cr, c.line.withAlpha(0.5));
        cairo_set_line_width(cr, 0.3);
        cairo_stroke(cr);
        cairo_move_to(cr, hx - 8.5, 13.5);
        cairo_curve_to(cr, hx - 10, 6, hx - 4, 3, hx + 1, 3.5);
        cairo_curve_to(cr, hx + 7, 3.8, hx + 10.5, 7, hx + 8.5, 13.5);
        cairo_curve_to(cr, hx + 3, 11.5, hx - 3, 11.5, hx - 8.5, 13.5);
        cairo_close_path(cr);
        fillStroke(cr, c.accent, c.line);
        // A gold brim laid along the lower edge of the cap, hiding its outline there.
        cairo_move_to(cr, hx - 8.7, 13.6);
        cairo_curve_to(cr, hx - 3, 11.2, hx + 3, 11.2, hx + 8.7, 13.6);
        Paint::set(cr, c.gold);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        circle(cr, hx - 5.5, 9, 0.9);
        Paint::set(cr, c.gold);
        cairo_fill(cr);
    }
}

// Painted between robe and hand, so the prop lies over the cloth and the fingers close over the
// prop. The x used in each branch has to agree with the one in drawHand.
void CourtArt::drawProp(cairo_t* cr, const Colours& c, int value) {
    if (value == 13) {
        // A sword held upright at the king's left.
        const double x = kW - 11;
        cairo_move_to(cr, x - 1.3, 38);
        cairo_line_to(cr, x - 1.3, 6);
        cairo_line_to(cr, x, 2.5);
        cairo_line_to(cr, x + 1.3, 6);
        cairo_line_to(cr, x + 1.3, 38);
        cairo_close_path(cr);
        // Runs across the blade, not along it: bright on the left edge and grey on the right.
        cairo_pattern_t* g = cairo_pattern_create_linear(x - 1.3, 0, x + 1.3, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.93, 0.94, 0.96);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.62, 0.66, 0.72);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        Paint::set(cr, c.line);
        cairo_set_line_width(cr, 0.4);
        cairo_stroke(cr);
        // The guard starts at 37.5 and covers the end of the blade at 38. The grip and pommel
        // continue below it to 46.6, still within the half.
        Paint::roundedRect(cr, x - 5, 37.5, 10, 2.2, 1);
        fillStroke(cr, c.gold, c.line, 0.35);
        cairo_rectangle(cr, x - 0.9, 39.7, 1.8, 5);
        fillStroke(cr, c.goldDark, c.line, 0.3);
        circle(cr, x, 45.3, 1.3);
        fillStroke(cr, c.gold, c.line, 0.3);
    } else if (value == 12) {
        // A rose held at the queen's right.
        const double x = 12;
        cairo_move_to(cr, x + 1, 45);
        cairo_curve_to(cr, x - 1, 35, x + 1.5, 22, x, 14);
        Paint::set(cr, Rgba::hex(0x2f6b32));
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        for (int s = -1; s <= 1; s += 2) {
            // The left leaf grows at 26 and the right one at 33, so they do not sit opposite each
            // other.
            double ly = s < 0 ? 26 : 33;
            cairo_move_to(cr, x + 0.3, ly);
            cairo_curve_to(cr, x + s * 2.5, ly - 3, x + s * 5, ly - 2.5, x + s * 6, ly - 1);
            cairo_curve_to(cr, x + s * 4.5, ly + 1, x + s * 2, ly + 1, x + 0.3, ly);
            cairo_close_path(cr);
        }
        fillStroke(cr, Rgba::hex(0x3f8a42), c.line, 0.3);
        const Rgba rose = Rgba::hex(0xd8344f);
        circle(cr, x, 11.5, 4.2);
        fillStroke(cr, rose, c.line);
        for (int i = 0; i < 5; ++i) {
            // Petals 72 degrees apart, the first pointing straight up. Centred 2.2 out with radius
            // 1.7, they reach 3.9 and stay within the bloom's 4.2.
            double a = i * 2 * M_PI / 5 - M_PI / 2;
            circle(cr, x + 2.2 * std::cos(a), 11.5 + 2.2 * std::sin(a), 1.7);
        }
        Paint::set(cr, rose.lighter(0.3));
        cairo_fill(cr);
        circle(cr, x, 11.5, 1.4);
        Paint::set(cr, rose.darker(0.25));
        cairo_fill(cr);
    } else {
        // A halberd at the jack's right.
        const double x = 11.5;
        cairo_rectangle(cr, x - 0.8, 3, 1.6, 42);
        fillStroke(cr, Rgba::hex(0x8a5a2b), c.line, 0.35);
        // Spike, axe blade and rear beak are gathered as three closed shapes so that one gradient
        // runs across the whole head. The blade and the beak begin 0.8 from the axis, at the edges
        // of the shaft.
        cairo_move_to(cr, x, 0.5);
        cairo_line_to(cr, x + 1.6, 4.5);
        cairo_line_to(cr, x - 1.6, 4.5);
        cairo_close_path(cr);
        cairo_move_to(cr, x + 0.8, 6);
        cairo_curve_to(cr, x + 6, 5, x + 7.5, 8.5, x + 7, 12.5);
        cairo_curve_to(cr, x + 5, 11, x + 3, 11, x + 0.8, 11.5);
        cairo_close_path(cr);
        cairo_move_to(cr, x - 0.8, 7);
        cairo_line_to(cr, x - 4.5, 8.5);
        cairo_line_to(cr, x - 0.8, 10.5);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(x - 4, 0, x + 7, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.93, 0.94, 0.96);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.60, 0.64, 0.70);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        Paint::set(cr, c.line);
        cairo_set_line_width(cr, 0.4);
        cairo_stroke(cr);
        Paint::roundedRect(cr, x - 2, 13, 4, 1.8, 0.6);
        fillStroke(cr, c.gold, c.line, 0.3);
    }
}

void CourtArt::drawHand(cairo_t* cr, const Colours& c, int value) {
    // The hand that holds the prop, in a gold cuff.
    double x = value == 13 ? kW - 11 : value == 12 ? 12.3 : 11.5;
    // The king's hand is centred on the sword's grip, which runs from 39.7 to 44.7. The queen's is
    // placed at 12.3 rather than 12 because the stem bends slightly at this height.
    double y = value == 13 ? 42.2 : value == 12 ? 37 : 35;
    // The cuff goes first, so the lower edge of the hand overlaps it.
    Paint::roundedRect(cr, x - 3.4, y + 1.6, 6.8, 2.6, 1);
    fillStroke(cr, c.gold, c.line, 0.35);
    ellipse(cr, x, y, 2.6, 2.2);
    fillStroke(cr, c.skin, c.line, 0.4);
    cairo_move_to(cr, x - 1.6, y - 0.2);
    cairo_line_to(cr, x + 1.6, y - 0.2);
    cairo_move_to(cr, x - 1.6, y + 0.9);
    cairo_line_to(cr, x + 1.6, y + 0.9);
    Paint::set(cr, c.skinShade.darker(0.3));
    cairo_set_line_width(cr, 0.3);
    cairo_stroke(cr);
}

// The order matters: each part hides the joins of the one before, such as the hand over the prop
// and the headwear over the brow.
void CourtArt::drawHalf(cairo_t* cr, const Colours& c, int suit, int value) {
    drawRobe(cr, c, value);
    drawProp(cr, c, value);
    drawHand(cr, c, value);
    drawHead(cr, c, value);
    drawHeadwear(cr, c, value);
    // The suit in the frame's corner, on the side away from the prop.
    double px = (value == 13) ? 7.5 : kW - 7.5;
    SuitShape::fill(cr, suit, px, 7.5, 9.5, c.ink);
}

// drawCard sends values above 10 here. The value selects the figure, while the suit selects the
// ink and the sign.
void CourtArt::draw(cairo_t* cr, const std::array<Rgba, 4>& inks, int suit, int value) {
    Colours c = colours(inks, suit, value);
    cairo_save(cr);
    cairo_translate(cr, kFrameX, kFrameY);
    // Frame ground: warm paper with a faint gold lattice.
    cairo_rectangle(cr, 0, 0, kFrameW, kFrameH);
    Paint::set(cr, Rgba::hex(0xfbf3df));
    cairo_fill(cr);
    // This inner save holds the clip to the frame, while the outer one holds the shifted origin;
    // they are undone separately.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, kFrameW, kFrameH);
    cairo_clip(cr);
    // Starts left of the frame and ends right of it so that both sets of diagonals reach the
    // bottom corners.
    for (double d = -kFrameH; d < kFrameW + kFrameH; d += 4.5) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + kFrameH, kFrameH);
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d - kFrameH, kFrameH);
    }
    Paint::set(cr, c.gold.withAlpha(0.22));
    cairo_set_line_width(cr, 0.35);
    cairo_stroke(cr);

    for (int half = 0; half < 2; ++half) {
        cairo_save(cr);
        // Turns the second figure so that (x, y) lands at (kFrameW - x, kFrameH - y), and drawHalf
        // needs no knowledge of which half it paints.
        if (half == 1) {
            cairo_translate(cr, kFrameW, kFrameH);
            cairo_rotate(cr, M_PI);
        }
        // Set after the turn, so the same rectangle covers the lower half on the second pass. It
        // stops a robe or feather from spilling into the other figure.
        cairo_rectangle(cr, 0, 0, kFrameW, kFrameH / 2);
        cairo_clip(cr);
        drawHalf(cr, c, suit, value);
        cairo_restore(cr);
    }
    // Lifts the frame clip, which would cut off the outer half of the border line.
    cairo_restore(cr);

    // The dividing line and the frame.
    cairo_move_to(cr, 0, kFrameH / 2);
    cairo_line_to(cr, kFrameW, kFrameH / 2);
    Paint::set(cr, c.goldDark);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Drawn after the figures so that it covers the places where robes and lattice meet the edge.
    cairo_rectangle(cr, 0, 0, kFrameW, kFrameH);
    Paint::set(cr, c.ink);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 1.6, 1.6, kFrameW - 3.2, kFrameH - 3.2);
    Paint::set(cr, c.gold);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}
