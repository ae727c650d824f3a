/*
 * Checks the record of a card's suit, value, facing and place: what a new one holds, what equal
 * compares and what a copy carries over.
 */
#include "cards/TrumpData.h"

#include <gtest/gtest.h>

namespace {

// The rows below fill the fields in this order: {1, 7, 3, 2, false} is suit 1, value 7, at x 3, y
// 2.
struct Placed {
    int suit, value, x, y;
    bool reverse;
};

engine::RefPtr<TrumpData> make(const Placed& p) {
    auto record = TrumpData::create(p.suit, p.value, p.reverse);
    // create takes no place, so it is set afterwards.
    record->setFieldX(p.x);
    record->setFieldY(p.y);
    return record;
}

TEST(TrumpData, NewRecordHasNoPlaceYet) {
    auto record = TrumpData::create(2, 13, true);
    EXPECT_EQ(record->getSuit(), 2);
    EXPECT_EQ(record->getValue(), 13);
    EXPECT_TRUE(record->isReverse());
    EXPECT_EQ(record->getFieldX(), 0);
    EXPECT_EQ(record->getFieldY(), 0);
}

// equal asks whether place or facing changed, whatever the card.
TEST(TrumpData, EqualComparesPlaceAndFacingOnly) {
    const Placed base{1, 7, 3, 2, false};
    struct Case {
        const char* what;
        Placed other;
        bool equal;
    } cases[] = {
        {"another card at the same place", {3, 12, 3, 2, false}, true},
        {"the same card in another pile", {1, 7, 4, 2, false}, false},
        {"the same card at another place", {1, 7, 3, 1, false}, false},
        {"the same card turned over", {1, 7, 3, 2, true}, false},
    };
    auto a = make(base);
    for (const auto& c : cases) {
        EXPECT_EQ(a->equal(make(c.other).get()), c.equal) << c.what;
    }
    // Null is a valid argument and equals no record.
    EXPECT_FALSE(a->equal(nullptr));
}

TEST(TrumpData, CopyIsANewRecordWithEveryField) {
    // The coordinates 12 and 23 differ from each other and from a new record's 0, so a swapped or
    // forgotten one shows.
    auto original = make({0, 9, 12, 23, true});
    auto copy = original->copy();
    ASSERT_NE(copy.get(), original.get());
    EXPECT_EQ(copy->getSuit(), 0);
    EXPECT_EQ(copy->getValue(), 9);
    EXPECT_EQ(copy->getFieldX(), 12);
    EXPECT_EQ(copy->getFieldY(), 23);
    EXPECT_TRUE(copy->isReverse());
    original->setFieldX(5);
    EXPECT_EQ(copy->getFieldX(), 12) << "a snapshot must not follow the card";
}

}  // namespace
