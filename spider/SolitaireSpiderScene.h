#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/core/Scene.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "spider/SolitaireSpiderViewModel.h"
#include "sprites/Trump.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

// The Spider play screen. It is the Klondike screen with a Spider table: it keeps the base's
// construction, layout, background, counters, move recording and dialog handling, and
// replaces the game operations through their virtual slots, so the shared code paths run the
// Spider rules. The table model of the base is never made here; `spiderModel` takes its place.
//
// A move ends in steps: each card that lands settles the drawing order and turns over any
// column top left face down; the last card of a group (and every turn-over) then takes any
// finished run off the table and recomputes the score, which runs the win test.
//
// Read access for tools (the driver's dump, tests): getSpiderModel() gives the table (null
// before the deal starts, 1.5 s after the screen is built).
class SolitaireSpiderScene : public SolitaireKlondikeScene {
  public:
    static constexpr const char* kName = "Spider";

    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<SolitaireSpiderScene> create();
    // A screen that continues a kept game: no suit choice, no deal (see GameKeeper).
    static engine::RefPtr<engine::Scene> createResumedScene(SavedGame game);

    bool init() override;

    void hint(engine::Ref* sender) override;
    void undoCards(engine::Ref* sender) override;
    void sortCards() override;
    void updateTime(float dt) override;
    void updateScore() override;
    void initUI() override;
    void replayGame() override;
    void newGame() override;
    void checkWinGame() override;
    void refreshCard() override;
    bool isCardMove() override;
    void WinEffect() override;
    void startGame() override;
    void setProgressMe(int cards) override;
    void setProgressOpponent(int cards) override;
    void moveCardScene(Trump* card, int pile, float delay) override;
    void onSingleTapClosedStockCard() override;
    void onCompleteDragTween() override;
    void flipFieldCardOnStart() override;
    void flipFieldCard() override;
    void endTween() override;
    void redoCards(engine::Ref* sender) override;
    std::vector<int> focusOrder() const override;
    bool isTopRowPile(int pile) const override;
    int stockPile() const override;
    const engine::RefVector<Trump>* pileCards(int pile) const override;
    engine::Vec2 restPlace(int pile, int place) const override;
    engine::RefVector<Trump> focusGroup(Trump* card) override;
    bool dropOnPile(const engine::RefVector<Trump>& group, int pile) override;
    void tapStock() override;
    void relayTable(const TableLayout& before) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void layOutAtRest() override;

    // The cards that move with the selected card: it and every card on it, when they are of
    // its suit and each one lower than the card under it; otherwise none.
    engine::RefVector<Trump> getDraggingGroup();
    // The first finished run found from column 0 on, ace first; none when there is none.
    engine::RefVector<Trump> getSpiderGroup();
    // Takes every finished run off the table, each to the first empty run pile.
    void moveCardToDrop();

    // Where a card at `place` of `pile` rests, given the face-down cards of its column now.
    engine::Vec2 tablePosition(int pile, int place) const;

    SolitaireSpiderViewModel* getSpiderModel() const { return spiderModel.get(); }
    // The win was taken (the base's flag: it holds a won game still).
    bool isWon() const { return won; }

  protected:
    SolitaireSpiderScene() : SolitaireKlondikeScene(&TableLayout::spider) {}
    const char* helpPage() const override;

    // The clock, a per-frame update that lets an idle loop sleep to its next second.
    void startClock() override;

  private:
    friend class GameKeeper;

    void dealTableau();
    void layOutStock();
    std::vector<BlankCard*> fieldMarkers() const;
    bool moveOneRunToDrop();
    Trump* pickSpiderCard(engine::Vec2 p);
    bool dropOnColumn(const engine::RefVector<Trump>& group);
    void tapGroup(const engine::RefVector<Trump>& group);
    void moveGroupOnto(const engine::RefVector<Trump>& group, int column);
    void settleGroup(const engine::RefVector<Trump>& group);
    void searchSpiderHints();
    void addHint(const engine::RefVector<Trump>& group, Trump* target, BlankCard* marker);
    int faceUpCards(int firstPile, int lastPile) const;
    int runPileCards() const;
    bool columnsEmpty() const;
    void showScore();

    engine::RefPtr<SolitaireSpiderViewModel> spiderModel;
};
