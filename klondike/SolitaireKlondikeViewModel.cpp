/*
 * Keeps a Klondike table as sixteen card lists and a row of pile markers. The records of a deal
 * come from the saved game, a new deal or the caller; layOut turns them into sprites and fills the
 * lists. After that moveCardModel changes a card's list together with the pile and place in its
 * record, so the two agree. The getters either gather cards from several piles into a new list or
 * hand out one pile itself, and the static rules judge two cards without looking at the table.
 */
#include "klondike/SolitaireKlondikeViewModel.h"

#include <set>
#include <utility>

#include "cards/TrumpModel.h"
#include "engine/log/Log.h"
#include "settings/GameData.h"

namespace {

constexpr const char* kTag = "SolitaireKlondikeViewModel";
// Index into slotMarkers, not a pile number: layOut adds 7 column markers (0-6), 4 foundation
// markers (7-10) and then the stock's, which makes it 11.
constexpr int kStockMarker = 11;

bool isDarkGroup(int suit) {
    return suit == 0 || suit == 3;
}

}  // namespace

engine::RefPtr<SolitaireKlondikeViewModel> SolitaireKlondikeViewModel::create() {
    engine::RefPtr<SolitaireKlondikeViewModel> model(new SolitaireKlondikeViewModel());
    if (!model->init()) return nullptr;
    return model;
}

engine::RefPtr<SolitaireKlondikeViewModel> SolitaireKlondikeViewModel::createWithDeal(
    engine::RefVector<TrumpData> cards, int dropCount, long dealNumber) {
    engine::RefPtr<SolitaireKlondikeViewModel> model(new SolitaireKlondikeViewModel());
    // Node::init is called directly because this class's own init would fetch a deal. Unlike
    // create, which yields an empty table when the deal fails, a list that is not a whole deck
    // gives null here.
    if (!model->Node::init() || !isWholeDeck(cards)) return nullptr;
    model->dropCount = dropCount;
    model->dealNumber = dealNumber;
    model->deal = std::move(cards);
    model->dealValid = true;
    model->layOut();
    return model;
}

bool SolitaireKlondikeViewModel::init() {
    if (!Node::init()) return false;
    dropCount = GameData::getInstance()->getDropCount();
    dealValid = takeDeal();
    if (!dealValid) {
        engine::logError(kTag, "no deal, the table stays empty: %s", dealError.c_str());
        // A rejected saved deal may still hold some records; with the list emptied, layOut makes
        // the markers and no cards.
        deal.clear();
    }
    layOut();
    return true;
}

bool SolitaireKlondikeViewModel::takeDeal() {
    if (GameData::getInstance()->getGameType() == GameData::GameType::Replay) {
        return takeSavedDeal();
    }
    return takeNewDeal();
}

// The replay deals copies, so the saved deal stays as it was for the next replay.
bool SolitaireKlondikeViewModel::takeSavedDeal() {
    for (TrumpData* record : GameData::getInstance()->savedDeal) deal.pushBack(record->copy());
    dealNumber = GameData::getInstance()->savedDealNumber;
    if (isWholeDeck(deal)) return true;
    dealError =
        "the saved deal holds " + std::to_string(deal.size()) + " cards, not one whole deck";
    return false;
}

// A deal that failed leaves the saved deal alone: a replay still repeats the last good game.
bool SolitaireKlondikeViewModel::takeNewDeal() {
    TrumpModel source;
    deal = source.dealFull();
    if (deal.empty()) {
        dealError = source.lastError();
        return false;
    }
    dealNumber = source.dealNumber();
    GameData::getInstance()->savedDealNumber = dealNumber;
    auto& saved = GameData::getInstance()->savedDeal;
    saved.clear();
    // Copies again, because moves write pile and place into the table's own records, which must
    // not alter the saved ones.
    for (TrumpData* record : deal) saved.pushBack(record->copy());
    return true;
}

