/*
 * Draws the 52 faces of a deck on one sheet and writes two such sheets that differ only in their
 * inks. write moves the origin to each cell and calls drawCard, which lays the blank card, then
 * the ace, pips or court picture, and the corner indices last. Every painter takes the current
 * origin as the card's top-left corner and works in card points. Suit numbers index Deck::ink, and
 * values run from 1 for the ace to 13 for the king.
 */
#include "CardFaceArt.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "CourtArt.h"
#include "Fonts.h"
#include "Output.h"
#include "SuitShape.h"

namespace {

// The empty first entry lets the value serve as the index; it must lie within 0 to 13, as nothing
// checks it.
const char* rankText(int value) {
    static const char* names[] = {"",  "A", "2", "3",  "4", "5", "6",
                                  "7", "8", "9", "10", "J", "Q", "K"};
    return names[value];
}

// Centres of the pips of the number cards, in card points. Columns at left, centre and right;
// rows between the two corner indices.
std::vector<std::pair<double, double>> pipPlaces(int value) {
    // The columns lie 21.5 either side of the middle of the card, and the rows mirror each other
    // around y = 70.
    const double L = 28, C = 49.5, R = 71;
    const double top = 33, bottom = 107, mid = 70;
    // Thirds of the column for nine and ten, about 57.7 and 82.3, which give four rows a side
    // instead of three.
    const double q1 = top + (bottom - top) / 3, q2 = top + 2 * (bottom - top) / 3;
    switch (value) {
        case 2:
            return {{C, top}, {C, bottom}};
        case 3:
            return {{C, top}, {C, mid}, {C, bottom}};
        case 4:
            return {{L, top}, {R, top}, {L, bottom}, {R, bottom}};
        case 5:
            return {{L, top}, {R, top}, {C, mid}, {L, bottom}, {R, bottom}};
        case 6:
            return {{L, top}, {R, top}, {L, mid}, {R, mid}, {L, bottom}, {R, bottom}};
        case 7:
            return {{L, top}, {R, top},    {C, (top + mid) / 2}, {L, mid},
                    {R, mid}, {L, bottom}, {R, bottom}};
        case 8:
            return {{L, top},    {R, top},   {C, (top + mid) / 2},
                    {L, mid},    {R, mid},   {C, (mid + bottom) / 2},
                    {L, bottom}, {R, bottom}};
        case 9:
            return {{L, top}, {R, top}, {L, q1},     {R, q1},    {C, mid},
                    {L, q2},  {R, q2},  {L, bottom}, {R, bottom}};
        // Only the ten gets here, since drawCard sends the ace and the courts elsewhere. Its two
        // centre pips sit midway between the outer rows, at about 45.3 and 94.7.
        default:
            return {{L, top}, {R, top}, {C, (top + q1) / 2},    {L, q1},     {R, q1},
                    {L, q2},  {R, q2},  {C, (q2 + bottom) / 2}, {L, bottom}, {R, bottom}};
    }
}

}  // namespace

CardFaceArt::Deck CardFaceArt::classic() {
    Rgba red = Rgba::hex(0xc8102e), black = Rgba::hex(0x161616);
    // In order of suit number: clubs, diamonds, hearts, spades.
    return {{black, red, red, black}};
}

CardFaceArt::Deck CardFaceArt::fourColour() {
    return {{Rgba::hex(0x107a3a), Rgba::hex(0x1556c0), Rgba::hex(0xc8102e), Rgba::hex(0x161616)}};
}

void CardFaceArt::drawBlank(cairo_t* cr) {
    const double inset = 0.5;
    Paint::roundedRect(cr, inset, inset, kWidth - 2 * inset, kHeight - 2 * inset, kRadius);
    Paint::verticalGradient(cr, 0, kHeight, Rgba::hex(0xffffff), Rgba::hex(0xf3f0e8));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.9);
    Paint::set(cr, Rgba::hex(0x6d6d6d));
    cairo_stroke(cr);
}

