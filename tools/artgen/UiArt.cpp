/*
 * Draws the pictures that menus and dialogs are put together from and hands each one to the Output
 * as a PNG under a fixed name. The public entry runs the groups in turn; a group makes a fresh
 * canvas for each picture, paints it from back to front and then saves it. Shapes needed more than
 * once are helpers in the anonymous namespace that paint into the cairo context they are given.
 * The groups share nothing but the colour constants and the Output, so one can be changed without
 * touching the others.
 */
#include "UiArt.h"

#include <cmath>
#include <string>

#include "Canvas.h"
#include "IconArt.h"
#include "Output.h"
#include "Paint.h"

namespace {

const Rgba kGold = Rgba::hex(0xe6b84a);
const Rgba kGoldDeep = Rgba::hex(0xa8761d);
const Rgba kTeal = Rgba::hex(0x1f6f5c);

// A glossy pill: the main-menu and dialog buttons.
void pill(cairo_t* cr, double w, double h, const Rgba& base) {
    // About half the height of the face, which is h - 12, so the ends come out round: for h 110
    // the radius is 51 and the face 98 high.
    const double r = h / 2 - 4;
    // Same size as the face but 3 lower, so the shadow shows most along the bottom edge.
    Paint::softShadow(cr, 6, 7, w - 12, h - 12, r, 5, 0.5);
    Paint::roundedRect(cr, 6, 4, w - 12, h - 12, r);
    // The face starts at y 4 and is h - 12 high, so the gradient has to end at h - 8. The fill
    // keeps the path, which lets the rim be stroked along the same outline.
    Paint::verticalGradient(cr, 4, h - 8, base.lighter(0.22), base.darker(0.28));
    cairo_fill_preserve(cr);
    Paint::set(cr, base.darker(0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Inset by 3 on each side with the radius cut by the same 3, which keeps this light line
    // parallel to the rim.
    Paint::roundedRect(cr, 9, 7, w - 18, h - 18, r - 3);
    Paint::set(cr, {1, 1, 1, 0.35});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The gloss lies on the upper half of the face and follows its round ends; without the
    // clip its corners would show past the curve of the rim.
    const double glossBottom = 9 + (h - 12) * 0.42;
    // A cairo clip can only be made smaller, so the saved state is what brings the full drawing
    // area back.
    cairo_save(cr);
    Paint::roundedRect(cr, 10, 8, w - 20, h - 20, r - 4);
    cairo_clip(cr);
    // For h 110 glossBottom is 9 + 98 * 0.42 = 50.16, so the band runs from y 6 to about 50 and
    // fades out downwards.
    Paint::roundedRect(cr, 8, 6, w - 16, glossBottom - 6, 8);
    Paint::verticalGradient(cr, 8, glossBottom, {1, 1, 1, 0.32}, {1, 1, 1, 0.04});
    cairo_fill(cr);
    cairo_restore(cr);
}

// Dark glass panel with a gold rim and a lighter header band.
void panel(cairo_t* cr, double w, double h, double header) {
    const double r = 36;
    Paint::softShadow(cr, 14, 18, w - 28, h - 30, r, 14, 0.55);
    Paint::roundedRect(cr, 14, 12, w - 28, h - 28, r);
    // Opaque: a dialog must hide the screen behind it.
    Paint::verticalGradient(cr, 12, h - 16, Rgba::hex(0x1c3a35), Rgba::hex(0x0d1f1c));
    cairo_fill(cr);
    // The header is a plain rectangle; the clip to the panel's outline cuts its upper corners
    // round.
    cairo_save(cr);
    Paint::roundedRect(cr, 14, 12, w - 28, h - 28, r);
    cairo_clip(cr);
    cairo_rectangle(cr, 14, 12, w - 28, header);
    Paint::verticalGradient(cr, 12, 12 + header, Rgba::hex(0x2e7d68, 0.95),
                            Rgba::hex(0x1f5a4b, 0.95));
    cairo_fill(cr);
    // The gold line takes the last 2 units of the header: with a header of 120 it covers y 130 to
    // 132.
    cairo_rectangle(cr, 14, 12 + header - 2, w - 28, 2);
    Paint::set(cr, kGold.withAlpha(0.8));
    cairo_fill(cr);
    cairo_restore(cr);
    // Stroked after the clip is gone, since half of the line's width lies outside the outline and
    // would be cut off. The path is built again because cairo_clip consumed the earlier one.
    Paint::roundedRect(cr, 14, 12, w - 28, h - 28, r);
    Paint::set(cr, kGold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Paint::roundedRect(cr, 22, 20, w - 44, h - 44, r - 8);
    Paint::set(cr, kGold.withAlpha(0.35));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Both shapes are 48 across and centred on (32, 32), so check boxes and radio buttons match in
// size. The numbers fit a canvas of 64 by 64 only.
void box(cairo_t* cr, bool round, const Rgba& fill, const Rgba& rim) {
    if (round) {
        cairo_arc(cr, 32, 32, 24, 0, 2 * M_PI);
    } else {
        Paint::roundedRect(cr, 8, 8, 48, 48, 11);
    }
    Paint::set(cr, fill);
    cairo_fill_preserve(cr);
    Paint::set(cr, rim);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
}

}  // namespace

// The helper derives its margins from the size it is passed, so that size and the canvas size must
// be changed together.
void UiArt::buttons(Output& out) {
    {
        Canvas canvas(420, 110);
        pill(canvas.cr(), 420, 110, kTeal);
        out.png("ui/button.png", canvas);
    }
    {
        // Two to a row, as in the win dialog.
        Canvas canvas(310, 110);
        pill(canvas.cr(), 310, 110, kTeal);
        out.png("ui/buttonNarrow.png", canvas);
    }
    {
        Canvas canvas(240, 90);
        pill(canvas.cr(), 240, 90, Rgba::hex(0xc98f22));
        out.png("ui/buttonSmall.png", canvas);
    }
}

void UiArt::panels(Output& out) {
    {
        Canvas canvas(840, 1000);
        panel(canvas.cr(), 840, 1000, 120);
        out.png("ui/panel.png", canvas);
    }
    {
        Canvas canvas(720, 420);
        panel(canvas.cr(), 720, 420, 96);
        out.png("ui/panelSmall.png", canvas);
    }
}

void UiArt::checks(Output& out) {
    const Rgba dark = Rgba::hex(0x0d1f1c, 0.6), white = {1, 1, 1, 1};
    // The mark colour is read only in rows with on set; the other rows carry white just to fill
    // the field.
    struct Check {
        const char* name;
        bool round, on;
        Rgba fill, rim, mark;
    } checks[] = {
        {"ui/checkOn.png", false, true, kGold, kGoldDeep.lighter(0.3), Rgba::hex(0x1a2e29)},
        {"ui/checkOff.png", false, false, dark, white.withAlpha(0.85), white},
        {"ui/checkDisabled.png", false, false, {0.4, 0.4, 0.4, 0.35}, {0.7, 0.7, 0.7, 0.5}, white},
        {"ui/radioOn.png", true, true, dark, kGold, kGold},
        {"ui/radioOff.png", true, false, dark, white.withAlpha(0.85), white},
    };
    for (const Check& c : checks) {
        Canvas canvas(64, 64);
        cairo_t* cr = canvas.cr();
        box(cr, c.round, c.fill, c.rim);
        // A ticked square gets the check glyph, a chosen radio button a dot of radius 13 inside
        // its ring of 24.
        if (c.on && !c.round) IconArt::draw(cr, IconArt::Glyph::Check, 32, 32, 40, c.mark);
        if (c.on && c.round) {
            cairo_arc(cr, 32, 32, 13, 0, 2 * M_PI);
            Paint::set(cr, c.mark);
            cairo_fill(cr);
        }
        out.png(c.name, canvas);
    }
}

void UiArt::calendar(Output& out) {
    struct Cell {
        const char* name;
        Rgba top, bottom, rim;
    } cells[] = {
        {"ui/dayCell.png", Rgba::hex(0xffffff, 0.16), Rgba::hex(0xffffff, 0.08), {1, 1, 1, 0.3}},
        {"ui/dayCellSelected.png", kGold.lighter(0.2), kGold.darker(0.1), kGoldDeep},
        {"ui/dayCellDisabled.png", {0, 0, 0, 0.18}, {0, 0, 0, 0.25}, {1, 1, 1, 0.08}},
        {"otherScreen/dailychallenge/daily.png", Rgba::hex(0x3fa585, 0.95),
         Rgba::hex(0x23715a, 0.95), Rgba::hex(0xa6e3cf)},
    };
    for (const Cell& c : cells) {
        Canvas canvas(100, 90);
        cairo_t* cr = canvas.cr();
        Paint::roundedRect(cr, 5, 5, 90, 80, 14);
        // The cell spans y 5 to 5 + 80 = 85, and the gradient covers exactly that.
        Paint::verticalGradient(cr, 5, 85, c.top, c.bottom);
        cairo_fill_preserve(cr);
        Paint::set(cr, c.rim);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        out.png(c.name, canvas);
    }
    Canvas canvas(60, 60);
    cairo_t* cr = canvas.cr();
    // The shadow disc is 1 larger and 1 lower than the medal. Both tops meet at y 5, but the
    // shadow reaches 57 and the medal 55, so a dark edge shows only below.
    cairo_arc(cr, 30, 31, 26, 0, 2 * M_PI);
    Paint::set(cr, {0, 0, 0, 0.3});
    cairo_fill(cr);
    cairo_arc(cr, 30, 30, 25, 0, 2 * M_PI);
    Paint::radialGradient(cr, 24, 22, 30, kGold.lighter(0.35), kGoldDeep);
    cairo_fill_preserve(cr);
    Paint::set(cr, Rgba::hex(0xfff3c4));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    IconArt::draw(cr, IconArt::Glyph::Crown, 30, 31, 34, Rgba::hex(0xffffff));
    out.png("otherScreen/dailychallenge/dailyPass.png", canvas);
}

void UiArt::roundButtons(Output& out) {
    const struct {
        const char* name;
        IconArt::Glyph glyph;
        Rgba base;
    } buttons[] = {
        {"ui/arrowLeft.png", IconArt::Glyph::ArrowLeft, kTeal},
        {"ui/arrowRight.png", IconArt::Glyph::ArrowRight, kTeal},
        {"ui/close.png", IconArt::Glyph::Close, Rgba::hex(0xc23a32)},
    };
    for (const auto& b : buttons) {
        Canvas canvas(80, 80);
        IconArt::roundButton(canvas.cr(), 40, 40, 72, b.base);
        IconArt::draw(canvas.cr(), b.glyph, 40, 40, 40, {1, 1, 1, 1});
        out.png(b.name, canvas);
    }
}

void UiArt::soundSwitch(Output& out) {
    for (bool on : {true, false}) {
        Canvas canvas(160, 80);
        cairo_t* cr = canvas.cr();
        Paint::roundedRect(cr, 8, 12, 144, 56, 28);
        Rgba track = on ? Rgba::hex(0x3cb371) : Rgba::hex(0x5b6166);
        // Darker at the top than at the bottom, the reverse of the buttons, which makes the track
        // look sunken.
        Paint::verticalGradient(cr, 12, 68, track.darker(0.25), track.lighter(0.1));
        cairo_fill_preserve(cr);
        Paint::set(cr, {0, 0, 0, 0.35});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // These are the centres of the track's round ends, 152 - 28 = 124 and 8 + 28 = 36, so the
        // knob of radius 24 keeps an even gap of 4 around the end.
        double kx = on ? 124 : 36;
        cairo_arc(cr, kx, 42, 25, 0, 2 * M_PI);
        Paint::set(cr, {0, 0, 0, 0.25});
        cairo_fill(cr);
        cairo_arc(cr, kx, 40, 24, 0, 2 * M_PI);
        Paint::verticalGradient(cr, 16, 64, Rgba::hex(0xffffff), Rgba::hex(0xdcdcdc));
        cairo_fill(cr);
        // A speaker on the free side of the track: with waves when on, crossed when off.
        double sx = on ? 50 : 110;
        cairo_move_to(cr, sx - 14, 34);
        cairo_line_to(cr, sx - 7, 34);
        cairo_line_to(cr, sx + 2, 26);
        cairo_line_to(cr, sx + 2, 54);
        cairo_line_to(cr, sx - 7, 46);
        cairo_line_to(cr, sx - 14, 46);
        cairo_close_path(cr);
        Paint::set(cr, {1, 1, 1, 0.95});
        cairo_fill(cr);
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        if (on) {
            // Arcs of radius 8 and 14, opening to the right because angle 0 points along x. Each
            // is stroked by itself: in one path cairo would join the end of the first to the start
            // of the second with a line.
            for (int i = 1; i <= 2; ++i) {
                cairo_arc(cr, sx + 2, 40, 6.0 * i + 2, -0.8, 0.8);
                cairo_stroke(cr);
            }
        } else {
            cairo_move_to(cr, sx + 8, 33);
            cairo_line_to(cr, sx + 20, 47);
            cairo_move_to(cr, sx + 20, 33);
            cairo_line_to(cr, sx + 8, 47);
            cairo_stroke(cr);
        }
        out.png(on ? "otherScreen/setting/btnOn.png" : "otherScreen/setting/btnOff.png", canvas);
    }
}

void UiArt::selectFrame(Output& out) {
    Canvas canvas(115, 156);
    cairo_t* cr = canvas.cr();
    // The glow: each outline is 1.5 further out than the next one and 3 wide, so neighbours
    // overlap by half and their faint gold adds up. The largest, i = 4, starts at 8 - 6 = 2 and
    // its stroke reaches 0.5, just inside the canvas. Nothing is filled, so the middle stays open.
    for (int i = 4; i >= 1; --i) {
        Paint::roundedRect(cr, 8 - i * 1.5, 8 - i * 1.5, 99 + i * 3, 140 + i * 3, 8 + i * 1.5);
        Paint::set(cr, kGold.withAlpha(0.12));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    Paint::roundedRect(cr, 5, 5, 105, 146, 9);
    Paint::set(cr, kGold);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    // The previous stroke used up the path, so it is built again for a thin bright line along the
    // middle of the gold one.
    Paint::roundedRect(cr, 5, 5, 105, 146, 9);
    Paint::set(cr, Rgba::hex(0xfff0b8));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    out.png("ui/selectFrame.png", canvas);
}

void UiArt::write(Output& out) {
    buttons(out);
    panels(out);
    checks(out);
    calendar(out);
    roundButtons(out);
    soundSwitch(out);
    selectFrame(out);
}
