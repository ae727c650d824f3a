/*
 * Draws the play screen's pictures, each on a canvas of its own that is handed to Output under a
 * play/ name. write runs the painters one after another; they share only the card measurements and
 * the button colour, so their order does not matter. Inside a painter the order does matter,
 * because later shapes cover earlier ones. TablePreview repeats the marker outline, the bar
 * gradient and the button sizes and colour with its own numbers, so a change here has to be made
 * there too.
 */
#include "TableArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Canvas.h"
#include "CardFaceArt.h"
#include "Fonts.h"
#include "IconArt.h"
#include "Output.h"
#include "Paint.h"

namespace {

constexpr double W = CardFaceArt::kWidth, H = CardFaceArt::kHeight, R = CardFaceArt::kRadius;
const Rgba kButtonBase = Rgba::hex(0x1d4f46, 0.92);

}  // namespace

void TableArt::target(Output& out) {
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    // Inset by 1.5 so that the 2-point stroke covers 0.5 to 2.5 and is not cut off at the
    // picture's edge.
    Paint::roundedRect(cr, 1.5, 1.5, W - 3, H - 3, R);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.16);
    // Preserving the path lets the stroke below reuse the same outline.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Paint::roundedRect(cr, 5.5, 5.5, W - 11, H - 11, R - 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    out.png("play/target.png", canvas);
}

void TableArt::hintGlow(Output& out) {
    // 10 points of glow around a 99 x 140 card; the card covers the middle.
    const double gw = W + 20, gh = H + 20;
    Canvas canvas(gw, gh);
    cairo_t* cr = canvas.cr();
    // Only a ring glows: behind an empty pile marker the middle must stay clear.
    cairo_rectangle(cr, 0, 0, gw, gh);
    // The card's edge lies at 10, so the hole starts 4 points inside it and the glow reaches a
    // little way under the card. With the even-odd rule, the area inside both shapes drops out of
    // the clip.
    Paint::roundedRect(cr, 14, 14, W - 8, H - 8, R - 2);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    // The clip keeps the rule it was made with; the fills below go back to the default.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    const int steps = 20;
    // The layers shrink from 10 points beyond the card to its exact size while their opacity rises
    // from 0.03 to 0.14. They add up: the outer rim gets only the first layer, while beside the
    // card all 21 overlap to an opacity of about 0.77.
    for (int i = steps; i >= 0; --i) {
        double grow = 10.0 * i / steps;
        double t = 1.0 - static_cast<double>(i) / steps;
        Paint::roundedRect(cr, 10 - grow, 10 - grow, W + 2 * grow, H + 2 * grow, R + grow);
        cairo_set_source_rgba(cr, 1.0, 0.85, 0.3, 0.03 + 0.11 * t * t);
        cairo_fill(cr);
    }
    // A bright line over the glow, from 7.75 to 10.25, so it shows just outside the card's edge.
    Paint::roundedRect(cr, 9, 9, W + 2, H + 2, R + 1);
    cairo_set_source_rgba(cr, 1.0, 0.93, 0.55, 0.95);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    out.png("play/hintHilight.png", canvas);
}

void TableArt::refresh(Output& out) {
    Canvas canvas(W, H);
    IconArt::draw(canvas.cr(), IconArt::Glyph::Refresh, W / 2, H / 2, 62, {1, 1, 1, 0.6});
    out.png("play/icRefresh.png", canvas);
}

void TableArt::barToggle(Output& out) {
    const std::pair<const char*, IconArt::Glyph> toggles[] = {
        {"play/btnShow.png", IconArt::Glyph::ChevronDown},
        {"play/btnHidden.png", IconArt::Glyph::ChevronUp}};
    for (const auto& [name, glyph] : toggles) {
        Canvas canvas(80, 80);
        cairo_t* cr = canvas.cr();
        IconArt::roundButton(cr, 40, 40, 64, Rgba::hex(0x16302b, 0.85));
        IconArt::draw(cr, glyph, 40, 40, 36, {1, 1, 1, 0.95});
        out.png(name, canvas);
    }
}

