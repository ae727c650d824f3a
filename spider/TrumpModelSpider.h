#pragma once

#include "cards/TrumpData.h"
#include "engine/core/RefVector.h"

// Makes the 104 cards of a Spider deal, all face down, in the order the Spider table lays
// them out: the first 54 to the columns, the other 50 to the five stock packets.
//
// The deck is eight runs of ace to king in one, two or four suits, and it is mixed only
// locally: each card is drawn from the last few of those left, so a deal starts with high
// cards of the last run and ends with low cards of the first. That mix is how Spider plays
// here, and the king of the last run always ends the deal. Deals are never read from files.
class TrumpModelSpider {
  public:
    static constexpr int kDeckSize = 104;
    static constexpr int kRunLength = 13;
    static constexpr int kRuns = 8;
    // How far back from the end of what is left a card may be drawn.
    static constexpr int kWindow = 8;

    // A new deal. The head-to-head mode plays one suit, seeded with the match number, so
    // both players get the same cards; every other game is seeded afresh.
    engine::RefVector<TrumpData> dealFull();

    // A position drawn from the kWindow positions just before m (from 0 to m - 1 when m is
    // smaller than the window). 0 for m below 1, where there is nothing to draw from.
    int getRandom(int m);

    // Ace to king eight times over, face down; the suit of each run follows the suit count.
    static engine::RefVector<TrumpData> orderedDeck(int numberOfSuits);
    static int runSuit(int run, int numberOfSuits);
};
