/*
 * Turns a solver position into the fourteen piles a RuleCheckerTable can start from. Each card
 * list is copied in its own order, so its last card becomes the top of the pile; the foundations,
 * which the position keeps as counts, are written out card by card.
 */
#pragma once

#include "KlondikePosition.h"
#include "RuleCheckerTable.h"

// The rule checker's piles for a hand-made position, so a line found from that position
// can be replayed from it too.
inline RuleCheckerTable::Piles pilesOf(const solver::KlondikePosition& position) {
    RuleCheckerTable::Piles piles;
    auto faceUp = [](int index) {
        RuleCheckerTable::Card card = RuleCheckerTable::cardOfIndex(index);
        card.faceDown = false;
        return card;
    };
    for (int column = 0; column < 7; ++column) {
        for (int index : position.faceDown[column])
            piles[column].push_back(RuleCheckerTable::cardOfIndex(index));
        for (int index : position.faceUp[column]) piles[column].push_back(faceUp(index));
    }
    for (int suit = 0; suit < 4; ++suit) {
        // A count of 3 for suit 1 puts ace, two and three into pile 8.
        for (int value = 1; value <= position.foundation[suit]; ++value) {
            piles[7 + suit].push_back({suit, value, false});
        }
    }
    for (int index : position.waste) piles[11].push_back(faceUp(index));
    for (int index : position.stock) piles[12].push_back(RuleCheckerTable::cardOfIndex(index));
    for (int index : position.coveredWaste) piles[13].push_back(faceUp(index));
    return piles;
}
