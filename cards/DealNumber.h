#pragma once

#include <array>
#include <optional>
#include <string>

// Deal numbers name random Klondike deals for good: the same number gives the same cards
// in every version of the game and on every machine. The procedure, fixed once and for
// all: xoshiro256** seeded through splitmix64 with the number; then, for i from 51 down
// to 1, the cards at places i and j swap, with j = next() modulo (i + 1), drawn again while
// next() falls in the top sliver that would favour small j. The deck starts in deck-index
// order (deal files' numbering), and the result is in dealing order: 28 cards to the
// columns, the other 24 to the stock, top card last. See solver::KlondikeDeal::shuffled.
class DealNumber {
  public:
    static constexpr long kFirst = 1;
    static constexpr long kLast = 2147483647;  // 2^31 - 1

    static bool isValid(long number) { return number >= kFirst && number <= kLast; }
    // The deck indices of the deal, in dealing order.
    static std::array<int, 52> cards(long number);
    // A number from the game's random generator, each equally likely.
    static long draw();
    // A number as a player types it: digits only, within the range; none otherwise.
    static std::optional<long> parse(const std::string& text);
};
