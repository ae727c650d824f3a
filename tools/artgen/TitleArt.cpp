/*
 * Paints the splash picture, the menu title and the three result banners, each on its own canvas
 * sent to Output. The splash and the menu share goldTitle for the lettering and SuitShape for the
 * row of suits, and the splash adds the card fan. Everything is layered from back to front, with
 * shadows and outlines before the faces that cover them. Several effects build a path under a
 * temporary transform and paint it after the restore, which works because cairo's path is not part
 * of the saved state.
 */
#include "TitleArt.h"

#include <cmath>

#include "Canvas.h"
#include "CardBackArt.h"
#include "CardFaceArt.h"
#include "Fonts.h"
#include "Output.h"
#include "SuitShape.h"

void TitleArt::goldTitle(cairo_t* cr, const std::string& text, double cx, double baseline,
                         double size) {
    // Selects the font for the measurement and for all three paths below, so nothing in between
    // may change it.
    Fonts::use(cr, Fonts::Family::SerifBold, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Shadow.
    cairo_save(cr);
    // Shadow, outline and highlight are all fractions of size and keep their proportions: at size
    // 132 the shadow falls 2.6 points right and 6.6 down.
    cairo_translate(cr, size * 0.02, size * 0.05);
    Fonts::centredPath(cr, text, cx, baseline);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_set_line_width(cr, size * 0.09);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    // Dark outline, then the gold face.
    Fonts::centredPath(cr, text, cx, baseline);
    Paint::set(cr, Rgba::hex(0x4a2e05));
    cairo_set_line_width(cr, size * 0.07);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroked before the fill, so the gold covers the inner half of the line; at size 132 about
    // 4.6 of its 9.2 points stay visible around the letters.
    cairo_stroke_preserve(cr);
    // y_bearing is negative for ink above the baseline. With baseline 150, bearing -100 and height
    // 102, the gradient runs from 50 to 152 and fits the letters exactly.
    double top = baseline + ext.y_bearing, bottom = baseline + ext.y_bearing + ext.height;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgb(g, 0.0, 1.0, 0.96, 0.74);
    // The quick darkening between 0.45 and 0.55 gives the metallic band across the middle.
    cairo_pattern_add_color_stop_rgb(g, 0.45, 0.96, 0.77, 0.28);
    cairo_pattern_add_color_stop_rgb(g, 0.55, 0.85, 0.60, 0.14);
    cairo_pattern_add_color_stop_rgb(g, 1.0, 0.98, 0.83, 0.42);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context held its own reference to the pattern; this gives up the one from its creation.
    cairo_pattern_destroy(g);
    // A thin light edge along the top of the letters.
    cairo_save(cr);
    cairo_translate(cr, 0, -size * 0.012);
    // The path is fixed here in its raised place, and restoring the transform does not move it
    // back.
    Fonts::centredPath(cr, text, cx, baseline);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.35);
    cairo_set_line_width(cr, size * 0.012);
    cairo_stroke(cr);
}

void TitleArt::fan(cairo_t* cr, double cx, double cy, double scale) {
    // Five cards fanned about a point below them: the four aces' suits led by the king.
    struct Card {
        int suit, value;
    } cards[] = {{1, 12}, {0, 11}, {3, 1}, {2, 13}, {1, 10}};
    const double spread = 0.26;
    for (int i = 0; i < 5; ++i) {
        cairo_save(cr);
        // The pivot lies 150 * scale below (cx, cy), and each card is turned about it and then
        // moved back up. At scale 2 the outer cards turn by 0.52 radians, which puts their centres
        // about 149 points to the side and 40 lower than the middle one. Cards further right lie
        // on top.
        cairo_translate(cr, cx, cy + 150 * scale);
        cairo_rotate(cr, (i - 2) * spread);
        cairo_translate(cr, 0, -150 * scale);
        // Scaling comes after the pivot moves, which already contain scale; done earlier it would
        // count twice there.
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, -CardFaceArt::kWidth / 2, -CardFaceArt::kHeight / 2);
        Paint::softShadow(cr, 2, 4, CardFaceArt::kWidth - 4, CardFaceArt::kHeight - 4, 7, 6, 0.5);
        CardFaceArt::drawCard(cr, CardFaceArt::classic(), cards[i].suit, cards[i].value);
        cairo_restore(cr);
    }
}