// The right size, suits 0-3, values 1-13 and no repeated pair together prove that each of the 4 x
// 13 cards is there exactly once.
bool SolitaireKlondikeViewModel::isWholeDeck(const engine::RefVector<TrumpData>& cards) {
    if (cards.size() != TrumpModel::kDeckSize) return false;
    std::set<std::pair<int, int>> seen;
    for (TrumpData* record : cards) {
        const int suit = record->getSuit();
        const int value = record->getValue();
        if (suit < 0 || suit > 3 || value < 1 || value > 13) return false;
        if (!seen.insert({suit, value}).second) return false;
    }
    return true;
}

// Deals column by column, not row by row: column c takes c + 1 records in a run, so column 2 gets
// records 3, 4 and 5. The columns use 1 + 2 + ... + 7 = 28 records and the other 24 go to the
// stock, record 28 at its bottom and 51 on top. The checks on next let an empty deal pass through.
// The order of the addMarker calls fixes the indexes that the marker getters use.
void SolitaireKlondikeViewModel::layOut() {
    size_t next = 0;
    for (int column = 0; column < kColumnCount; ++column) {
        addMarker(true, column);
        for (int place = 0; place <= column && next < deal.size(); ++place) {
            placeCard(deal.at(next++), column, place);
        }
    }
    for (int i = 0; i < kFoundationCount; ++i) addMarker(false, kFirstFoundation + i);
    for (int place = 0; next < deal.size(); ++place) placeCard(deal.at(next++), kStock, place);
    addMarker(false, kStock);
}

// Cards must arrive bottom first, so that the place written in the record equals the card's index
// in its row. The same sprite goes into both lists; later moves change the rows and leave allCards
// as dealt.
void SolitaireKlondikeViewModel::placeCard(TrumpData* record, int pile, int place) {
    record->setFieldX(pile);
    record->setFieldY(place);
    auto card = Trump::create(record);
    allCards.pushBack(card.get());
    rows.at(pile).pushBack(card.get());
}

void SolitaireKlondikeViewModel::addMarker(bool field, int pile) {
    slotMarkers.pushBack(BlankCard::create(field, pile, 0).get());
}

// Both ends are included, and the cards come pile by pile, bottom card first within each.
void SolitaireKlondikeViewModel::appendPiles(engine::RefVector<Trump>& list, int first,
                                             int last) const {
    for (int pile = first; pile <= last; ++pile) {
        for (Trump* card : rows.at(pile)) list.pushBack(card);
    }
}

engine::RefVector<Trump> SolitaireKlondikeViewModel::getFieldCards() const {
    engine::RefVector<Trump> list;
    appendPiles(list, 0, kColumnCount - 1);
    return list;
}

// Gives the live row, not a copy: a change made through this reference does not update the cards'
// records.
engine::RefVector<Trump>& SolitaireKlondikeViewModel::getFieldRow(int pile) {
    return rows.at(pile);
}

Trump* SolitaireKlondikeViewModel::getFieldRowBack(int pile) const {
    const auto& row = rows.at(pile);
    return row.empty() ? nullptr : row.back();
}

// An empty pile answers true for whatever place is asked; in a pile of 3 cards only place 2 does.
bool SolitaireKlondikeViewModel::isLast(int pile, int place) const {
    const auto& row = rows.at(pile);
    return row.empty() || place == static_cast<int>(row.size()) - 1;
}

BlankCard* SolitaireKlondikeViewModel::getFieldBlank(int column) const {
    return slotMarkers.at(column);
}

engine::RefVector<BlankCard> SolitaireKlondikeViewModel::getFieldBlanks() const {
    engine::RefVector<BlankCard> list;
    for (int column = 0; column < kColumnCount; ++column) list.pushBack(slotMarkers.at(column));
    return list;
}

engine::RefVector<Trump> SolitaireKlondikeViewModel::getDropCards() const {
    engine::RefVector<Trump> list;
    appendPiles(list, kFirstFoundation, kFirstFoundation + kFoundationCount - 1);
    return list;
}

// Takes a pile number (7-10 for the foundations), while getDropBlank counts foundations from 0:
// pile 8 belongs to blank 1.
engine::RefVector<Trump>& SolitaireKlondikeViewModel::getDropRow(int pile) {
    return rows.at(pile);
}

