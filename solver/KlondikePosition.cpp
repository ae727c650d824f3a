/*
 * Lays out a deal as a full table, checks a table card by card, and plays one move on a copy of
 * it. after leaves its own object unchanged, so a line can be replayed by calling it on each
 * result in turn. Piles run from bottom to top, so back() is the card that can be taken. after
 * neither calls isValid nor checks the move against the rules; the caller must pass an allowed
 * one.
 */
#include "KlondikePosition.h"

#include "Card.h"

#include <algorithm>

namespace solver {

KlondikePosition KlondikePosition::fromDeal(const KlondikeDeal& deal) {
    KlondikePosition position;
    int next = 0;
    for (int column = 0; column < kColumnCount; ++column) {
        for (int n = 0; n <= column; ++n) {
            const int card = deal.card(next++);
            if (n == column) {
                position.faceUp[column].push_back(card);
            } else {
                position.faceDown[column].push_back(card);
            }
        }
    }
    while (next < kCardCount) position.stock.push_back(deal.card(next++));
    return position;
}

bool KlondikePosition::isValid(std::string* error) const {
    std::array<int, 52> seen{};
    // Tallies a pile into seen, which the last loop wants at exactly 1 for each card. The range
    // test comes first because the card is the index.
    auto count = [&](const std::vector<int>& pile) {
        for (int card : pile) {
            if (card < 0 || card >= kCardCount) return false;
            ++seen[card];
        }
        return true;
    };
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    for (int column = 0; column < kColumnCount; ++column) {
        if (!count(faceDown[column]) || !count(faceUp[column])) return fail("card out of range");
        if (faceDown[column].size() > 7)
            return fail("column " + std::to_string(column) + " has too many face-down cards");
        // after keeps this rule by turning up the next card when a column's last face-up card
        // leaves.
        if (faceUp[column].empty() && !faceDown[column].empty())
            return fail("column " + std::to_string(column) + " has a face-down top");
        // Face-up cards only ever come together as a run, so the game never holds more.
        for (size_t i = 1; i < faceUp[column].size(); ++i) {
            if (!cardFitsOn(faceUp[column][i], faceUp[column][i - 1]))
                return fail("column " + std::to_string(column) + " holds a broken run");
        }
    }
    if (!count(stock) || !count(waste) || !count(coveredWaste)) return fail("card out of range");
    if (stock.size() + waste.size() + coveredWaste.size() > 24) return fail("stock too large");
    for (int suit = 0; suit < kSuitCount; ++suit) {
        if (foundation[suit] < 0 || foundation[suit] > kKing) return fail("bad foundation");
        // A foundation stores only its height, so height 3 marks the suit's ace, 2 and 3 as seen.
        for (int value = 1; value <= foundation[suit]; ++value) ++seen[cardIndex(value, suit)];
    }
    for (int card = 0; card < kCardCount; ++card) {
        if (seen[card] != 1) {
            return fail("card " + std::to_string(card) + " appears " + std::to_string(seen[card]) +
                        " times");
        }
    }
    return true;
}

KlondikePosition KlondikePosition::after(const KlondikeMove& move, int drawCount) const {
    KlondikePosition next = *this;
    switch (move.kind) {
        case KlondikeMove::Kind::Draw:
            // In draw one the visible waste just grows. Otherwise the old visible cards go on top
            // of the covered ones, so coveredWaste followed by waste stays in drawing order.
            if (drawCount > 1) {
                next.coveredWaste.insert(next.coveredWaste.end(), next.waste.begin(),
                                         next.waste.end());
                next.waste.clear();
            }
            // A short stock gives what it has: with 2 cards left, a draw of three turns up 2.
            for (int k = 0; k < drawCount && !next.stock.empty(); ++k) {
                next.waste.push_back(next.stock.back());
                next.stock.pop_back();
            }
            return next;
        case KlondikeMove::Kind::Recycle:
            next.coveredWaste.insert(next.coveredWaste.end(), next.waste.begin(), next.waste.end());
            // Reversing puts the first card drawn back on top: cards drawn as 5, 9, 2 become the
            // stock 2, 9, 5, and 5 is drawn first again.
            next.stock.assign(next.coveredWaste.rbegin(), next.coveredWaste.rend());
            next.waste.clear();
            next.coveredWaste.clear();
            return next;
        case KlondikeMove::Kind::Move:
            break;
    }
    std::vector<int> cards;
    if (move.from < kColumnCount) {
        std::vector<int>& up = next.faceUp[move.from];
        // A count larger than the run takes the whole run, which keeps the iterator below inside
        // the pile.
        const size_t count = std::min(up.size(), static_cast<size_t>(move.count));
        cards.assign(up.end() - static_cast<std::ptrdiff_t>(count), up.end());
        up.resize(up.size() - count);
        std::vector<int>& down = next.faceDown[move.from];
        if (up.empty() && !down.empty()) {
            up.push_back(down.back());
            down.pop_back();
        }
    } else if (move.from < kWastePile) {
        const int suit = move.from - kFirstFoundationPile;
        if (next.foundation[suit] == 0) return next;
        // The card is named from the old height before it drops: height 5 gives the suit's 5 and
        // leaves 4.
        cards.push_back(cardIndex(next.foundation[suit]--, suit));
    } else if (move.from == kWastePile && !next.waste.empty()) {
        cards.push_back(next.waste.back());
        next.waste.pop_back();
    }
    if (move.to < kColumnCount) {
        next.faceUp[move.to].insert(next.faceUp[move.to].end(), cards.begin(), cards.end());
    } else if (move.to < kWastePile) {
        // Only the height changes and the card's suit is not compared, so move.to must be the pile
        // of that suit.
        next.foundation[move.to - kFirstFoundationPile] += static_cast<int>(cards.size());
    }
    return next;
}

}  // namespace solver
