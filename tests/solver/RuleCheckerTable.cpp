/*
 * Keeps a Klondike table in fourteen piles, the last card of each being its top. Draw, recycle and
 * move make all their checks before they touch a pile, so a refused action leaves the table as it
 * was. Cards go from the stock to the visible waste, with larger draw counts on to the covered
 * waste, and recycle brings both wastes back.
 */
#include "RuleCheckerTable.h"

RuleCheckerTable::Card RuleCheckerTable::cardOfIndex(int index) {
    // Deck order: for each value from ace to king, the suits 1, 0, 2, 3.
    static const int kSuits[4] = {1, 0, 2, 3};
    // Index 51 gives suit 3 (51 % 4 = 3) and value 13 (51 / 4 + 1). Cards start face down; the
    // caller turns them up.
    return Card{kSuits[index % 4], index / 4 + 1, true};
}

RuleCheckerTable::RuleCheckerTable(const std::vector<int>& deal, int drawCount)
    : drawCount_(drawCount) {
    size_t next = 0;
    for (int column = 0; column < 7; ++column) {
        // The columns take 1 + 2 + ... + 7 = 28 cards, which leaves 24 of 52 for the stock; at()
        // throws if the deal is too short for them.
        for (int n = 0; n <= column; ++n) piles_[column].push_back(cardOfIndex(deal.at(next++)));
        piles_[column].back().faceDown = false;
    }
    while (next < deal.size()) piles_[12].push_back(cardOfIndex(deal[next++]));
}

bool RuleCheckerTable::fitsColumn(int column, const Card& moving) const {
    const auto& target = piles_[column];
    if (target.empty()) return moving.value == 13;
    const Card& lower = target.back();
    const bool lowerBlack = lower.suit == 0 || lower.suit == 3;
    const bool movingBlack = moving.suit == 0 || moving.suit == 3;
    return !lower.faceDown && lowerBlack != movingBlack && moving.value + 1 == lower.value;
}

bool RuleCheckerTable::fitsFoundation(int foundation, const Card& moving) const {
    if (foundation != 7 + moving.suit) return false;
    const auto& target = piles_[foundation];
    if (target.empty()) return moving.value == 1;
    return target.back().suit == moving.suit && target.back().value + 1 == moving.value;
}

void RuleCheckerTable::hideVisibleWaste() {
    for (const Card& card : piles_[11]) piles_[13].push_back(card);
    piles_[11].clear();
}

bool RuleCheckerTable::draw() {
    if (piles_[12].empty()) return false;
    // With draw one the whole waste stays in pile 11, so each card is playable again once those
    // above it are gone.
    if (drawCount_ > 1) hideVisibleWaste();
    for (int k = 0; k < drawCount_ && !piles_[12].empty(); ++k) {
        Card card = piles_[12].back();
        piles_[12].pop_back();
        card.faceDown = false;
        piles_[11].push_back(card);
    }
    return true;
}

bool RuleCheckerTable::recycle() {
    if (!piles_[12].empty()) return false;
    // The visible cards must join the covered ones first, or they would miss the turn-over.
    // Popping from the top then reverses the order, and the card drawn first is on top again.
    hideVisibleWaste();
    while (!piles_[13].empty()) {
        Card card = piles_[13].back();
        piles_[13].pop_back();
        card.faceDown = true;
        piles_[12].push_back(card);
    }
    return true;
}

bool RuleCheckerTable::move(int from, int to, int count) {
    if (from < 0 || from > 11 || to < 0 || to > 10 || from == to || count < 1) return false;
    auto& source = piles_[from];
    if (static_cast<int>(source.size()) < count) return false;
    // Only a tableau column gives more than its top card.
    if (from > 6 && count != 1) return false;
    const size_t first = source.size() - static_cast<size_t>(count);
    for (size_t i = first; i < source.size(); ++i) {
        if (source[i].faceDown) return false;
    }
    const Card& head = source[first];
    if (to <= 6) {
        if (!fitsColumn(to, head)) return false;
    } else {
        // Foundation cards only go back to the tableau.
        if (from >= 7 && from <= 10) return false;
        if (count != 1 || !fitsFoundation(to, head)) return false;
    }
    // Copy before cutting the source; the piles differ, so growing the target leaves the source's
    // iterators valid.
    piles_[to].insert(piles_[to].end(), source.begin() + static_cast<long>(first), source.end());
    source.resize(first);
    if (from <= 6 && !source.empty()) source.back().faceDown = false;
    return true;
}

int RuleCheckerTable::foundationCards() const {
    int cards = 0;
    for (int foundation = 7; foundation <= 10; ++foundation) {
        cards += static_cast<int>(piles_[foundation].size());
    }
    return cards;
}
