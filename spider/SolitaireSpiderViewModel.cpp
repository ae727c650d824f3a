/*
 * Turns a list of 104 card records into a Spider table and keeps that table consistent while cards
 * change piles. The records are drawn, copied from the saved deal or handed in, and layout then
 * walks them once in order, giving each its pile and place and making its sprite. From then on a
 * card's position is held twice, by the pile list it lies in and by its record, and moveCardModel
 * updates both together. The lookups read the pile lists, while the two order rules read only
 * suits and values.
 */
#include "spider/SolitaireSpiderViewModel.h"

#include "engine/log/Log.h"
#include "settings/GameData.h"
#include "spider/TrumpModelSpider.h"

namespace {

constexpr const char* kTag = "SolitaireSpiderViewModel";
// Columns 0 to 3 take one card more than the others.
constexpr int kLongColumns = 4;
// The sizes must use up the deck exactly: 4 columns of 6 and 6 of 5 make 54 cards, and 5 packets
// of 10 make the other 50.
constexpr int kLongColumnSize = 6;
constexpr int kShortColumnSize = 5;

}  // namespace

engine::RefPtr<SolitaireSpiderViewModel> SolitaireSpiderViewModel::create() {
    engine::RefPtr<SolitaireSpiderViewModel> model(new SolitaireSpiderViewModel());
    if (!model->init()) return nullptr;
    return model;
}

engine::RefPtr<SolitaireSpiderViewModel> SolitaireSpiderViewModel::createWithDeal(
    engine::RefVector<TrumpData> cards) {
    engine::RefPtr<SolitaireSpiderViewModel> model(new SolitaireSpiderViewModel());
    // Calls the base init directly, because this class's own init would draw a deal and could
    // replace the saved one. A list that is not a Spider deck gives null before anything is laid
    // out.
    if (!model->Node::init() || !isSpiderDeck(cards)) return nullptr;
    model->deal = std::move(cards);
    model->layOut();
    return model;
}

bool SolitaireSpiderViewModel::init() {
    if (!Node::init()) return false;
    deal = takeDeal();
    layOut();
    return true;
}

engine::RefVector<TrumpData> SolitaireSpiderViewModel::takeDeal() {
    GameData* data = GameData::getInstance();
    engine::RefVector<TrumpData> cards;
    if (data->getGameType() == GameData::GameType::Replay) {
        // Copies, so the saved deal stays as it was for the next replay.
        for (TrumpData* record : data->savedDeal) cards.pushBack(record->copy());
        // Needed because the saved deal is shared between games, so a replay can find one that
        // does not fit this table.
        if (isSpiderDeck(cards)) return cards;
        // The last fresh deal was a Klondike one (or none): there is no Spider game to
        // repeat, and half a table would not play. A fresh deal takes its place.
        engine::logWarning(kTag, "the saved deal holds %d cards, not a Spider deal; dealing anew",
                           static_cast<int>(cards.size()));
        cards.clear();
    }
    TrumpModelSpider source;
    cards = source.dealFull();
    // The saved deal also gets copies. Layout and later moves write pile and place into the dealt
    // records, and those changes must not reach the saved ones.
    data->savedDeal.clear();
    for (TrumpData* record : cards) data->savedDeal.pushBack(record->copy());
    return cards;
}

// Checks the count and the ranges, not the mix. Repeated cards are normal here: a one-suit deck
// holds each value eight times.
bool SolitaireSpiderViewModel::isSpiderDeck(const engine::RefVector<TrumpData>& cards) {
    if (cards.size() != TrumpModelSpider::kDeckSize) return false;
    for (TrumpData* record : cards) {
        if (record->getSuit() < 0 || record->getSuit() > 3) return false;
        if (record->getValue() < 1 || record->getValue() > 13) return false;
    }
    return true;
}

// Expects 104 records and an empty table, since it only appends. One index runs through the whole
// deal: column 0 takes records 0 to 5, column 4 starts at 24, packet 18 at 54, and packet 22 ends
// at 103.
void SolitaireSpiderViewModel::layOut() {
    std::size_t next = 0;
    for (int column = 0; column < kColumnCount; ++column) {
        engine::RefPtr<BlankCard> marker = BlankCard::create(true, column, 0);
        // Replaces the scale that the marker gave itself in init, so that it matches the cards.
        marker->setScale(kCardScale);
        // Markers are added in column order, so a marker's index is its column, which
        // getFieldBlank relies on.
        slotMarkers.pushBack(marker);
        const int size = column < kLongColumns ? kLongColumnSize : kShortColumnSize;
        for (int place = 0; place < size; ++place) placeCard(deal.at(next++), column, place);
    }
    for (int packet = kFirstStock; packet <= kLastStock; ++packet) {
        for (int place = 0; place < kPacketSize; ++place) {
            placeCard(deal.at(next++), packet, place);
        }
    }
}

