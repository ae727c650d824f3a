#pragma once

#include <array>
#include <string>

#include "cards/TrumpData.h"
#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "sprites/BlankCard.h"
#include "sprites/Trump.h"

// The Klondike table: which card lies in which pile, in which order, and the marker of each
// pile place. It lays out a deal, moves cards between piles and answers the two placement
// rules; touches, animation and score are the play screen's. A node only so that it is
// reference counted; it is never drawn.
//
// Piles: 0-6 tableau columns, 7-10 foundations (suit s on 7 + s), 11 visible waste,
// 12 stock, 13 covered waste, 14-15 always empty. Each pile runs bottom card first.
class SolitaireKlondikeViewModel : public engine::Node {
  public:
    static constexpr int kPileCount = 16;
    static constexpr int kColumnCount = 7;
    static constexpr int kFirstFoundation = 7;
    static constexpr int kFoundationCount = 4;
    static constexpr int kWaste = 11;
    static constexpr int kStock = 12;
    static constexpr int kCoveredWaste = 13;
    static constexpr int kStockSize = 24;
    static constexpr int kMarkerCount = 12;

    static engine::RefPtr<SolitaireKlondikeViewModel> create();
    // A table of these records, laid out as the deal lays them (a kept game, whose cards
    // then go to their places), drawing `dropCount` cards, the deal of `dealNumber` (0 for
    // none); no deal is drawn and the saved deal is left alone.
    static engine::RefPtr<SolitaireKlondikeViewModel> createWithDeal(
        engine::RefVector<TrumpData> cards, int dropCount, long dealNumber);
    // Lays out a deal. A deal that cannot be had (an unusable deal file, a saved deal that is
    // not a whole deck) leaves every pile empty and isDealValid() false; the markers are
    // made all the same, so the table is empty, never broken.
    bool init() override;
    bool isDealValid() const { return dealValid; }
    const std::string& getDealError() const { return dealError; }
    // The deal number of a random deal (and of its replays); 0 for a deal file.
    long getDealNumber() const { return dealNumber; }

    // The 52 card sprites in dealing order; never reordered.
    const engine::RefVector<Trump>& getAllCards() const { return allCards; }

    engine::RefVector<Trump> getFieldCards() const;
    engine::RefVector<Trump>& getFieldRow(int pile);
    // The top card of a pile, none when the pile is empty.
    Trump* getFieldRowBack(int pile) const;
    bool isLast(int pile, int place) const;
    BlankCard* getFieldBlank(int column) const;
    engine::RefVector<BlankCard> getFieldBlanks() const;
    engine::RefVector<Trump> getDropCards() const;
    engine::RefVector<Trump>& getDropRow(int pile);
    BlankCard* getDropBlank(int i) const;
    engine::RefVector<BlankCard> getDropBlanks() const;
    Trump* getDraggableStockRow() const;
    engine::RefVector<Trump>& getCloseStockCards();
    BlankCard* getStockBlank() const;
    engine::RefVector<Trump> getTouchCards() const;
    engine::RefVector<Trump> getHintCards() const;
    // The draw count this table was dealt with. A change in the settings counts from the
    // next deal: a stock laid out for one card at a time must not start dealing three.
    int getDropCount() const;

    // Takes the card out of its pile and puts it on top of `pile`. The places of the cards
    // left above it are not renumbered: a group is moved card by card, bottom card first.
    Trump* moveCardModel(Trump* card, int pile);

    // Tableau rule: `moving` is of the other colour group and one lower than `lower`.
    static bool isKlondikeSequence(const Trump* lower, const Trump* moving);
    static bool isKlondikeSequence(const TrumpData* lower, const TrumpData* moving);
    // Foundation rule: same suit, `moving` one higher than `top`.
    static bool isKlondikeDrop(const Trump* top, const Trump* moving);
    static bool isKlondikeDrop(const TrumpData* top, const TrumpData* moving);

  private:
    bool takeDeal();
    bool takeSavedDeal();
    bool takeNewDeal();
    void layOut();
    void placeCard(TrumpData* record, int pile, int place);
    void addMarker(bool field, int pile);
    void appendPiles(engine::RefVector<Trump>& list, int first, int last) const;
    void removeFromPile(Trump* card);
    static bool isWholeDeck(const engine::RefVector<TrumpData>& deal);

    engine::RefVector<Trump> allCards;
    std::array<engine::RefVector<Trump>, kPileCount> rows;
    engine::RefVector<BlankCard> slotMarkers;
    // Owns the records that the sprites show.
    engine::RefVector<TrumpData> deal;
    bool dealValid = false;
    std::string dealError;
    long dealNumber = 0;
    int dropCount = 1;
};
