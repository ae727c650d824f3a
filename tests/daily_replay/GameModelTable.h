#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "klondike/SolitaireKlondikeViewModel.h"
#include "solver/ReplayTable.h"

// A stored winning line played on the game's own table: a SolitaireKlondikeViewModel dealt
// in daily mode for one deal file, moved with moveCardModel and judged by its
// isKlondikeSequence and isKlondikeDrop, exactly as far as the play screen's drop targets,
// taps and stock allow. A line the screen would not carry out is refused, and refusal()
// says why.
//
// The model reads the draw count from the process-wide settings on every use, so only one
// table should be played at a time.
class GameModelTable : public ReplayTable {
  public:
    // Selects the date whose deal file is `number` (a leap year, so every number from -90
    // to 275 has one), daily mode and the draw count, deals, and turns the column tops face
    // up as the screen does when the deal has landed.
    GameModelTable(int number, int drawCount);

    // Daily mode for file `number`: the date whose day of the year less 91 is `number`.
    static void selectDailyDeal(int number, int drawCount);

    // False when the date did not select the file or the file could not be dealt; refusal()
    // then says why.
    bool isDealt() const { return dealt; }
    const std::string& refusal() const { return reason; }
    SolitaireKlondikeViewModel& table() { return *model; }

    bool draw() override;
    bool recycle() override;
    bool move(int from, int to, int count) override;
    int foundationCards() const override;

    // Empty when every card's record names the pile it lies in and its place there; else
    // the first card that is out of place.
    std::string misplacedCard() const;

    // "7 of suit 2", for messages.
    static std::string nameOf(const Trump* card);

  private:
    bool refuse(std::string why);
    bool fitsColumn(int column, const Trump* head);
    bool fitsFoundation(int foundation, const Trump* card);
    bool canPickUp(int from, int count);
    void carry(const engine::RefVector<Trump>& group, int pile);
    void hideOpenStock();
    void turnUpColumnTops();
    bool settled();

    engine::RefPtr<SolitaireKlondikeViewModel> model;
    std::string reason;
    bool dealt = false;
};
