#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "klondike/SolitaireKlondikeViewModel.h"
#include "solver/RuleCheckerTable.h"

// Tables written and read as text, so that a case shows its piles at a glance.
namespace replaytest {

// Piles 14 and 15 are never reached by any action; arrange() parks there the cards a case
// does not name.
constexpr int kParked = 14;
constexpr int kParkedInOrder = 15;
// The piles an action can change: 0 to 13.
constexpr int kTablePiles = 14;

// Cards as the scene tests write them: rank, then suit c d h s for suits 0 to 3; a leading
// '#' lays the card face down. Piles bottom card first.
using Layout = std::map<int, std::string>;

struct Code {
    int suit;
    int value;
    bool down;
};

inline Code parse(std::string code) {
    const bool down = code.front() == '#';
    if (down) code.erase(0, 1);
    const int value = static_cast<int>(std::string("A23456789TJQK").find(code[0])) + 1;
    const int suit = static_cast<int>(std::string("cdhs").find(code[1]));
    return {suit, value, down};
}

inline std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

inline std::string codeOf(int suit, int value, bool down) {
    return std::string(down ? "#" : "") + "A23456789TJQK"[value - 1] + "cdhs"[suit];
}

// Lays the table out as given. The cards not named wait on piles no action reaches.
inline void arrange(SolitaireKlondikeViewModel& model, const Layout& layout) {
    std::vector<Trump*> all(model.getAllCards().begin(), model.getAllCards().end());
    for (Trump* card : all) model.moveCardModel(card, kParked);
    for (const auto& [pile, text] : layout) {
        for (const std::string& word : words(text)) {
            const Code code = parse(word);
            for (Trump* card : all) {
                const TrumpData* data = card->getData();
                if (data->getSuit() != code.suit || data->getValue() != code.value) continue;
                model.moveCardModel(card, pile);
                card->getData()->setReverse(code.down);
                card->refresh();
            }
        }
    }
    // Taking cards out of the middle of a pile leaves the places above stale; laid again,
    // every place is right.
    auto& parked = model.getFieldRow(kParked);
    while (!parked.empty()) model.moveCardModel(parked.front(), kParkedInOrder);
}

inline RuleCheckerTable::Piles checkerPiles(const Layout& layout) {
    RuleCheckerTable::Piles piles;
    for (const auto& [pile, text] : layout) {
        for (const std::string& word : words(text)) {
            const Code code = parse(word);
            piles[static_cast<size_t>(pile)].push_back({code.suit, code.value, code.down});
        }
    }
    return piles;
}

// The non-empty piles 0 to 13, each as its codes.
inline Layout state(SolitaireKlondikeViewModel& model) {
    Layout out;
    for (int pile = 0; pile < kTablePiles; ++pile) {
        std::string text;
        for (Trump* card : model.getFieldRow(pile)) {
            const TrumpData* d = card->getData();
            text += (text.empty() ? "" : " ") + codeOf(d->getSuit(), d->getValue(), d->isReverse());
        }
        if (!text.empty()) out[pile] = text;
    }
    return out;
}

inline Layout state(const RuleCheckerTable& checker) {
    Layout out;
    for (int pile = 0; pile < kTablePiles; ++pile) {
        std::string text;
        for (const RuleCheckerTable::Card& c : checker.pile(pile)) {
            text += (text.empty() ? "" : " ") + codeOf(c.suit, c.value, c.faceDown);
        }
        if (!text.empty()) out[pile] = text;
    }
    return out;
}

}  // namespace replaytest
