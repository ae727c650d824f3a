#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

// One playing card: what it is (suit, value) and where it lies (pile, place in the pile,
// facing). The card sprite and the table model share one record, so a change of place made
// by the model is seen by the sprite at once.
class TrumpData : public engine::Ref {
  public:
    // The place is given later by the table model; until then fieldX and fieldY are 0.
    TrumpData(int suit, int value, bool reverse);

    static engine::RefPtr<TrumpData> create(int suit, int value, bool reverse);
    // A new record with the same card, facing, pile and place (undo snapshots, saved deal).
    engine::RefPtr<TrumpData> copy() const;

    int getSuit() const { return suit; }
    int getValue() const { return value; }
    int getFieldX() const { return fieldX; }
    void setFieldX(int x) { fieldX = x; }
    int getFieldY() const { return fieldY; }
    void setFieldY(int y) { fieldY = y; }
    bool isReverse() const { return reverse; }
    void setReverse(bool r) { reverse = r; }

    // Same pile, place and facing. Suit and value are left out on purpose: undo asks whether
    // a card's place or facing changed since its snapshot, not which card it is.
    bool equal(const TrumpData* other) const;

  private:
    int suit;
    int fieldX = 0;
    int fieldY = 0;
    int value;
    bool reverse;
};
