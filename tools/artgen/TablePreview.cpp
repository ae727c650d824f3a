/*
 * Paints a sample table onto one canvas and saves it as a JPEG. write lays down the felt first,
 * then markers and cards from back to front, then the button bar. Cards and markers take design
 * points through atCentre, which turns the y axis over, while the bar is placed directly in canvas
 * coordinates. The bar, button and marker numbers repeat those in TableArt and must be kept in
 * step with them.
 */
#include "TablePreview.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "BackgroundArt.h"
#include "Canvas.h"
#include "CardBackArt.h"
#include "CardFaceArt.h"
#include "IconArt.h"
#include "JpegFile.h"
#include "Paint.h"

namespace {

constexpr double kW = 960, kH = 1280;

// Design points have their origin at the bottom left; the canvas at the top left.
void atCentre(cairo_t* cr, double x, double y, double scale = 1.0) {
    // Afterwards (0, 0) is the card's top left corner and its centre lies on the given point: y
    // 850 becomes 430 from the top. The last shift comes after the scale, so a scaled marker stays
    // centred too. The caller has to save and restore the context.
    cairo_translate(cr, x, kH - y);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -CardFaceArt::kWidth / 2, -CardFaceArt::kHeight / 2);
}

void card(cairo_t* cr, double x, double y, int suit, int value, bool faceDown) {
    cairo_save(cr);
    atCentre(cr, x, y);
    Paint::softShadow(cr, 1, 2, CardFaceArt::kWidth - 2, CardFaceArt::kHeight - 2, 7, 3, 0.35);
    if (faceDown)
        CardBackArt::draw(cr, 1);
    else
        CardFaceArt::drawCard(cr, CardFaceArt::classic(), suit, value);
    cairo_restore(cr);
}

void marker(cairo_t* cr, double x, double y) {
    cairo_save(cr);
    atCentre(cr, x, y, 0.9);
    Paint::roundedRect(cr, 1.5, 1.5, CardFaceArt::kWidth - 3, CardFaceArt::kHeight - 3, 6.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.16);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

void TablePreview::write(const std::filesystem::path& file) {
    Canvas canvas(kW, kH, 1.0);
    cairo_t* cr = canvas.cr();
    BackgroundArt::felt(canvas, {0x1d7a52, 0x06301f, 7, 1.0, 301});
    // A few plausible cards after the deal: column c has c face-down cards and one face up.
    const int tops[7][2] = {{2, 13}, {3, 7}, {1, 12}, {0, 9}, {2, 4}, {3, 11}, {1, 1}};
    // Smaller y is lower on the screen, so each card is painted over the one above it. Column 6
    // has face-down cards from 850 to 750 and its open card at 730.
    for (int c = 0; c < 7; ++c) {
        double x = 180 + 100 * c;
        marker(cr, x, 850);
        // Suit and value are not used for a face-down card.
        for (int n = 0; n < c; ++n) card(cr, x, 850 - 20 * n, 0, 1, true);
        card(cr, x, 850 - 20 * c, tops[c][0], tops[c][1], false);
    }
    // A column grown by play, to show the 50-point face-up overlap.
    const int run[][2] = {{2, 8}, {3, 7}, {1, 6}};
    // Continues column 3, whose open card is the nine of clubs at 790, downwards in alternating
    // colours at 740, 690 and 640.
    for (int i = 0; i < 3; ++i)
        card(cr, 180 + 100 * 3, 850 - 20 * 3 - 50 * (i + 1), run[i][0], run[i][1], false);
    for (int s = 0; s < 4; ++s) marker(cr, 180 + 100 * s, 1010);
    card(cr, 180, 1010, 0, 1, false);
    card(cr, 780, 1010, 0, 1, true);
    card(cr, 650, 1010, 2, 5, false);
    // The button bar.
    cairo_rectangle(cr, 0, kH - 110, kW, 110);
    Paint::verticalGradient(cr, kH - 110, kH, {0.02, 0.08, 0.07, 0.62}, {0.0, 0.03, 0.03, 0.82});
    cairo_fill(cr);
    const IconArt::Glyph glyphs[] = {IconArt::Glyph::Hint, IconArt::Glyph::Undo,
                                     IconArt::Glyph::Settings, IconArt::Glyph::Menu,
                                     IconArt::Glyph::Help};
    for (int i = 0; i < 5; ++i) {
        // Five centres from 160 to 800 leave the same 160 points between neighbours and to both
        // edges.
        double x = 160 + i * 160;
        IconArt::roundButton(cr, x, kH - 55, 90, Rgba::hex(0x1d4f46, 0.92));
        IconArt::draw(cr, glyphs[i], x, kH - 55, 50, {1, 1, 1, 1});
    }
    std::vector<uint8_t> jpeg = JpegFile::encode(canvas.surface(), 88);
    // The directory must exist first, because ofstream creates the file but no missing folders.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()),
               static_cast<std::streamsize>(jpeg.size()));
}
