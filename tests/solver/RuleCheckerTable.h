#pragma once

#include <array>
#include <vector>

#include "ReplayTable.h"

// The game's piles and rules written out once more, apart from the solver, so that a line
// the solver found is checked by code that shares nothing with it: piles 0..6 columns,
// 7 + suit foundations, 11 visible waste, 12 stock, 13 covered waste.
class RuleCheckerTable : public ReplayTable {
public:
    // `deal` holds the 52 deck indices in dealing order.
    RuleCheckerTable(const std::vector<int>& deal, int drawCount);

    bool draw() override;
    bool recycle() override;
    bool move(int from, int to, int count) override;
    int foundationCards() const override;

    struct Card {
        int suit;
        int value;
        bool faceDown;
    };
    const std::vector<Card>& pile(int number) const { return piles_[number]; }

private:
    static Card cardOfIndex(int index);
    bool fitsColumn(int column, const Card& moving) const;
    bool fitsFoundation(int foundation, const Card& moving) const;
    void hideVisibleWaste();

    std::array<std::vector<Card>, 14> piles_;
    int drawCount_;
};
