/*
 * Decides whether the rules could have produced a kept game's table, by laying its cards out again
 * as plain records. The deck and the deal number are checked first, then one TrumpData is made for
 * each kept card and those same records are arranged once for the present places and once for each
 * undo step. isLegalTable turns each arrangement into ordered piles and hands them to the Klondike
 * or Spider rules. The order matters, since later checks index cards and piles that earlier ones
 * have vouched for. The first failure writes `why` and ends the check.
 */
#include "klondike/SavedGameCheck.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "cards/DealNumber.h"
#include "cards/TrumpData.h"
#include "cards/TrumpModel.h"
#include "engine/core/RefPtr.h"
#include "klondike/SolitaireKlondikeViewModel.h"
#include "spider/SolitaireSpiderViewModel.h"
#include "spider/TrumpModelSpider.h"

namespace {

using Kind = SavedGame::Kind;
using Place = SavedGame::Place;
using Klondike = SolitaireKlondikeViewModel;
using Spider = SolitaireSpiderViewModel;
// The cards of one pile, bottom first, as records the rules can read.
using Pile = std::vector<TrumpData*>;

constexpr int kRunLength = 13;
constexpr int kKlondikeDeck = 52;

// Returns false so that a check can give its reason and leave in one statement; a check that
// passes leaves `why` untouched.
bool fail(std::string& why, const std::string& text) {
    why = text;
    return false;
}

// Compares the two decks as counts per suit and value, so a missing card, a doubled one and a
// foreign one all make the maps differ. Two aces of suit 0 give a count of 2 where Klondike wants
// 1. For Klondike a pass also means exactly 52 cards, which isDealOfItsNumber relies on.
bool isWholeDeck(const SavedGame& game, std::string& why) {
    std::map<std::pair<int, int>, int> want;
    if (game.kind == Kind::Klondike) {
        for (int suit = 0; suit < 4; ++suit)
            for (int value = 1; value <= kRunLength; ++value) want[{suit, value}] = 1;
    } else {
        // A Spider deck holds the same suit and value more than once, so its wanted counts are
        // added up instead of set to one.
        for (TrumpData* card : TrumpModelSpider::orderedDeck(game.suits))
            ++want[{card->getSuit(), card->getValue()}];
    }
    std::map<std::pair<int, int>, int> have;
    for (const SavedGame::Card& card : game.cards) ++have[{card.suit, card.value}];
    if (have != want) return fail(why, "the cards are not one deck of this game");
    return true;
}

// The cards are kept in the order of the deal: a numbered deal's are that number's, or the
// table would show one deal's number over another's cards (and Replay would deal them).
bool isDealOfItsNumber(const SavedGame& game, std::string& why) {
    if (game.dealNumber <= 0) return true;
    const std::array<int, kKlondikeDeck> dealt = DealNumber::cards(game.dealNumber);
    // Indexing game.cards by the deal's 52 places is sound because isPlayable runs isWholeDeck
    // first.
    for (std::size_t i = 0; i < dealt.size(); ++i) {
        if (TrumpModel::deckIndex(game.cards[i].suit, game.cards[i].value) != dealt[i])
            return fail(why, "the cards are not the deal of its number");
    }
    return true;
}

// Face-down cards lie only under the face-up ones.
bool downUnderUp(const Pile& pile) {
    // Comparing neighbours is enough: a face-down card anywhere above a face-up one means that
    // some neighbouring pair goes from up to down. Down, up, down fails at i = 2. Piles of no card
    // or one card pass.
    for (std::size_t i = 1; i < pile.size(); ++i)
        if (pile[i]->isReverse() && !pile[i - 1]->isReverse()) return false;
    return true;
}

bool allFacing(const Pile& pile, bool down) {
    return std::all_of(pile.begin(), pile.end(),
                       [down](const TrumpData* card) { return card->isReverse() == down; });
}

// Ace at the bottom, each card the next of the same suit.
bool isAscendingSuit(const Pile& pile, int suit) {
    // The place fixes the value: place 0 must hold a 1, place 2 a 3. An empty pile passes.
    for (std::size_t i = 0; i < pile.size(); ++i) {
        if (pile[i]->getSuit() != suit || pile[i]->getValue() != static_cast<int>(i) + 1)
            return false;
    }
    return true;
}

bool columnTopsUp(const std::vector<Pile>& piles, int columns) {
    for (int c = 0; c < columns; ++c)
        if (!piles[c].empty() && piles[c].back()->isReverse()) return false;
    return true;
}

// The rules up to the test of `now` hold for undo steps too; the last two, a face-up card on top
// of each column and a game not yet won, are asked of the present table alone.
bool klondikeTable(const std::vector<Pile>& piles, bool now, std::string& why) {
    for (int column = 0; column < Klondike::kColumnCount; ++column) {
        const Pile& pile = piles[column];
        if (!downUnderUp(pile)) return fail(why, "a face-down card on a face-up one");
        // Sequence is asked only above a face-up card. What lies on a face-down card is left free,
        // since the deal put cards there in no order.
        for (std::size_t i = 1; i < pile.size(); ++i) {
            if (!pile[i - 1]->isReverse() && !Klondike::isKlondikeSequence(pile[i - 1], pile[i]))
                return fail(why, "a column out of sequence");
        }
    }
    // Foundation f belongs to suit f, so a run of another suit fails here even when its values are
    // in order.
    for (int f = 0; f < Klondike::kFoundationCount; ++f) {
        const Pile& pile = piles[Klondike::kFirstFoundation + f];
        if (!allFacing(pile, false) || !isAscendingSuit(pile, f))
            return fail(why, "a foundation out of order");
    }
    if (!allFacing(piles[Klondike::kStock], true) || !allFacing(piles[Klondike::kWaste], false) ||
        !allFacing(piles[Klondike::kCoveredWaste], false)) {
        return fail(why, "a stock or waste card facing the wrong way");
    }
    for (int pile = Klondike::kCoveredWaste + 1; pile < Klondike::kPileCount; ++pile)
        if (!piles[pile].empty()) return fail(why, "cards on a pile the table does not have");
    if (!now) return true;
    if (!columnTopsUp(piles, Klondike::kColumnCount)) return fail(why, "a column ends face down");
    int home = 0;
    for (int f = 0; f < Klondike::kFoundationCount; ++f)
        home += static_cast<int>(piles[Klondike::kFirstFoundation + f].size());
    if (home == kKlondikeDeck) return fail(why, "the game is won");
    return true;
}

// Columns are checked for facing but not for sequence, because in Spider a packet dealt from the
// stock may put any card on any other.
bool spiderTable(const std::vector<Pile>& piles, bool now, std::string& why) {
    for (int column = 0; column < Spider::kColumnCount; ++column)
        if (!downUnderUp(piles[column])) return fail(why, "a face-down card on a face-up one");
    // Once an empty run pile has been seen, a later one with cards is a gap and fails. The packets
    // below are read the same way.
    bool emptySeen = false;
    for (int pile = Spider::kFirstRunPile; pile <= Spider::kLastRunPile; ++pile) {
        const Pile& run = piles[pile];
        if (run.empty()) {
            emptySeen = true;
            continue;
        }
        // Finished runs fill the run piles lowest first.
        if (emptySeen || run.size() != kRunLength || !allFacing(run, false) ||
            !isAscendingSuit(run, run.front()->getSuit())) {
            return fail(why, "a finished run that is not one");
        }
    }
    emptySeen = false;
    for (int packet = Spider::kFirstStock; packet <= Spider::kLastStock; ++packet) {
        const Pile& cards = piles[packet];
        if (cards.empty()) {
            emptySeen = true;
            continue;
        }
        // Packets are dealt highest first, whole.
        if (emptySeen || cards.size() != Spider::kPacketSize || !allFacing(cards, true))
            return fail(why, "a stock packet that is not one");
    }
    if (!now) return true;
    if (!columnTopsUp(piles, Spider::kColumnCount)) return fail(why, "a column ends face down");
    // Runs fill their piles from the lowest, and the loop above has shown there is no gap, so a
    // run in the last pile means that every run is finished.
    if (!piles[Spider::kLastRunPile].empty()) return fail(why, "the game is won");
    return true;
}

// One table: every card at `at[i]`.
bool isLegalTable(const SavedGame& game, const std::vector<engine::RefPtr<TrumpData>>& cards,
                  const std::vector<Place>& at, bool now, std::string& why) {
    const int pileCount = game.kind == Kind::Klondike ? Klondike::kPileCount : Spider::kPileCount;
    std::vector<std::vector<std::pair<int, TrumpData*>>> byPlace(pileCount);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (at[i].pile < 0 || at[i].pile >= pileCount) return fail(why, "a card off the table");
        // The records are shared by all the arrangements, so the facing has to be set from this
        // arrangement before the rules read it.
        cards[i]->setReverse(at[i].down);
        byPlace[at[i].pile].push_back({at[i].place, cards[i].get()});
    }
    std::vector<Pile> piles(pileCount);
    for (int p = 0; p < pileCount; ++p) {
        std::sort(byPlace[p].begin(), byPlace[p].end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // After sorting, the card at index k must say place k. Places 0, 1, 3 fail at k = 2 as a
        // gap, and 0, 1, 1 fail there as a double.
        for (std::size_t k = 0; k < byPlace[p].size(); ++k) {
            if (byPlace[p][k].first != static_cast<int>(k))
                return fail(why, "a pile with a gap or two cards in one place");
            piles[p].push_back(byPlace[p][k].second);
        }
    }
    return game.kind == Kind::Klondike ? klondikeTable(piles, now, why)
                                       : spiderTable(piles, now, why);
}

}  // namespace

bool SavedGameCheck::isPlayable(const SavedGame& game, std::string& why) {
    if (!isWholeDeck(game, why) || !isDealOfItsNumber(game, why)) return false;
    std::vector<engine::RefPtr<TrumpData>> cards;
    std::vector<Place> at;
    for (const SavedGame::Card& card : game.cards) {
        cards.push_back(TrumpData::create(card.suit, card.value, true));
        at.push_back(card.now);
    }
    if (!isLegalTable(game, cards, at, true, why)) return false;
    // The first card's step count stands for all the cards, since a saved game keeps equally many
    // steps on each; the loop indexes every history by it.
    const std::size_t steps = game.cards.empty() ? 0 : game.cards.front().history.size();
    for (std::size_t step = 0; step < steps; ++step) {
        for (std::size_t i = 0; i < game.cards.size(); ++i) at[i] = game.cards[i].history[step].at;
        if (!isLegalTable(game, cards, at, false, why)) {
            // Steps are counted from 1 in the message, beginning with the oldest, so history[0] is
            // reported as undo step 1.
            why += " (undo step " + std::to_string(step + 1) + ")";
            return false;
        }
    }
    return true;
}
