#pragma once

#include <functional>
#include <vector>

#include "cards/TrumpData.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/core/Sprite.h"

// The sprite of one card. It shows its record face up or down in the current skins, owns
// the card's own animations, and keeps the card's undo history: on "eventmovecard" it
// records a snapshot of its place, on "eventundocard" it returns to the last one, so the
// play screen undoes a move with one event to all cards.
class Trump : public engine::Sprite {
  public:
    static constexpr const char* kMoveEvent = "eventmovecard";
    static constexpr const char* kUndoEvent = "eventundocard";
    static constexpr float kCellWidth = 99;
    static constexpr float kCellHeight = 140;
    static constexpr float kFlipHalfTime = 0.15f;
    static constexpr float kHintScale = 1.2f;
    static constexpr float kHintHalfTime = 0.25f;
    static constexpr float kWinLegTime = 3;
    static constexpr float kUndoStepDelay = 0.05f;
    static constexpr float kUndoMoveTime = 0.3f;
    static constexpr int kDragZOrder = 999;
    // The covered waste lies off screen, so its cards return there at once.
    static constexpr int kCoveredWastePile = 13;
    static constexpr const char* kKlondikeScreen = "Klondike";

    static engine::RefPtr<Trump> create(TrumpData* data);
    ~Trump() override;

    void setLocalZOrder(int z) override;
    void onExit() override;
    virtual bool init(TrumpData* data);

    TrumpData* getData() const { return data.get(); }
    // The image follows the record's facing and the current skins.
    void refresh();
    // Turns the card over in 0.3 s, changing its image while edge-on. The caller has set the
    // record's facing already; flip never changes the record.
    void flip(std::function<void()> done);
    void tweenOnDeal(float delay, float duration, engine::Vec2 target, std::function<void()> done);
    void runActionHint();
    // Path 1 is the star, any other number the loop, its points scaled by `scale` and moved
    // by `origin`. Turns the card face up.
    void runActionWin(int path, engine::Vec2 origin = {}, float scale = 1);

    void setLastCard(bool last) { lastCard = last; }
    bool isLastCard() const { return lastCard; }

    // Undo history, one entry per recorded move, oldest first.
    const engine::RefVector<TrumpData>& getStates() const { return states; }
    const std::vector<engine::Vec2>& getPositions() const { return positions; }
    // The table was laid out anew: every recorded place goes where `to` takes it.
    void carryPositions(const std::function<engine::Vec2(engine::Vec2)>& to);
    // A kept game's history in place of this card's own (a resumed game): one record and
    // one table position per move, oldest first.
    void setHistory(engine::RefVector<TrumpData> records, std::vector<engine::Vec2> places);
    engine::Sprite* getHighlight() const { return highlight; }

    // The face cell of a card on the sheet, in points from the top-left corner.
    static engine::Rect faceCell(int suit, int value);
    static const std::vector<engine::Vec2>& winPath(int path);

  private:
    using engine::Sprite::init;
    void recordMove();
    void undoMove();
    void restoreAnimated(engine::Vec2 position);
    void restoreAtOnce(engine::Vec2 position);
    void removeListeners();
    bool restoresAtOnce() const;

    engine::RefVector<TrumpData> states;
    bool lastCard = false;
    std::vector<engine::Vec2> positions;
    // Held, not borrowed: the sprite may outlive the table model that dealt the record.
    engine::RefPtr<TrumpData> data;
    engine::Sprite* highlight = nullptr;  // a child, kept alive by the tree
    engine::RefPtr<engine::EventListenerCustom> moveListener;
    engine::RefPtr<engine::EventListenerCustom> undoListener;
};