// Callers pass places rising from 0, so the place written to the record equals the card's index in
// its pile.
void SolitaireSpiderViewModel::placeCard(TrumpData* record, int pile, int place) {
    record->setFieldX(pile);
    record->setFieldY(place);
    engine::RefPtr<Trump> card = Trump::create(record);
    card->setScale(kCardScale);
    allCards.pushBack(card);
    rows.at(pile).pushBack(card);
}

void SolitaireSpiderViewModel::appendPiles(engine::RefVector<Trump>& list, int first,
                                           int last) const {
    for (int pile = first; pile <= last; ++pile) {
        for (Trump* card : rows.at(pile)) list.pushBack(card);
    }
}

engine::RefVector<Trump> SolitaireSpiderViewModel::getFieldCards() const {
    engine::RefVector<Trump> list;
    appendPiles(list, 0, kColumnCount - 1);
    return list;
}

engine::RefVector<Trump>& SolitaireSpiderViewModel::getFieldRow(int pile) {
    return rows.at(pile);
}

const engine::RefVector<Trump>& SolitaireSpiderViewModel::getFieldRow(int pile) const {
    return rows.at(pile);
}

Trump* SolitaireSpiderViewModel::getFieldRowBack(int pile) const {
    const auto& row = rows.at(pile);
    return row.empty() ? nullptr : row.back();
}

bool SolitaireSpiderViewModel::isLast(int pile, int place) const {
    const auto& row = rows.at(pile);
    return row.empty() || place + 1 == static_cast<int>(row.size());
}

BlankCard* SolitaireSpiderViewModel::getFieldBlank(int column) const {
    return slotMarkers.at(column);
}

engine::RefVector<BlankCard> SolitaireSpiderViewModel::getFieldBlanks() const {
    engine::RefVector<BlankCard> list;
    for (BlankCard* marker : slotMarkers) list.pushBack(marker);
    return list;
}

// Returns the live pile, not a copy. Once its last card has been moved out, the next call returns
// the packet below, so a caller that deals a whole packet should hold on to one reference.
engine::RefVector<Trump>& SolitaireSpiderViewModel::getCloseStockCards() {
    for (int packet = kLastStock; packet >= kFirstStock; --packet) {
        if (!rows.at(packet).empty()) return rows.at(packet);
    }
    return rows.at(kFirstStock);
}

engine::RefVector<Trump> SolitaireSpiderViewModel::getDropCards() const {
    engine::RefVector<Trump> list;
    appendPiles(list, kFirstRunPile, kLastRunPile);
    return list;
}

Trump* SolitaireSpiderViewModel::moveCardModel(Trump* card, int pile) {
    TrumpData* record = card->getData();
    const int from = record->getFieldX();
    // Appending to its own pile and then taking out its first occurrence would put the card
    // on top with a place one past the end.
    if (from == pile) return card;
    // The new place is the size after the append, less one: three cards moved one by one onto a
    // pile of five get places 5, 6 and 7. The old pile was read into `from` beforehand, because
    // the record names the new one by the time the card is erased.
    rows.at(pile).pushBack(card);
    record->setFieldX(pile);
    record->setFieldY(static_cast<int>(rows.at(pile).size()) - 1);
    rows.at(from).eraseObject(card);
    return card;
}

// A 7 takes a 6 of any suit. No card fits on an ace, and a king fits on no card, as values run
// from 1 to 13.
bool SolitaireSpiderViewModel::isSpiderSequence(const Trump* lower, const Trump* moving) {
    return lower->getData()->getValue() == moving->getData()->getValue() + 1;
}

bool SolitaireSpiderViewModel::isSpiderDrop(const Trump* a, const Trump* b) {
    return isSpiderDrop(a->getData(), b->getData());
}

// The lower value comes first, the opposite of isSpiderSequence: a 5 and then a 6 of one suit
// pass, a 6 and then a 5 do not.
bool SolitaireSpiderViewModel::isSpiderDrop(const TrumpData* a, const TrumpData* b) {
    return a->getSuit() == b->getSuit() && a->getValue() + 1 == b->getValue();
}
