/*
 * Paints three card backs and saves each as its own PNG. write gives every design a fresh canvas
 * and hands it to draw, which clips to the card outline, lays a white body under designs 1 and 2,
 * runs the painter for the design and strokes the border again once the clip is gone. The painters
 * work in card points from the top-left corner and build each picture in layers, so the order of
 * the calls decides what covers what.
 */
#include "CardBackArt.h"

#include <cmath>
#include <string>

#include "Canvas.h"
#include "CardFaceArt.h"
#include "Output.h"
#include "Paint.h"
#include "SuitShape.h"

namespace {

constexpr double W = CardFaceArt::kWidth, H = CardFaceArt::kHeight, R = CardFaceArt::kRadius;
// Width of the rim around the design; it leaves an inner field of 90 x 131 points.
constexpr double kMargin = 4.5;

// White card with a thin border; the design goes into the inner field.
void cardBody(cairo_t* cr) {
    // The half-point inset keeps the 0.9 line on the canvas: centred on 0.5, it runs from 0.05 to
    // 0.95.
    Paint::roundedRect(cr, 0.5, 0.5, W - 1, H - 1, R);
    Paint::set(cr, Rgba::hex(0xfbfaf6));
    cairo_fill_preserve(cr);
    Paint::set(cr, Rgba::hex(0x6d6d6d));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
}

// Only adds the outline to the path; the caller decides whether to fill, clip or stroke it.
void innerField(cairo_t* cr) {
    Paint::roundedRect(cr, kMargin, kMargin, W - 2 * kMargin, H - 2 * kMargin, R - 2.5);
}

}  // namespace

void CardBackArt::lattice(cairo_t* cr) {
    const Rgba deep = Rgba::hex(0x163a7a), mid = Rgba::hex(0x1f56a8);
    innerField(cr);
    Paint::radialGradient(cr, W / 2, H / 2, 90, mid, deep);
    // Preserving the path lets the same outline serve as the clip below, and the save in between
    // lets the clip be lifted later.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // A fine diamond lattice with a dot at every crossing.
    const double step = 7;
    // Each start point on the top edge sends one line down to the right and one down to the left.
    // Starting at -H brings right-leaning lines into the bottom left corner, the first ending at
    // (0, 140), and running on to W + H does the same for left-leaning lines at the bottom right.
    for (double d = -H; d < W + H; d += step) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + H, H);
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d - H, H);
    }
    Paint::set(cr, Rgba::hex(0xbcd3f5, 0.45));
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    // Lines that start 7 apart cross every 3.5 points down, and each second row of crossings is
    // shifted by half a step: row 0 has dots at x = 0, 7, 14, row 1 at 3.5, 10.5, 17.5. A new step
    // needs no change here, as both offsets derive from it.
    for (double y = 0; y <= H; y += step / 2) {
        int row = static_cast<int>(std::lround(y / (step / 2)));
        for (double x = (row % 2) * step / 2; x <= W; x += step) {
            // Without a new sub-path Cairo would join each dot to the one before with a straight
            // line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, 0.7, 0, 2 * M_PI);
        }
    }
    Paint::set(cr, Rgba::hex(0xdfeaff, 0.7));
    cairo_fill(cr);
    // Lifts the clip, which would otherwise cut away the outer half of the white rule.
    cairo_restore(cr);
    // Double white rule around the field.
    innerField(cr);
    Paint::set(cr, Rgba::hex(0xffffff));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    Paint::roundedRect(cr, kMargin + 2.5, kMargin + 2.5, W - 2 * kMargin - 5, H - 2 * kMargin - 5,
                       3);
    Paint::set(cr, Rgba::hex(0xffffff, 0.8));
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    // The medallion: an oval with the four suits around a star.
    const double cx = W / 2, cy = H / 2;
    // The stretch applies only while the arc is added. Restoring before the stroke keeps the line
    // equally thick all round an oval with radii 22 and 27.5.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, 1.25);
    cairo_arc(cr, 0, 0, 22, 0, 2 * M_PI);
    cairo_restore(cr);
    Paint::set(cr, deep);
    cairo_fill_preserve(cr);
    Paint::set(cr, Rgba::hex(0xffffff));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, 1.25);
    cairo_arc(cr, 0, 0, 19, 0, 2 * M_PI);
    cairo_restore(cr);
    Paint::set(cr, Rgba::hex(0xffffff, 0.6));
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    const Rgba white = Rgba::hex(0xffffff);
    // Suit numbers are those of CardFaceArt::kRowSuits: spades above, hearts right, clubs below,
    // diamonds left. The upper and lower signs stand 15 from the centre and the side ones 11,
    // since the oval is taller than wide.
    SuitShape::fill(cr, 3, cx, cy - 15, 8, white);
    SuitShape::fill(cr, 2, cx + 11, cy, 8, white);
    SuitShape::fill(cr, 0, cx, cy + 15, 8, white, true);
    SuitShape::fill(cr, 1, cx - 11, cy, 8, white);
    Paint::star(cr, cx, cy, 6.5, 2.6, 8);
    Paint::set(cr, Rgba::hex(0xf2c75c));
    cairo_fill(cr);
}

