#pragma once

#include <array>

#include "cards/TrumpData.h"
#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "sprites/BlankCard.h"
#include "sprites/Trump.h"

// The Spider table: the 104 card sprites, the pile each lies in and the marker of each
// column, with the two card-order rules. It knows nothing of places on screen, animation or
// touches; the play screen moves its cards and reads its piles. A node only so that it is
// reference counted; it is never drawn.
//
// Piles: 0-9 columns, 10-17 finished runs (filled lowest first), 18-22 the stock packets of
// ten cards, dealt highest first. Each pile runs bottom card first; a card's record names
// its pile and its index in it.
class SolitaireSpiderViewModel : public engine::Node {
  public:
    static constexpr int kPileCount = 23;
    static constexpr int kColumnCount = 10;
    static constexpr int kFirstRunPile = 10;
    static constexpr int kLastRunPile = 17;
    static constexpr int kFirstStock = 18;
    static constexpr int kLastStock = 22;
    static constexpr int kPacketSize = 10;
    static constexpr float kCardScale = 0.7f;

    static engine::RefPtr<SolitaireSpiderViewModel> create();
    // A table of these 104 records, laid out as the deal lays them (a kept game, whose cards
    // then go to their places); no deal is drawn and the saved deal is left alone.
    static engine::RefPtr<SolitaireSpiderViewModel> createWithDeal(
        engine::RefVector<TrumpData> cards);
    // Lays out a new deal, or the saved one again when the game is a replay.
    bool init() override;

    // Creation order: the 54 column cards column by column, then the stock packet by packet.
    const engine::RefVector<Trump>& getAllCards() const { return allCards; }

    // Piles 0-9, each bottom to top; a new list.
    engine::RefVector<Trump> getFieldCards() const;
    engine::RefVector<Trump>& getFieldRow(int pile);
    const engine::RefVector<Trump>& getFieldRow(int pile) const;
    // The top card of a pile; none when the pile is empty.
    Trump* getFieldRowBack(int pile) const;
    // An empty pile, or the place of its top card.
    bool isLast(int pile, int place) const;
    BlankCard* getFieldBlank(int column) const;
    engine::RefVector<BlankCard> getFieldBlanks() const;
    // The packet dealt next: the highest one that holds cards, or the empty packet 18.
    engine::RefVector<Trump>& getCloseStockCards();
    // Piles 10-17, each bottom to top; a new list.
    engine::RefVector<Trump> getDropCards() const;

    // Puts the card on top of `pile` and takes it out of the pile it lay in. The places of
    // the cards left there are not renumbered: a group moves card by card, bottom card
    // first. A move onto the card's own pile changes nothing.
    Trump* moveCardModel(Trump* card, int pile);

    // Column rule: `moving` is one lower than `lower`, whatever the suits.
    static bool isSpiderSequence(const Trump* lower, const Trump* moving);
    // Same suit, and b one higher than a.
    static bool isSpiderDrop(const Trump* a, const Trump* b);
    static bool isSpiderDrop(const TrumpData* a, const TrumpData* b);

  private:
    engine::RefVector<TrumpData> takeDeal();
    static bool isSpiderDeck(const engine::RefVector<TrumpData>& deal);
    void layOut();
    void placeCard(TrumpData* record, int pile, int place);
    void appendPiles(engine::RefVector<Trump>& list, int first, int last) const;

    engine::RefVector<Trump> allCards;
    std::array<engine::RefVector<Trump>, kPileCount> rows;
    engine::RefVector<BlankCard> slotMarkers;
    // Owns the records that the sprites show.
    engine::RefVector<TrumpData> deal;
};
