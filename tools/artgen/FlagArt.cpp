/*
 * Paints five small flags and writes each as a PNG under flag/. write sets up a fresh canvas per
 * flag, with a rounded clip and an origin moved in by one point, then hands over to one painter,
 * which covers its w x h area from back to front. The painters rely on that clip to trim whatever
 * runs past the edge.
 */
#include "FlagArt.h"

#include <cmath>
#include <string>

#include "Canvas.h"
#include "Output.h"
#include "Paint.h"

// Layers go from back to front, so the upright cross hides the middle of the diagonals. The white
// cross is 0.34 h wide and the red one 0.2 h, which leaves a white border of 0.07 h on each side:
// 3.64 points at h = 52.
void FlagArt::unitedKingdom(cairo_t* cr, double w, double h) {
    Paint::set(cr, Rgba::hex(0x012169));
    cairo_paint(cr);
    cairo_set_line_width(cr, h * 0.2);
    Paint::set(cr, Rgba::hex(0xffffff));
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, h);
    cairo_move_to(cr, w, 0);
    cairo_line_to(cr, 0, h);
    cairo_stroke(cr);
    cairo_set_line_width(cr, h * 0.07);
    Paint::set(cr, Rgba::hex(0xc8102e));
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, h);
    cairo_move_to(cr, w, 0);
    cairo_line_to(cr, 0, h);
    cairo_stroke(cr);
    Paint::set(cr, Rgba::hex(0xffffff));
    cairo_rectangle(cr, w / 2 - h * 0.17, 0, h * 0.34, h);
    cairo_rectangle(cr, 0, h / 2 - h * 0.17, w, h * 0.34);
    cairo_fill(cr);
    Paint::set(cr, Rgba::hex(0xc8102e));
    cairo_rectangle(cr, w / 2 - h * 0.1, 0, h * 0.2, h);
    cairo_rectangle(cr, 0, h / 2 - h * 0.1, w, h * 0.2);
    cairo_fill(cr);
}

void FlagArt::unitedStates(cairo_t* cr, double w, double h) {
    for (int i = 0; i < 13; ++i) {
        // The extra 0.05 makes neighbouring stripes overlap, so no antialiased seam shows between
        // them; the next stripe then paints over it.
        cairo_rectangle(cr, 0, i * h / 13, w, h / 13 + 0.05);
        Paint::set(cr, Rgba::hex(i % 2 == 0 ? 0xb22234 : 0xffffff));
        cairo_fill(cr);
    }
    // Seven of the thirteen stripes high, so the lower edge falls exactly on a stripe boundary: 28
    // points at h = 52.
    const double cw = w * 0.42, ch = h * 7 / 13;
    cairo_rectangle(cr, 0, 0, cw, ch);
    Paint::set(cr, Rgba::hex(0x3c3b6e));
    cairo_fill(cr);
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 6; ++col) {
            // Odd rows shift right by a quarter of a column. The last star of such a row sits at
            // 5.75 / 6.3, about 0.91 of the width, so it stays inside the blue.
            double x = cw * (col + 0.5 + (row % 2) * 0.25) / 6.3;
            double y = ch * (row + 0.6) / 5.2;
            Paint::star(cr, x, y, 1.3, 0.55, 5);
        }
    Paint::set(cr, Rgba::hex(0xffffff));
    cairo_fill(cr);
}

// `colours` must hold three entries, ordered left to right when vertical and top to bottom
// otherwise.
void FlagArt::tricolour(cairo_t* cr, double w, double h, const unsigned colours[3], bool vertical) {
    for (int i = 0; i < 3; ++i) {
        if (vertical)
            cairo_rectangle(cr, i * w / 3, 0, w / 3 + 0.05, h);
        else
            cairo_rectangle(cr, 0, i * h / 3, w, h / 3 + 0.05);
        Paint::set(cr, Rgba::hex(colours[i]));
        cairo_fill(cr);
    }
}

void FlagArt::vietnam(cairo_t* cr, double w, double h) {
    Paint::set(cr, Rgba::hex(0xda251d));
    cairo_paint(cr);
    Paint::star(cr, w / 2, h / 2 + h * 0.03, h * 0.3, h * 0.12, 5);
    Paint::set(cr, Rgba::hex(0xffff00));
    cairo_fill(cr);
}

void FlagArt::write(Output& out) {
    const double w = 80, h = 54;
    // The order must match the index tests in the loop below, as the index alone ties a file name
    // to its painter.
    const char* codes[] = {"gb", "us", "fr", "de", "vn"};
    for (int i = 0; i < 5; ++i) {
        Canvas canvas(w, h);
        cairo_t* cr = canvas.cr();
        // A flag with slightly rounded corners and a thin shade at the edge.
        cairo_save(cr);
        Paint::roundedRect(cr, 1, 1, w - 2, h - 2, 4);
        cairo_clip(cr);
        cairo_translate(cr, 1, 1);
        const double fw = w - 2, fh = h - 2;
        static const unsigned france[3] = {0x0055a4, 0xffffff, 0xef4135};
        static const unsigned germany[3] = {0x000000, 0xdd0000, 0xffce00};
        if (i == 0) unitedKingdom(cr, fw, fh);
        if (i == 1) unitedStates(cr, fw, fh);
        if (i == 2) tricolour(cr, fw, fh, france, true);
        if (i == 3) tricolour(cr, fw, fh, germany, false);
        if (i == 4) vietnam(cr, fw, fh);
        // Drops the clip and the shift, so the edge line is placed in canvas coordinates and its
        // outer half is not cut away.
        cairo_restore(cr);
        Paint::roundedRect(cr, 1, 1, w - 2, h - 2, 4);
        Paint::set(cr, {0, 0, 0, 0.3});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        out.png(std::string("flag/") + codes[i] + ".png", canvas);
    }
}
