#pragma once

#include <cstdint>
#include <random>

#include "cards/TrumpData.h"
#include "engine/core/RefVector.h"

// Makes the 104 cards of a Spider deal, all face down, in the order the Spider table lays
// them out: the first 54 to the columns, the other 50 to the five stock packets. The deck is
// eight runs of ace to king in one, two or four suits. Deals are never read from files.
//
// A game of its own is the deck in a uniformly random order from the run's generator. A
// head-to-head match is one suit mixed the way both players' games have always mixed it:
// each card is drawn from the last few of those left, from the 48-bit generator of lrand48
// seeded with the match number, so that both players get the same cards.
class TrumpModelSpider {
  public:
    static constexpr int kDeckSize = 104;
    static constexpr int kRunLength = 13;
    static constexpr int kRuns = 8;
    // How far back from the end of what is left a match deal draws a card.
    static constexpr int kWindow = 8;

    engine::RefVector<TrumpData> dealFull();

    // A position drawn from the kWindow positions just before m (from 0 to m - 1 when m is
    // smaller than the window), from the match generator. 0 for m below 1, where there is
    // nothing to draw from.
    int getRandom(int m);

    // Ace to king eight times over, face down; the suit of each run follows the suit count.
    static engine::RefVector<TrumpData> orderedDeck(int numberOfSuits);
    static int runSuit(int run, int numberOfSuits);
    // The same records in a uniformly random order, from the run's generator.
    static engine::RefVector<TrumpData> shuffled(engine::RefVector<TrumpData> deck);

  private:
    // The generator behind lrand48, as a value of its own: the match deal must come out the
    // same on every device, whatever else the process draws.
    using MatchGenerator =
        std::linear_congruential_engine<std::uint64_t, 0x5DEECE66DULL, 0xBULL, 1ULL << 48>;

    engine::RefVector<TrumpData> matchDeal(engine::RefVector<TrumpData> deck, int matchNumber);
    // The next lrand48 number: 0 to 2^31 - 1.
    long nextMatchNumber();

    MatchGenerator matchGenerator;
};
