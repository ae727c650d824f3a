#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "TranspositionTable.h"

using solver::TranspositionTable;

namespace {

// Well-mixed keys, as the solver's fingerprints are.
TranspositionTable::Key keyOf(uint64_t i) {
    auto mix = [](uint64_t z) {
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    };
    return {mix(2 * i + 1), mix(2 * i + 2)};
}

}  // namespace

TEST(TranspositionTable, KeepsEveryKeyThroughGrowthAndStaysInItsBudget) {
    struct Case {
        bool compact;
        uint64_t budget;
    };
    // The budget of a compact table is not a power of two times its first size, so its
    // last growth is not a doubling.
    const Case cases[] = {{false, 0}, {true, 0}, {true, 1'500'000}};
    for (const Case& c : cases) {
        TranspositionTable table(10, c.compact, c.budget);
        uint64_t inserted = 0;
        uint64_t largest = 0;
        for (uint64_t i = 0; i < 200'000; ++i) {
            if (c.budget > 0 && table.bytesOfNextInsert() > c.budget) break;
            ASSERT_TRUE(table.insert(keyOf(i))) << i;
            largest = std::max(largest, table.bytes());
            ++inserted;
        }
        EXPECT_EQ(table.size(), inserted);
        for (uint64_t i = 0; i < inserted; ++i) {
            ASSERT_TRUE(table.contains(keyOf(i))) << i;
            ASSERT_FALSE(table.insert(keyOf(i))) << i;
        }
        for (uint64_t i = inserted; i < inserted + 1000; ++i)
            EXPECT_FALSE(table.contains(keyOf(i)));
        if (c.budget > 0) {
            // Stopped by the budget, with the last table taking most of what the old one
            // left: more than half the budget.
            EXPECT_LT(inserted, 200'000u);
            EXPECT_GT(largest, c.budget / 2);
            EXPECT_LE(largest, c.budget);
        }
        table.clear();
        EXPECT_EQ(table.size(), 0u);
        EXPECT_FALSE(table.contains(keyOf(0)));
        EXPECT_TRUE(table.insert(keyOf(0)));
    }
}

TEST(TranspositionTable, CompactSlotsTellApartKeysThatShareEitherHalf) {
    // A compact slot keeps parts of both words: keys equal in one word only are distinct.
    TranspositionTable table(10, true);
    const TranspositionTable::Key base{0x123456789abcdef0ULL, 0x0fedcba987654321ULL};
    EXPECT_TRUE(table.insert(base));
    EXPECT_TRUE(table.insert({base.a, base.b ^ (uint64_t{1} << 63)}));
    EXPECT_TRUE(table.insert({base.a ^ (uint64_t{1} << 63), base.b}));
    EXPECT_FALSE(table.insert(base));
    EXPECT_EQ(table.size(), 3u);
}
