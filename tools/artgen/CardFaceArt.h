#pragma once

#include <array>

#include "Paint.h"

class Output;

// The card-face sheets: 13 columns (ace to king) by 4 rows of 99 x 140 point cells, rows
// from the top hearts, diamonds, clubs, spades.
class CardFaceArt {
  public:
    static constexpr double kWidth = 99, kHeight = 140, kRadius = 6.5;
    static constexpr std::array<int, 4> kRowSuits{2, 1, 0, 3};

    struct Deck {
        std::array<Rgba, 4> ink;  // per suit number
    };
    static Deck classic();
    static Deck fourColour();

    static void write(Output& out);
    // Draws one face with its top-left corner at the current origin.
    static void drawCard(cairo_t* cr, const Deck& deck, int suit, int value);
    // The blank card body (paper, border) at the current origin.
    static void drawBlank(cairo_t* cr);

  private:
    static void drawIndex(cairo_t* cr, const Rgba& ink, int suit, int value);
    static void drawPips(cairo_t* cr, const Rgba& ink, int suit, int value);
    static void drawAce(cairo_t* cr, const Rgba& ink, int suit);
};
