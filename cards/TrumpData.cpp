/*
 * Builds, duplicates and compares card records, so that a snapshot made by copy() can later be
 * held against the live record with equal().
 */
#include "cards/TrumpData.h"

TrumpData::TrumpData(int suit_, int value_, bool reverse_)
    : suit(suit_), value(value_), reverse(reverse_) {}

engine::RefPtr<TrumpData> TrumpData::create(int suit, int value, bool reverse) {
    return engine::RefPtr<TrumpData>(new TrumpData(suit, value, reverse));
}

engine::RefPtr<TrumpData> TrumpData::copy() const {
    auto record = create(suit, value, reverse);
    // create() starts the pile and place at 0, so both must be carried over here.
    record->setFieldX(fieldX);
    record->setFieldY(fieldY);
    return record;
}

bool TrumpData::equal(const TrumpData* other) const {
    return other != nullptr && fieldX == other->fieldX && fieldY == other->fieldY &&
           reverse == other->reverse;
}