void TableArt::barButtons(Output& out) {
    const std::pair<const char*, IconArt::Glyph> buttons[] = {
        {"play/icHint.png", IconArt::Glyph::Hint},
        {"play/icUndo.png", IconArt::Glyph::Undo},
        {"play/icSetting.png", IconArt::Glyph::Settings},
        {"play/icMenu.png", IconArt::Glyph::Menu},
        {"play/icHelp.png", IconArt::Glyph::Help}};
    for (const auto& [name, glyph] : buttons) {
        Canvas canvas(96, 96);
        cairo_t* cr = canvas.cr();
        IconArt::roundButton(cr, 48, 48, 90, kButtonBase);
        IconArt::draw(cr, glyph, 48, 48, 50, {1, 1, 1, 1});
        out.png(name, canvas);
    }
}

void TableArt::counters(Output& out) {
    const std::pair<const char*, IconArt::Glyph> icons[] = {
        {"play/icTime.png", IconArt::Glyph::Clock},
        {"play/icScore.png", IconArt::Glyph::Star},
        {"play/icMoves.png", IconArt::Glyph::Moves}};
    for (const auto& [name, glyph] : icons) {
        Canvas canvas(44, 44);
        cairo_t* cr = canvas.cr();
        // The dark copy goes first and 1.5 points lower, leaving a thin shadow below the gold
        // icon.
        IconArt::draw(cr, glyph, 22, 23.5, 36, {0, 0, 0, 0.35});
        IconArt::draw(cr, glyph, 22, 22, 36, Rgba::hex(0xffe7a6));
        out.png(name, canvas);
    }
}

void TableArt::bottomBar(Output& out) {
    Canvas canvas(960, 110);
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, 960, 110);
    Paint::verticalGradient(cr, 0, 110, {0.02, 0.08, 0.07, 0.62}, {0.0, 0.03, 0.03, 0.82});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 0, 960, 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill(cr);
    // A faint sheen that starts where the light top line ends and fades out within 8 points.
    cairo_rectangle(cr, 0, 1.5, 960, 8);
    Paint::verticalGradient(cr, 1.5, 9.5, {1, 1, 1, 0.07}, {1, 1, 1, 0});
    cairo_fill(cr);
    out.png("play/bottomBar.png", canvas);
}

void TableArt::messagePicture(Output& out) {
    const double w = 640, h = 200;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    Paint::softShadow(cr, 14, 16, w - 28, h - 30, 26, 12, 0.45);
    Paint::roundedRect(cr, 14, 12, w - 28, h - 30, 26);
    Paint::verticalGradient(cr, 12, h - 18, Rgba::hex(0x2b3440), Rgba::hex(0x161b22));
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The badge and the two lines are centred as one group on the card.
    const char* lines[] = {"You are not connected", "to the internet"};
    // The card runs from y 12 to 182, so its middle is 97, which is h / 2 - 3.
    const double badge = 40, gap = 22, cy = h / 2 - 3;
    // The font must stay selected until the text paths are built, or the measured widths no longer
    // fit the drawn lines.
    Fonts::use(cr, Fonts::Family::SansBold, 30);
    double textLeft = 1e9, textRight = -1e9;
    for (const char* line : lines) {
        cairo_text_extents_t ext;
        cairo_text_extents(cr, line, &ext);
        // Both lines share one left edge, so the block spans the leftmost and rightmost ink of
        // either.
        textLeft = std::min(textLeft, ext.x_bearing);
        textRight = std::max(textRight, ext.x_bearing + ext.width);
    }
    // With text 358 wide the group is 80 + 22 + 358 = 460. It starts at 90, the badge centre is at
    // 130 and the ink runs from 192 to 550, leaving 90 free on each side. Taking off textLeft puts
    // the ink, not the pen position, at the gap.
    const double group = 2 * badge + gap + (textRight - textLeft);
    const double badgeX = w / 2 - group / 2 + badge, textX = badgeX + badge + gap - textLeft;
    cairo_arc(cr, badgeX, cy, badge, 0, 2 * M_PI);
    Paint::set(cr, Rgba::hex(0xe2574c));
    cairo_fill(cr);
    IconArt::draw(cr, IconArt::Glyph::NoSignal, badgeX, cy, 54, {1, 1, 1, 1});
    cairo_move_to(cr, textX, 88);
    cairo_text_path(cr, lines[0]);
    cairo_move_to(cr, textX, 128);
    cairo_text_path(cr, lines[1]);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    out.png("play/dialog.png", canvas);
}

void TableArt::write(Output& out) {
    target(out);
    hintGlow(out);
    refresh(out);
    barToggle(out);
    barButtons(out);
    counters(out);
    bottomBar(out);
    messagePicture(out);
}