void CardBackArt::rosette(cairo_t* cr) {
    const Rgba deep = Rgba::hex(0x8c1022), mid = Rgba::hex(0xc4213a);
    innerField(cr);
    Paint::radialGradient(cr, W / 2, H / 2, 85, mid, deep);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    const double cx = W / 2, cy = H / 2;
    // Guilloche: rotated ellipses around the centre, as engraved on bank notes.
    for (int i = 0; i < 36; ++i) {
        // Steps of 5 degrees over half a turn are enough, because an ellipse looks the same after
        // 180 degrees. The radii are 40 and 13.6.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * M_PI / 36);
        cairo_scale(cr, 1, 0.34);
        cairo_arc(cr, 0, 0, 40, 0, 2 * M_PI);
        cairo_restore(cr);
    }
    Paint::set(cr, Rgba::hex(0xffe3e6, 0.55));
    cairo_set_line_width(cr, 0.35);
    cairo_stroke(cr);
    for (int i = 0; i < 24; ++i) {
        // A petal touches the centre at one end only, so these 24 go the full turn in steps of 15
        // degrees. The circle of radius 15 is moved out by 15, which makes it pass through the
        // centre and reach 30 away from it; the squeeze narrows it to 6.75 either side.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * M_PI / 12);
        cairo_translate(cr, 0, -15);
        cairo_scale(cr, 0.45, 1);
        cairo_arc(cr, 0, 0, 15, 0, 2 * M_PI);
        cairo_restore(cr);
    }
    Paint::set(cr, Rgba::hex(0xffffff, 0.5));
    cairo_set_line_width(cr, 0.35);
    cairo_stroke(cr);
    // Waves along the long sides.
    for (int k = 0; k < 6; ++k) {
        for (int side = 0; side < 2; ++side) {
            // Successive waves move inwards by 1.6 from both edges: x0 runs from 7.5 to 15.5 on
            // the left and from 91.5 to 83.5 on the right.
            double x0 = side == 0 ? kMargin + 3 + k * 1.6 : W - kMargin - 3 - k * 1.6;
            for (double y = 0; y <= H; y += 1) {
                double x = x0 + std::sin(y / 4.0 + k * 0.9) * 1.2;
                // Starts a separate curve for each wave. The exact comparison holds because y
                // counts in whole numbers from 0.
                if (y == 0)
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
            }
        }
    }
    Paint::set(cr, Rgba::hex(0xffd9de, 0.45));
    cairo_set_line_width(cr, 0.3);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The disc hides the crowded middle, where the petals meet, so the heart stands on plain
    // ground.
    cairo_arc(cr, cx, cy, 7, 0, 2 * M_PI);
    Paint::set(cr, Rgba::hex(0xfbfaf6));
    cairo_fill(cr);
    SuitShape::fill(cr, 2, cx, cy + 0.3, 8.5, deep);
    innerField(cr);
    Paint::set(cr, Rgba::hex(0xffffff));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// Paints its own ground and border, since draw skips cardBody and the final border for this
// design.
void CardBackArt::sunburst(cairo_t* cr) {
    const Rgba deep = Rgba::hex(0x0c3b2e), mid = Rgba::hex(0x145c47);
    const Rgba gold = Rgba::hex(0xd9b25a);
    // This back has a dark border all round instead of white.
    Paint::roundedRect(cr, 0.5, 0.5, W - 1, H - 1, R);
    Paint::set(cr, deep);
    cairo_fill(cr);
    innerField(cr);
    Paint::radialGradient(cr, W / 2, H / 2, 85, mid, deep);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    const double cx = W / 2, cy = H / 2;
    // Rays every 7.5 degrees. They start 12 from the centre and end at 120, well past the field's
    // corners about 79 away, so the clip trims them to the field.
    for (int i = 0; i < 48; ++i) {
        double a = i * 2 * M_PI / 48;
        cairo_move_to(cr, cx + 12 * std::cos(a), cy + 12 * std::sin(a));
        cairo_line_to(cr, cx + 120 * std::cos(a), cy + 120 * std::sin(a));
    }
    Paint::set(cr, gold.withAlpha(0.35));
    cairo_set_line_width(cr, 0.45);
    cairo_stroke(cr);
    // Fans in the corners.
    for (int corner = 0; corner < 4; ++corner) {
        // Corners 0 and 1 are the upper left and right, 2 and 3 the lower ones. Whole circles are
        // added around each, and the clip leaves just the part inside the field.
        double x = corner % 2 == 0 ? kMargin : W - kMargin;
        double y = corner < 2 ? kMargin : H - kMargin;
        for (int r = 6; r <= 22; r += 4) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        }
    }
    Paint::set(cr, gold.withAlpha(0.7));
    cairo_set_line_width(cr, 0.55);
    cairo_stroke(cr);
    cairo_restore(cr);
    // A gold lozenge medallion.
    for (int k = 0; k < 3; ++k) {
        // Half the width of the lozenge: 26, 21, then 16, with the height 1.3 times as much. Only
        // the first is filled, which covers the rays beneath all three.
        double s = 26 - k * 5;
        cairo_move_to(cr, cx, cy - s * 1.3);
        cairo_line_to(cr, cx + s, cy);
        cairo_line_to(cr, cx, cy + s * 1.3);
        cairo_line_to(cr, cx - s, cy);
        cairo_close_path(cr);
        if (k == 0) {
            Paint::set(cr, deep);
            cairo_fill_preserve(cr);
        }
        Paint::set(cr, gold);
        cairo_set_line_width(cr, k == 0 ? 1.2 : 0.5);
        cairo_stroke(cr);
    }
    Paint::star(cr, cx, cy, 9, 3.5, 4);
    Paint::set(cr, gold);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 2, 0, 2 * M_PI);
    Paint::set(cr, deep);
    cairo_fill(cr);
    innerField(cr);
    Paint::set(cr, gold);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    // draw still clips to this same outline, so only the inner half of the line shows.
    Paint::roundedRect(cr, 0.5, 0.5, W - 1, H - 1, R);
    Paint::set(cr, Rgba::hex(0x06241b));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
}

// Expects design 1 to 3; another number gives a white card with a border and no pattern.
void CardBackArt::draw(cairo_t* cr, int design) {
    cairo_save(cr);
    Paint::roundedRect(cr, 0.5, 0.5, W - 1, H - 1, R);
    cairo_clip(cr);
    if (design != 3) cardBody(cr);
    if (design == 1) lattice(cr);
    if (design == 2) rosette(cr);
    if (design == 3) sunburst(cr);
    cairo_restore(cr);
    // The clip ran along the middle of the border and cut off its outer half. Stroking once more
    // without it restores the full width.
    if (design != 3) {
        Paint::roundedRect(cr, 0.5, 0.5, W - 1, H - 1, R);
        Paint::set(cr, Rgba::hex(0x6d6d6d));
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    }
}

void CardBackArt::write(Output& out) {
    for (int design = 1; design <= 3; ++design) {
        Canvas canvas(W, H);
        draw(canvas.cr(), design);
        out.png("cards/skin" + std::to_string(design) + "Hidden.png", canvas);
    }
}
