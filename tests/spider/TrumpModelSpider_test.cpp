#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "cards/GameRandom.h"
#include "engine/storage/UserDefault.h"
#include "settings/GameData.h"
#include "spider/TrumpModelSpider.h"
#include "support/ChiSquare.h"
#include "support/TempDir.h"

namespace {

class SpiderDealSource : public ::testing::Test {
  protected:
    void SetUp() override {
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreDirectory(store.path());
        GameRandom::setSeed(5);
    }
    void TearDown() override {
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        GameRandom::seedFromEntropy();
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

// The places of the top cards of the ten dealt columns: six cards in columns 0 to 3, five in
// the others.
constexpr std::size_t kColumnTops[] = {5, 11, 17, 23, 28, 33, 38, 43, 48, 53};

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
}

// Every kind of card (suit and value) is as likely in every place of the deal as any other,
// and each turns up as a face-up top of the dealt columns.
TEST_P(SpiderDealBySuits, AGameOfItsOwnPutsEveryCardAnywhereAlike) {
    const SuitCase& c = GetParam();
    data()->setNumberOfSuit(c.numberOfSuits);
    GameRandom::setSeed(20261225 + c.numberOfSuits);  // each its own deals
    const int kinds = static_cast<int>(c.suits.size()) * 13;
    auto kindOf = [&c](const TrumpData* record) {
        const int suitRank =
            static_cast<int>(std::distance(c.suits.begin(), c.suits.find(record->getSuit())));
        return suitRank * 13 + record->getValue() - 1;
    };
    const int deals = 20000;
    std::vector<std::vector<long>> counts(static_cast<std::size_t>(kinds),
                                          std::vector<long>(104, 0));
    std::set<int> topKinds;
    TrumpModelSpider source;
    for (int n = 0; n < deals; ++n) {
        engine::RefVector<TrumpData> deal = source.dealFull();
        for (std::size_t place = 0; place < deal.size(); ++place) {
            ++counts[static_cast<std::size_t>(kindOf(deal[place]))][place];
        }
        for (std::size_t top : kColumnTops) topKinds.insert(kindOf(deal[top]));
    }
    const testing_support::ChiSquare test =
        testing_support::chiSquare(counts, deals * c.copiesOfEachCard / 104.0, 104.0 / 103);
    EXPECT_TRUE(test.uniform()) << "chi-square " << test.statistic << " with "
                                << test.degreesOfFreedom << " degrees of freedom, at most "
                                << test.criticalValue();
    EXPECT_EQ(static_cast<int>(topKinds.size()), kinds);
}

INSTANTIATE_TEST_SUITE_P(SuitCounts, SpiderDealBySuits,
                         ::testing::Values(SuitCase{1, {3}, 8}, SuitCase{2, {2, 3}, 4},
                                           SuitCase{4, {0, 1, 2, 3}, 2}),
                         [](const ::testing::TestParamInfo<SuitCase>& param) {
                             return "Suits" + std::to_string(param.param.numberOfSuits);
                         });

TEST_F(SpiderDealSource, TheOrderedDeckIsEightRunsOfAceToKing) {
    struct Case {
        int numberOfSuits;
        std::vector<int> runSuits;
    };
    // Any count other than one or two deals four suits.
    for (const Case& c : {Case{1, {3, 3, 3, 3, 3, 3, 3, 3}}, Case{2, {2, 3, 2, 3, 2, 3, 2, 3}},
                          Case{4, {0, 1, 2, 3, 0, 1, 2, 3}}, Case{3, {0, 1, 2, 3, 0, 1, 2, 3}},
                          Case{0, {0, 1, 2, 3, 0, 1, 2, 3}}}) {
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

// Each card of the deck, run by run, is as likely in every place as in any other, so the
// columns and their face-up tops draw on all eight runs alike, the last four runs giving half
// the dealt cards.
TEST_F(SpiderDealSource, TheShuffleSpreadsEveryCardOfEveryRunOverEveryPlace) {
    GameRandom::setSeed(1225);
    const int deals = 20000;
    std::vector<std::vector<long>> counts(104, std::vector<long>(104, 0));
    std::vector<std::vector<long>> topsByRun(1, std::vector<long>(8, 0));  // one row
    long dealtFromLastRuns = 0;
    for (int n = 0; n < deals; ++n) {
        engine::RefVector<TrumpData> deck = TrumpModelSpider::orderedDeck(1);
        std::map<const TrumpData*, int> deckPlace;
        for (std::size_t i = 0; i < deck.size(); ++i) deckPlace[deck[i]] = static_cast<int>(i);
        engine::RefVector<TrumpData> deal = TrumpModelSpider::shuffled(deck);
        for (std::size_t place = 0; place < deal.size(); ++place) {
            const int from = deckPlace.at(deal[place]);
            ++counts[static_cast<std::size_t>(from)][place];
            if (place < 54 && from >= 52) ++dealtFromLastRuns;
        }
        for (std::size_t top : kColumnTops) ++topsByRun[0][deckPlace.at(deal[top]) / 13];
    }
    const testing_support::ChiSquare cards =
        testing_support::chiSquare(counts, deals / 104.0, 104.0 / 103);
    EXPECT_TRUE(cards.uniform()) << "chi-square " << cards.statistic << ", at most "
                                 << cards.criticalValue();
    const testing_support::ChiSquare tops =
        testing_support::chiSquare(topsByRun, deals * 10 / 8.0, 94.0 / 103);
    EXPECT_TRUE(tops.uniform()) << "face-up tops by run: chi-square " << tops.statistic;
    const double share = static_cast<double>(dealtFromLastRuns) / (deals * 54.0);
    EXPECT_NEAR(share, 0.5, 0.01) << "dealt cards from the last four runs";
}

// Match number 1, worked through by hand. srand48(1) starts the 48-bit state at 0x1330E;
// each lrand48 steps it to (0x5DEECE66D x state + 11) mod 2^48 and gives its high 31 bits.
// The first four are 89400484, 976015093, 1792756325 and 721524505. With 104 cards left the
// window is places 95 to 102 of the ordered deck: 89400484 mod 8 = 4 takes place 99, the 9
// of the last run. With 103 left it is 94 to 101: 976015093 mod 8 = 5 takes place 99 again,
// now the 10. Then 1792756325 mod 8 = 5 takes place 98 (an 8) from 93 to 100, and
// 721524505 mod 8 = 1 takes place 93 (a 3) from 92 to 99; and so on to the king of the last
// run, which is never drawn and ends the deal.
TEST_F(SpiderDealSource, AMatchDealIsTheLocalMixWorkedOutByHand) {
    data()->setGameType(GameData::GameType::Online);
    data()->setNumberOfSuit(2);
    data()->setMap(1);
    const std::vector<int> values = {
        9,  10, 8, 3,  12, 11, 4,  7, 11, 9,  12, 1,  8,  5,  13, 5, 4,  10, 3,  7, 11,
        2,  1,  6, 8,  9,  13, 12, 4, 2,  7,  6,  1,  5,  11, 3,  6, 8,  10, 10, 6, 3,
        2,  5,  1, 7,  2,  13, 10, 8, 9,  7,  13, 12, 3,  5,  4,  1, 12, 6,  4,  2, 13,
        10, 6,  9, 12, 5,  3,  4,  2, 12, 13, 10, 11, 11, 8,  8,  9, 7,  7,  5,  3, 13,
        4,  11, 1, 9,  1,  8,  10, 6, 2,  6,  4,  11, 9,  5,  7,  1, 2,  3,  12, 13};
    std::vector<Card> expected;
    for (int v : values) expected.emplace_back(3, v);
    TrumpModelSpider source;
    EXPECT_EQ(cardsOf(source.dealFull()), expected);
    EXPECT_EQ(data()->getNumberOfSuit(), 1) << "a match is always one suit";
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

// One generator serves the whole run: the deals of a run follow each other in its sequence,
// however quickly (the clock never reseeds it), and the same seed repeats the run.
TEST_F(SpiderDealSource, DealsOfOneRunDifferAndASeedRepeatsThem) {
    data()->setNumberOfSuit(4);
    auto twoDeals = [] {
        TrumpModelSpider source;
        std::vector<Card> first = cardsOf(source.dealFull());
        std::vector<Card> second = cardsOf(TrumpModelSpider().dealFull());
        return std::make_pair(first, second);
    };
    GameRandom::seedFromEntropy();
    auto fresh = twoDeals();
    EXPECT_NE(fresh.first, fresh.second) << "two games in the same second";

    GameRandom::setSeed(99);
    auto run1 = twoDeals();
    GameRandom::setSeed(99);
    auto run2 = twoDeals();
    EXPECT_EQ(run1, run2);
    EXPECT_NE(run1.first, run1.second);
    GameRandom::setSeed(100);
    EXPECT_NE(twoDeals(), run1);
}
