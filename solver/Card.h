#pragma once

#include <cstdint>

// Cards are named by their deck index, the number the deal files use: value v and suit s
// give 4 * (v - 1) + p, with p = 0, 1, 2, 3 for suits 1, 0, 2, 3. So the low two bits
// pick the suit and the colour falls out of the lowest one: even p is red (suits 1 and 2),
// odd p is black (suits 0 and 3).
namespace solver {

constexpr int kCardCount = 52;
constexpr int kColumnCount = 7;
constexpr int kSuitCount = 4;
constexpr int kKing = 13;

// Pile numbers of the game's table.
constexpr int kFirstFoundationPile = 7;
constexpr int kWastePile = 11;
constexpr int kStockPile = 12;
constexpr int kCoveredWastePile = 13;

constexpr int cardValue(int card) {
    return card / 4 + 1;
}

constexpr int cardSuit(int card) {
    constexpr int kSuitOfPlace[4] = {1, 0, 2, 3};
    return kSuitOfPlace[card & 3];
}

constexpr int cardIndex(int value, int suit) {
    constexpr int kPlaceOfSuit[4] = {1, 0, 2, 3};
    return 4 * (value - 1) + kPlaceOfSuit[suit];
}

constexpr bool cardIsRed(int card) {
    return (card & 1) == 0;
}

// The other card of the same value and colour: the other one that fits where this one does.
constexpr int cardTwin(int card) {
    return card ^ 2;
}

// The tableau rule: `moving` goes onto `lower` when it is of the other colour and one lower.
constexpr bool cardFitsOn(int moving, int lower) {
    return cardIsRed(moving) != cardIsRed(lower) && cardValue(moving) + 1 == cardValue(lower);
}

// Suits that share a colour: 0 with 3, 1 with 2.
constexpr int twinSuit(int suit) {
    return 3 - suit;
}

}  // namespace solver
