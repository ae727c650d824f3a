#pragma once

#include <array>
#include <utility>
#include <vector>

#include "ReplayTable.h"

// The game's piles and rules written out once more, apart from the solver, so that a line
// the solver found is checked by code that shares nothing with it: piles 0..6 columns,
// 7 + suit foundations, 11 visible waste, 12 stock, 13 covered waste.
class RuleCheckerTable : public ReplayTable {
  public:
    struct Card {
        int suit;
        int value;
        bool faceDown;
    };
    using Piles = std::array<std::vector<Card>, 14>;

    // `deal` holds the 52 deck indices in dealing order.
    RuleCheckerTable(const std::vector<int>& deal, int drawCount);
    // Any table, pile by pile, each from its bottom card.
    RuleCheckerTable(Piles piles, int drawCount)
        : piles_(std::move(piles)), drawCount_(drawCount) {}

    static Card cardOfIndex(int index);

    bool draw() override;
    bool recycle() override;
    bool move(int from, int to, int count) override;
    int foundationCards() const override;

    const std::vector<Card>& pile(int number) const { return piles_[number]; }

  private:
    bool fitsColumn(int column, const Card& moving) const;
    bool fitsFoundation(int foundation, const Card& moving) const;
    void hideVisibleWaste();

    Piles piles_;
    int drawCount_;
};