BlankCard* SolitaireKlondikeViewModel::getDropBlank(int i) const {
    return slotMarkers.at(kFirstFoundation + i);
}

engine::RefVector<BlankCard> SolitaireKlondikeViewModel::getDropBlanks() const {
    engine::RefVector<BlankCard> list;
    for (int i = 0; i < kFoundationCount; ++i) list.pushBack(getDropBlank(i));
    return list;
}

Trump* SolitaireKlondikeViewModel::getDraggableStockRow() const {
    return getFieldRowBack(kWaste);
}

engine::RefVector<Trump>& SolitaireKlondikeViewModel::getCloseStockCards() {
    return rows.at(kStock);
}

BlankCard* SolitaireKlondikeViewModel::getStockBlank() const {
    return slotMarkers.at(kStockMarker);
}

// Covers piles 0-10, columns before foundations; the waste card is not among them and has to be
// fetched with getDraggableStockRow.
engine::RefVector<Trump> SolitaireKlondikeViewModel::getTouchCards() const {
    engine::RefVector<Trump> list;
    appendPiles(list, 0, kFirstFoundation + kFoundationCount - 1);
    return list;
}

// The waste's top card leads the list when there is one, followed by all column cards; foundation
// cards are left out.
engine::RefVector<Trump> SolitaireKlondikeViewModel::getHintCards() const {
    engine::RefVector<Trump> list;
    if (Trump* waste = getDraggableStockRow()) list.pushBack(waste);
    appendPiles(list, 0, kColumnCount - 1);
    return list;
}

int SolitaireKlondikeViewModel::getDropCount() const {
    return dropCount;
}

// The card is looked for in the pile its record names first; the undo rebuilds pile lists
// before the records follow, so it may briefly lie elsewhere.
void SolitaireKlondikeViewModel::removeFromPile(Trump* card) {
    const int named = card->getData()->getFieldX();
    // The range check comes first because at() throws on a pile number outside 0-15.
    if (named >= 0 && named < kPileCount && rows.at(named).contains(card)) {
        rows.at(named).eraseObject(card);
        return;
    }
    for (auto& row : rows) {
        if (row.contains(card)) {
            row.eraseObject(card);
            return;
        }
    }
}

Trump* SolitaireKlondikeViewModel::moveCardModel(Trump* card, int pile) {
    // Holds a reference while the card is between two piles, so that taking it out of the old one
    // cannot free it.
    engine::RefPtr<Trump> keep(card);
    // Must come before the record is changed, since the search starts from the pile the record
    // names. It also makes a move onto the card's own pile work: the card is taken out and lands
    // on top.
    removeFromPile(card);
    auto& target = rows.at(pile);
    target.pushBack(card);
    card->getData()->setFieldX(pile);
    // The size already counts the new card, so a pile that held 3 gives it place 3.
    card->getData()->setFieldY(static_cast<int>(target.size()) - 1);
    return card;
}

bool SolitaireKlondikeViewModel::isKlondikeSequence(const Trump* lower, const Trump* moving) {
    return isKlondikeSequence(lower->getData(), moving->getData());
}

// A value 8 of suit 1 goes on a 9 of suit 0, but an 8 of suit 3 does not, as 0 and 3 share a
// group. Both cards are needed, so an empty column has to be judged by the caller.
bool SolitaireKlondikeViewModel::isKlondikeSequence(const TrumpData* a, const TrumpData* b) {
    return isDarkGroup(a->getSuit()) != isDarkGroup(b->getSuit()) &&
           b->getValue() == a->getValue() - 1;
}

bool SolitaireKlondikeViewModel::isKlondikeDrop(const Trump* top, const Trump* moving) {
    return isKlondikeDrop(top->getData(), moving->getData());
}

// The reverse direction of the tableau rule: on a 4 goes the 5 of the same suit. An empty
// foundation has no top card to pass and is outside this rule.
bool SolitaireKlondikeViewModel::isKlondikeDrop(const TrumpData* a, const TrumpData* b) {
    return a->getSuit() == b->getSuit() && b->getValue() == a->getValue() + 1;
}
