/*
 * Arranges the thumbnails of an Output on one sheet, each with its name and size below, and saves
 * the sheet as a PNG. A first pass only measures and places them, because the surface cannot be
 * created until the height is known. The second pass paints from the stored places.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Fonts.h"
#include "Output.h"
#include "Paint.h"

namespace {

constexpr int kWidth = 1320, kMargin = 20, kLabel = 30, kTile = 200;

// A checkerboard shows which parts of a picture are transparent.
void checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.36, 0.42, 0.40);
    // Fills the clipped area with the first shade; the squares below add the second.
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.30, 0.35, 0.33);
    // Odd rows start 10 further right, so their squares fall under the gaps of the row above.
    // Squares that stick out past the edge are trimmed by the clip.
    for (double yy = y; yy < y + h; yy += 10)
        for (double xx = x + (static_cast<int>((yy - y) / 10) % 2) * 10; xx < x + w; xx += 20)
            cairo_rectangle(cr, xx, yy, 10, 10);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void ContactSheet::write(const Output& images, const std::filesystem::path& file) {
    // Lay out: large pictures (wider than a tile) one per row, the rest in a grid.
    struct Place {
        const Output::Thumb* thumb;
        double x, y, w, h;
    };
    std::vector<Place> places;
    // Measured on a scratch surface: a cell is at least as wide as its name, so a long
    // name is not painted over by the next picture.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* measure = cairo_create(scratch);
    // Has to match the font used for the names in the second pass, or the measured widths would be
    // wrong.
    Fonts::use(measure, Fonts::Family::Sans, 12);
    double x = kMargin, y = kMargin + 60, rowHeight = 0;
    for (const Output::Thumb& t : images.thumbs()) {
        double tw = cairo_image_surface_get_width(t.image.get());
        double th = cairo_image_surface_get_height(t.image.get());
        // Pictures are shrunk to the 1280 points between the margins but never enlarged. Those
        // within kThumbSize both ways are held to a 200-point tile instead.
        double scale = std::min(1.0, static_cast<double>(kWidth - 2 * kMargin) / tw);
        if (tw <= Output::kThumbSize && th <= Output::kThumbSize)
            scale = std::min(1.0, static_cast<double>(kTile) / std::max(tw, th));
        cairo_text_extents_t label;
        cairo_text_extents(measure, t.name.c_str(), &label);
        double w = std::max({tw * scale, kTile * 0.8, label.x_advance}), h = th * scale;
        // A picture of full width still fits an empty row, as 20 + 1280 is not more than 1300.
        if (x + w > kWidth - kMargin) {
            x = kMargin;
            y += rowHeight + kLabel + 14;
            rowHeight = 0;
        }
        // Keeps the drawn width rather than the cell width, so the checkerboard ends where the
        // picture does.
        places.push_back({&t, x, y, tw * scale, h});
        x += w + 16;
        rowHeight = std::max(rowHeight, h);
    }
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);
    // The last row was never closed by a wrap, so its height and label are added here.
    const int height = static_cast<int>(y + rowHeight + kLabel + kMargin);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.13, 0.15, 0.15);
    cairo_paint(cr);
    Fonts::use(cr, Fonts::Family::SansBold, 28);
    cairo_move_to(cr, kMargin, kMargin + 30);
    cairo_text_path(cr, "Solitaire: generated art (tools/artgen)");
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    for (const Place& p : places) {
        checker(cr, p.x, p.y, p.w, p.h);
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        double tw = cairo_image_surface_get_width(p.thumb->image.get());
        // Recovers the scale from the stored width; using it both ways keeps the proportions.
        cairo_scale(cr, p.w / tw, p.w / tw);
        cairo_set_source_surface(cr, p.thumb->image.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        char size[32];
        // Prints the size recorded with the thumbnail, not the size at which it is drawn here.
        std::snprintf(size, sizeof size, "%d x %d", p.thumb->pixelWidth, p.thumb->pixelHeight);
        Fonts::use(cr, Fonts::Family::Sans, 12);
        cairo_move_to(cr, p.x, p.y + p.h + 14);
        cairo_text_path(cr, p.thumb->name.c_str());
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.9);
        cairo_fill(cr);
        cairo_move_to(cr, p.x, p.y + p.h + 27);
        cairo_text_path(cr, size);
        cairo_set_source_rgb(cr, 0.65, 0.7, 0.68);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    std::filesystem::create_directories(file.parent_path());
    cairo_surface_write_to_png(sheet, file.c_str());
    cairo_surface_destroy(sheet);
}