void TitleArt::splash(Output& out) {
    const double w = 720, h = 1280;
    // The game widens the picture to the screen and centres it, so on a 3:4 screen only
    // y 160..1120 shows; fan, title and suits sit inside that band, a little above its
    // middle, and the rays and the glow fill whatever a taller screen adds.
    const double fanY = 452, titleY = 812;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    Paint::radialGradient(cr, w / 2, fanY + 26, h * 0.75, Rgba::hex(0x23875d), Rgba::hex(0x041d13));
    cairo_fill(cr);
    // Soft rays from behind the fan.
    cairo_save(cr);
    for (int i = 0; i < 24; ++i) {
        // A wedge every 15 degrees, each 3.75 degrees wide, so a quarter of the circle is lit.
        double a0 = i * 2 * M_PI / 24, a1 = a0 + M_PI / 48;
        // Starting at the centre makes cairo_arc add the line out to the rim, which closes each
        // wedge.
        cairo_move_to(cr, w / 2, fanY);
        cairo_arc(cr, w / 2, fanY, h, a0, a1);
        cairo_close_path(cr);
    }
    // The wedges form one path and are filled together, fading to nothing at 768 points, well
    // before their rim.
    Paint::radialGradient(cr, w / 2, fanY, h * 0.6, {1, 1, 0.85, 0.10}, {1, 1, 0.85, 0});
    cairo_fill(cr);
    cairo_restore(cr);
    // Two card backs lying behind the fan.
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        // With nearly the tilt and height of the fan's outer cards but 205 instead of about 149
        // points out, the backs show from behind them.
        cairo_translate(cr, w / 2 + side * 205, fanY + 38);
        cairo_rotate(cr, side * 0.5);
        cairo_scale(cr, 1.5, 1.5);
        cairo_translate(cr, -CardFaceArt::kWidth / 2, -CardFaceArt::kHeight / 2);
        Paint::softShadow(cr, 2, 4, CardFaceArt::kWidth - 4, CardFaceArt::kHeight - 4, 7, 6, 0.5);
        CardBackArt::draw(cr, side < 0 ? 1 : 2);
        cairo_restore(cr);
    }
    fan(cr, w / 2, fanY, 2.0);
    goldTitle(cr, "Solitaire", w / 2, titleY, 132);
    Fonts::use(cr, Fonts::Family::SansBold, 36);
    // The escapes are the UTF-8 bytes of a middle dot. The spaces after them matter: a hex digit
    // such as the D of DAILY right behind would be read as part of the escape.
    Fonts::centredPath(cr, "KLONDIKE  \xC2\xB7  SPIDER  \xC2\xB7  DAILY", w / 2, titleY + 78);
    cairo_set_source_rgba(cr, 1, 0.95, 0.8, 0.85);
    cairo_fill(cr);
    const Rgba ink[] = {Rgba::hex(0xffffff, 0.7), Rgba::hex(0xff6b6b, 0.8)};
    // The offsets are -90, -30, 30 and 90, centred on the picture. The comparison picks ink 1, the
    // red, for diamonds and hearts.
    for (int s = 0; s < 4; ++s)
        SuitShape::fill(cr, s, w / 2 + (s - 1.5) * 60, titleY + 172, 30, ink[s == 1 || s == 2]);
    out.png("unspecified.png", canvas);
}

void TitleArt::menuTitle(Output& out) {
    const double w = 760, h = 240;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    goldTitle(cr, "Solitaire", w / 2, 150, 140);
    // A row of the four suits on a dark ribbon below the word.
    Paint::roundedRect(cr, w / 2 - 150, 176, 300, 46, 23);
    Paint::verticalGradient(cr, 176, 222, Rgba::hex(0x0f2b24, 0.85), Rgba::hex(0x06140f, 0.85));
    cairo_fill_preserve(cr);
    Paint::set(cr, Rgba::hex(0xe6b84a));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const Rgba ink[] = {Rgba::hex(0xffffff), Rgba::hex(0xff5c5c)};
    for (int s = 0; s < 4; ++s)
        SuitShape::fill(cr, s, w / 2 + (s - 1.5) * 62, 199, 28, ink[s == 1 || s == 2]);
    out.png("menu/title.png", canvas);
}

void TitleArt::banner(Output& out, const char* name, const char* text, const Rgba& c, bool stars) {
    const double w = 600, h = 200;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    // The ribbon's folded tails, then its band.
    for (int side = -1; side <= 1; side += 2) {
        // side mirrors the tail: the left one runs from 18 to 110, the right one from 582 to 490.
        // The band covers x 70 to 530 and y 56 to 148, so it hides the inner ends, and the tails
        // hang 20 points below it.
        double x0 = side < 0 ? 18 : w - 18, x1 = side < 0 ? 110 : w - 110;
        cairo_move_to(cr, x0, 92);
        cairo_line_to(cr, x1, 92);
        cairo_line_to(cr, x1, 168);
        cairo_line_to(cr, x0, 168);
        // The notch is cut towards the middle, to x 46 on the left and 554 on the right.
        cairo_line_to(cr, x0 + side * -28, 130);
        cairo_close_path(cr);
        Paint::set(cr, c.darker(0.35));
        cairo_fill(cr);
    }
    Paint::softShadow(cr, 70, 62, w - 140, 92, 14, 8, 0.4);
    Paint::roundedRect(cr, 70, 56, w - 140, 92, 14);
    Paint::verticalGradient(cr, 56, 148, c.lighter(0.25), c.darker(0.15));
    cairo_fill_preserve(cr);
    Paint::set(cr, Rgba::hex(0xffe08a));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (stars) {
        for (int i = -1; i <= 1; ++i) {
            // The middle star's tip and outline stay a few points inside the top edge.
            double sz = i == 0 ? 27 : 20;
            Paint::star(cr, w / 2 + i * 58, i == 0 ? 33 : 40, sz, sz * 0.45, 5);
            Paint::set(cr, Rgba::hex(0xffd24a));
            cairo_fill_preserve(cr);
            Paint::set(cr, Rgba::hex(0x8a5a00));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    }
    // The size is fixed and not fitted to the text, so a longer word could run past the 460-point
    // band.
    Fonts::use(cr, Fonts::Family::SansBold, 58);
    cairo_save(cr);
    cairo_translate(cr, 0, 3);
    // Built 3 points lower as a shadow; the white copy below uses the real baseline and must come
    // second.
    Fonts::centredPath(cr, text, w / 2, 124);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    Fonts::centredPath(cr, text, w / 2, 124);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    out.png(name, canvas);
}

void TitleArt::write(Output& out) {
    splash(out);
    menuTitle(out);
    // Only the winning banner has stars; the colour given here also yields the band's gradient and
    // the darker tails.
    banner(out, "playonline/popup/youwin.png", "YOU WIN!", Rgba::hex(0x2f9e55), true);
    banner(out, "playonline/popup/youlose.png", "YOU LOSE", Rgba::hex(0xb83a3a), false);
    banner(out, "playonline/popup/youdraw.png", "DRAW", Rgba::hex(0x3a6db8), false);
}