void CardFaceArt::drawIndex(cairo_t* cr, const Rgba& ink, int suit, int value) {
    // Everything of the index fits in the top 18 points, which stay visible under an
    // overlapping card; the bottom index is the same turned half round.
    for (int half = 0; half < 2; ++half) {
        cairo_save(cr);
        // The second pass maps a point (x, y) to (99 - x, 140 - y), so the suit sign at (86.5, 11)
        // appears again at (12.5, 129).
        if (half == 1) {
            cairo_translate(cr, kWidth, kHeight);
            cairo_rotate(cr, M_PI);
        }
        std::string rank = rankText(value);
        Fonts::use(cr, Fonts::Family::SansBold, rank.size() > 1 ? 19.5 : 21);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, rank.c_str(), &ext);
        if (rank.size() > 1) {
            // "10" set tight so it keeps the width of one letter and a half
            Fonts::use(cr, Fonts::Family::SansBold, 19.5);
            cairo_move_to(cr, 4.0, 19.2);
            cairo_text_path(cr, "1");
            cairo_move_to(cr, 14.2, 19.2);
            cairo_text_path(cr, "0");
        } else {
            // Taking off the bearing puts the visible left edge of each letter at 5.2, whatever
            // blank space its glyph begins with.
            cairo_move_to(cr, 5.2 - ext.x_bearing, 19.5);
            cairo_text_path(cr, rank.c_str());
        }
        Paint::set(cr, ink);
        cairo_fill(cr);
        SuitShape::fill(cr, suit, kWidth - 12.5, 11.0, 14.5, ink);
        cairo_restore(cr);
    }
}

void CardFaceArt::drawPips(cairo_t* cr, const Rgba& ink, int suit, int value) {
    const double size = value <= 3 ? 22 : 19;
    // The last argument is true for pips below the middle. The limit of 70.5 keeps those centred
    // on y = 70 with the upper half.
    for (auto [x, y] : pipPlaces(value)) SuitShape::fill(cr, suit, x, y, size, ink, y > 70.5);
}

void CardFaceArt::drawAce(cairo_t* cr, const Rgba& ink, int suit) {
    const double cx = kWidth / 2, cy = kHeight / 2;
    if (suit == 3) {
        // The ace of spades carries the deck's ornament: a fine ring and a double outline.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, 33, 0, 2 * M_PI);
        Paint::set(cr, ink.withAlpha(0.35));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, 30.5, 0, 2 * M_PI);
        // The colour of the first ring is still the source, so only the width changes.
        cairo_set_line_width(cr, 0.4);
        cairo_stroke(cr);
        SuitShape::fill(cr, suit, cx, cy, 54, ink);
        return;
    }
    SuitShape::path(cr, suit, cx, cy, 50);
    // The inner circle sits up and to the left of the centre, which places the highlight there;
    // the plain ink is reached at radius 34.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 8, cy - 10, 2, cx, cy, 34);
    Rgba hi = ink.lighter(0.22);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, ink.r, ink.g, ink.b, 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void CardFaceArt::drawCard(cairo_t* cr, const Deck& deck, int suit, int value) {
    const Rgba& ink = deck.ink[static_cast<size_t>(suit)];
    drawBlank(cr);
    if (value == 1)
        drawAce(cr, ink, suit);
    else if (value <= 10)
        drawPips(cr, ink, suit, value);
    else
        CourtArt::draw(cr, deck.ink, suit, value);
    // Comes last so that nothing drawn for the face can cover the index.
    drawIndex(cr, ink, suit, value);
}

void CardFaceArt::write(Output& out) {
    const std::pair<const char*, Deck> skins[] = {{"cards/skin1.png", classic()},
                                                  {"cards/skin2.png", fourColour()}};
    for (const auto& [name, deck] : skins) {
        Canvas canvas(13 * kWidth, 4 * kHeight);
        cairo_t* cr = canvas.cr();
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 13; ++col) {
                // Saving and restoring for each cell keeps the offsets from adding up.
                cairo_save(cr);
                cairo_translate(cr, col * kWidth, row * kHeight);
                // The king of spades, row 3 and column 12, is drawn at (1188, 420) as suit 3 with
                // value 13.
                drawCard(cr, deck, kRowSuits[static_cast<size_t>(row)], col + 1);
                cairo_restore(cr);
            }
        }
        out.png(name, canvas, 1300);
    }
}
