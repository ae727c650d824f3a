#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "cards/GameRandom.h"
#include "engine/storage/UserDefault.h"
#include "settings/GameData.h"
#include "spider/TrumpModelSpider.h"
#include "support/TempDir.h"

namespace {

class SpiderDealSource : public ::testing::Test {
  protected:
    void SetUp() override {
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreDirectory(store.path());
        GameRandom::setSeedOverride(5);
    }
    void TearDown() override {
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        GameRandom::clearSeedOverride();
    }
    static GameData* data() { return GameData::getInstance(); }

    using Card = std::pair<int, int>;  // suit, value
    static std::vector<Card> cardsOf(const engine::RefVector<TrumpData>& deal) {
        std::vector<Card> out;
        for (TrumpData* record : deal) out.emplace_back(record->getSuit(), record->getValue());
        return out;
    }

    testing_support::TempDir store;
};

struct SuitCase {
    int numberOfSuits;
    std::set<int> suits;
    int copiesOfEachCard;  // per suit and value
};

class SpiderDealBySuits : public SpiderDealSource,
                          public ::testing::WithParamInterface<SuitCase> {};

}  // namespace

TEST_P(SpiderDealBySuits, HoldsTwoPacksWorthInTheChosenSuitsAllFaceDown) {
    const SuitCase& c = GetParam();
    data()->setNumberOfSuit(c.numberOfSuits);
    TrumpModelSpider source;
    engine::RefVector<TrumpData> deal = source.dealFull();
    ASSERT_EQ(deal.size(), 104u);
    std::map<Card, int> count;
    std::set<TrumpData*> distinct;
    for (TrumpData* record : deal) {
        EXPECT_TRUE(record->isReverse());
        EXPECT_EQ(record->getFieldX(), 0);
        EXPECT_EQ(record->getFieldY(), 0);
        ++count[{record->getSuit(), record->getValue()}];
        distinct.insert(record);
    }
    EXPECT_EQ(distinct.size(), 104u) << "every record is a card of its own";
    EXPECT_EQ(count.size(), c.suits.size() * 13);
    for (const auto& [card, n] : count) {
        EXPECT_TRUE(c.suits.count(card.first)) << "suit " << card.first;
        EXPECT_EQ(n, c.copiesOfEachCard) << "suit " << card.first << " value " << card.second;
    }
    // The king of the last run is never drawn by the mixing: it is left over, and last.
    EXPECT_EQ(deal.back()->getSuit(), 3);
    EXPECT_EQ(deal.back()->getValue(), 13);
    // The first card is drawn from places 95 to 102: the last run's five to queen.
    EXPECT_EQ(deal.front()->getSuit(), 3);
    EXPECT_GE(deal.front()->getValue(), 5);
    EXPECT_LE(deal.front()->getValue(), 12);
}

INSTANTIATE_TEST_SUITE_P(SuitCounts, SpiderDealBySuits,
                         ::testing::Values(SuitCase{1, {3}, 8}, SuitCase{2, {2, 3}, 4},
                                           SuitCase{4, {0, 1, 2, 3}, 2},
                                           // Any other count deals four suits.
                                           SuitCase{3, {0, 1, 2, 3}, 2},
                                           SuitCase{0, {0, 1, 2, 3}, 2}),
                         [](const ::testing::TestParamInfo<SuitCase>& param) {
                             return "Suits" + std::to_string(param.param.numberOfSuits);
                         });

TEST_F(SpiderDealSource, TheOrderedDeckIsEightRunsOfAceToKing) {
    struct Case {
        int numberOfSuits;
        std::vector<int> runSuits;
    };
    for (const Case& c : {Case{1, {3, 3, 3, 3, 3, 3, 3, 3}}, Case{2, {2, 3, 2, 3, 2, 3, 2, 3}},
                          Case{4, {0, 1, 2, 3, 0, 1, 2, 3}}}) {
        SCOPED_TRACE(c.numberOfSuits);
        engine::RefVector<TrumpData> deck = TrumpModelSpider::orderedDeck(c.numberOfSuits);
        ASSERT_EQ(deck.size(), 104u);
        for (std::size_t i = 0; i < deck.size(); ++i) {
            EXPECT_EQ(deck[i]->getSuit(), c.runSuits[i / 13]) << i;
            EXPECT_EQ(deck[i]->getValue(), static_cast<int>(i % 13) + 1) << i;
        }
    }
}

TEST_F(SpiderDealSource, GetRandomDrawsFromTheEightPlacesBeforeItsArgument) {
    struct Case {
        int m, lo, hi;
    };
    TrumpModelSpider source;
    for (const Case& c :
         {Case{5, 0, 4}, Case{103, 95, 102}, Case{8, 0, 7}, Case{9, 1, 8}, Case{1, 0, 0}}) {
        SCOPED_TRACE(c.m);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int r = source.getRandom(c.m);
            ASSERT_GE(r, c.lo);
            ASSERT_LE(r, c.hi);
            seen.insert(r);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1) << "every place can come";
    }
    // Nothing to draw from: no division by zero, just the first place.
    EXPECT_EQ(source.getRandom(0), 0);
    EXPECT_EQ(source.getRandom(-3), 0);
}

// The mix as the game has always made it, written out from its description: each card is
// taken from the window ending just before the last card left.
TEST_F(SpiderDealSource, AMatchDealIsTheLocalMixOfItsMapNumberInOneSuit) {
    data()->setGameType(GameData::GameType::Online);
    data()->setNumberOfSuit(4);
    data()->setMap(4242);
    TrumpModelSpider source;
    std::vector<Card> dealt = cardsOf(source.dealFull());
    EXPECT_EQ(data()->getNumberOfSuit(), 1) << "a match is always one suit";

    std::vector<int> left;
    for (int i = 0; i < 104; ++i) left.push_back(i);
    srand48(4242);
    std::vector<Card> expected;
    while (left.size() > 1) {
        int m = static_cast<int>(left.size()) - 1;
        int lo = m - 8, width = 8;
        if (lo < 0) {
            lo = 0;
            width = m;
        }
        int i = lo + static_cast<int>(lrand48() % width);
        expected.emplace_back(3, left[i] % 13 + 1);
        left.erase(left.begin() + i);
    }
    expected.emplace_back(3, left.front() % 13 + 1);
    EXPECT_EQ(dealt, expected);

    TrumpModelSpider again;
    EXPECT_EQ(cardsOf(again.dealFull()), expected) << "the same map number, the same deal";
}

TEST_F(SpiderDealSource, TheDriversSeedMakesARunRepeatable) {
    data()->setNumberOfSuit(4);
    auto twoDeals = [] {
        GameRandom::setSeedOverride(99);
        TrumpModelSpider source;
        std::vector<Card> first = cardsOf(source.dealFull());
        std::vector<Card> second = cardsOf(source.dealFull());
        return std::make_pair(first, second);
    };
    auto run1 = twoDeals();
    auto run2 = twoDeals();
    EXPECT_EQ(run1, run2);
    EXPECT_NE(run1.first, run1.second) << "deals of one run follow each other, not repeat";
}
