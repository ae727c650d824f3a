#pragma once

#include <array>
#include <string>
#include <vector>

#include "KlondikeDeal.h"
#include "KlondikeMove.h"

namespace solver {

// A fully known table, pile by pile, every list from its bottom card to its top card.
// Deals start here; tests build hand-made positions with it.
struct KlondikePosition {
    std::array<std::vector<int>, 7> faceDown;
    std::array<std::vector<int>, 7> faceUp;
    std::array<int, 4> foundation{};  // cards on the foundation of each suit (by suit)
    std::vector<int> stock;           // pile 12
    std::vector<int> waste;           // pile 11, the visible waste
    std::vector<int> coveredWaste;    // pile 13

    // The table right after the deal: each column's top card turned up.
    static KlondikePosition fromDeal(const KlondikeDeal& deal);

    // Every card exactly once, face-up cards of a column forming one run, and the piles
    // within what the solver holds (at most 7 face-down cards in a column, at most 24
    // cards in stock and waste together).
    bool isValid(std::string* error = nullptr) const;

    // The table after `move` as the game makes it (the move is taken to be allowed): a
    // draw of three first covers the visible waste, a turn-over puts the waste back as the
    // stock, and a column's new top card turns up.
    KlondikePosition after(const KlondikeMove& move, int drawCount) const;

    bool operator==(const KlondikePosition& other) const = default;
};

}  // namespace solver
