#include "cards/TrumpModel.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "cards/GameRandom.h"
#include "cards/support/CardsTestEnv.h"
#include "settings/GameData.h"
#include "support/ChiSquare.h"
#include "support/LogCapture.h"

namespace {

using cardstest::CardsTest;
using testing_support::LogCapture;

int indexOf(const TrumpData* card) {
    return TrumpModel::deckIndex(card->getSuit(), card->getValue());
}

std::vector<int> indices(const engine::RefVector<TrumpData>& deal) {
    std::vector<int> out;
    for (TrumpData* card : deal) out.push_back(indexOf(card));
    return out;
}

void useMatchFile(int number) {
    GameData::getInstance()->setGameType(GameData::GameType::Online);
    GameData::getInstance()->setMap(number);
}

TEST(TrumpModelDeck, OrderIsValueBySuitsOneZeroTwoThree) {
    auto deck = TrumpModel::orderedDeck();
    ASSERT_EQ(deck.size(), 52u);
    const int suitOrder[] = {1, 0, 2, 3};
    for (int i = 0; i < 52; ++i) {
        EXPECT_EQ(deck.at(i)->getValue(), i / 4 + 1) << i;
        EXPECT_EQ(deck.at(i)->getSuit(), suitOrder[i % 4]) << i;
        EXPECT_TRUE(deck.at(i)->isReverse()) << i;
        EXPECT_EQ(indexOf(deck.at(i)), i);
    }
}

TEST(TrumpModelFile, LeadingIndexOfACardLine) {
    struct Case {
        const char* line;
        int index;
    } cases[] = {
        {"12", 12},      {"5\r", 5}, {"07", 7},           {"  7 ", 7},  {"\t9\r", 9},
        {"51 seen", 51}, {"3x", 3},  {"ab", -1},          {"-3", -1},   {"  ", -1},
        {"", -1},        {"+4", -1}, {"99999999999", 52}, {"52\r", 52},
    };
    for (const auto& c : cases) EXPECT_EQ(TrumpModel::leadingIndex(c.line), c.index) << c.line;
}

TEST(TrumpModelFile, NameKeepsTheSignOfTheNumber) {
    EXPECT_EQ(TrumpModel::dealFileName(0), "winablegames/solitaire0.txt");
    EXPECT_EQ(TrumpModel::dealFileName(275), "winablegames/solitaire275.txt");
    EXPECT_EQ(TrumpModel::dealFileName(-90), "winablegames/solitaire-90.txt");
}

TEST_F(CardsTest, ReadFileKeepsLinesOfTwoCharactersOrMore) {
    TrumpModel model;
    std::vector<std::string> lines = {"kept"};
    model.readFile("winablegames/solitaire0.txt", lines);
    ASSERT_EQ(lines.size(), 53u) << "appends after what the list held";
    EXPECT_EQ(lines[1], "0\r") << "a CR-LF line keeps its carriage return";
    EXPECT_EQ(lines[52], "51\r");

    // Blank lines, a lone carriage return and one-character lines do not count.
    std::vector<std::string> mixed;
    model.readFile("winablegames/solitaire1.txt", mixed);
    ASSERT_EQ(mixed.size(), 54u);
    EXPECT_EQ(mixed[3], "48");
    EXPECT_EQ(mixed[4], "47");
    for (const auto& line : mixed) EXPECT_GE(line.size(), 2u) << line;

    std::vector<std::string> none;
    model.readFile("winablegames/solitaire99.txt", none);
    EXPECT_TRUE(none.empty());
}

TEST_F(CardsTest, OrderedFileDealsTheOrderedDeck) {
    useMatchFile(0);
    TrumpModel model;
    auto deal = model.dealFull();
    ASSERT_EQ(deal.size(), 52u) << model.lastError();
    EXPECT_TRUE(model.lastError().empty());
    for (int j = 0; j < 52; ++j) EXPECT_EQ(indexOf(deal.at(j)), j);
    EXPECT_EQ(deal.at(0)->getSuit(), 1);
    EXPECT_EQ(deal.at(0)->getValue(), 1);
    for (TrumpData* card : deal) EXPECT_TRUE(card->isReverse());
}

// Blank, one-character and extra lines do not shift the cards; leading spaces and zeros,
// and text after the number, are read as the number.
TEST_F(CardsTest, LineRulesDoNotShiftTheCards) {
    useMatchFile(1);
    TrumpModel model;
    auto deal = model.dealFull();
    ASSERT_EQ(deal.size(), 52u) << model.lastError();
    for (int j = 0; j < 52; ++j) EXPECT_EQ(indexOf(deal.at(j)), 51 - j) << j;
}

// 31 March of a common year is day 90, so the daily deal reads file -1.
TEST_F(CardsTest, DailyFileIsNumberedByTheDayBeforeApril) {
    GameData* data = GameData::getInstance();
    data->setGameType(GameData::GameType::Daily);
    data->setYearSelect(2023);
    data->setMonthSelect(3);
    data->setDaySelect(31);
    TrumpModel model;
    auto deal = model.dealFull();
    ASSERT_EQ(deal.size(), 52u) << model.lastError();
    EXPECT_EQ(indices(deal).front(), 0);

    data->setMonthSelect(4);
    data->setDaySelect(2);  // file 1, the reversed deck
    deal = model.dealFull();
    ASSERT_EQ(deal.size(), 52u) << model.lastError();
    EXPECT_EQ(indices(deal).front(), 51);
}

TEST_F(CardsTest, UnusableFileIsReportedAndNamed) {
    struct Case {
        int file;
        const char* reason;
    } cases[] = {
        {99, "missing"},     {2, "51 card lines"},
        {3, "card line 41"}, {4, "card 5 is dealt twice"},
        {5, "card line 11"},
    };
    for (const auto& c : cases) {
        useMatchFile(c.file);
        LogCapture log;
        TrumpModel model;
        auto deal = model.dealFull();
        const std::string name = TrumpModel::dealFileName(c.file);
        EXPECT_TRUE(deal.empty()) << name;
        EXPECT_NE(model.lastError().find(name), std::string::npos) << model.lastError();
        EXPECT_NE(model.lastError().find(c.reason), std::string::npos) << model.lastError();
        EXPECT_TRUE(log.contains(name)) << "the log names " << name;
    }
}

TEST_F(CardsTest, ErrorClearsOnTheNextGoodDeal) {
    TrumpModel model;
    useMatchFile(3);
    EXPECT_TRUE(model.dealFull().empty());
    useMatchFile(0);
    EXPECT_EQ(model.dealFull().size(), 52u);
    EXPECT_TRUE(model.lastError().empty());
}

TEST_F(CardsTest, GetRandomStaysBelowItsArgument) {
    GameRandom::setSeed(7);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        const int r = TrumpModel::getRandom(5);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 5);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(TrumpModel::getRandom(1), 0);
}

TEST_F(CardsTest, ShuffledDealIsAWholeFaceDownDeck) {
    GameRandom::setSeed(12345);
    TrumpModel model;
    auto deal = model.dealFull();
    ASSERT_EQ(deal.size(), 52u);
    auto order = indices(deal);
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 52u);
    for (TrumpData* card : deal) EXPECT_TRUE(card->isReverse());
}

// One generator serves the whole run: two deals at once differ (the clock never reseeds it),
// and the same seed repeats the deals of a run one after the other.
TEST_F(CardsTest, DealsOfOneRunDifferAndASeedRepeatsThem) {
    TrumpModel model;
    EXPECT_NE(indices(model.dealFull()), indices(TrumpModel().dealFull()))
        << "two games in the same second";

    GameRandom::setSeed(99);
    const auto first = indices(model.dealFull());
    const auto second = indices(model.dealFull());
    EXPECT_NE(first, second);
    GameRandom::setSeed(99);
    EXPECT_EQ(indices(model.dealFull()), first);
    EXPECT_EQ(indices(model.dealFull()), second);
    GameRandom::setSeed(100);
    EXPECT_NE(indices(model.dealFull()), first);
}

// Every card is as likely in every place of the deal as any other, and every card is a
// face-up top of some column.
TEST_F(CardsTest, ShuffledDealsPutEveryCardAnywhereAlike) {
    GameRandom::setSeed(2026);
    const int deals = 20000;
    const std::array<std::size_t, 7> columnTops = {0, 2, 5, 9, 14, 20, 27};
    std::vector<std::vector<long>> counts(52, std::vector<long>(52, 0));
    std::set<int> tops;
    TrumpModel model;
    for (int n = 0; n < deals; ++n) {
        const auto order = indices(model.dealFull());
        for (std::size_t place = 0; place < order.size(); ++place) {
            ++counts[static_cast<std::size_t>(order[place])][place];
        }
        for (std::size_t top : columnTops) tops.insert(order[top]);
    }
    const testing_support::ChiSquare test =
        testing_support::chiSquare(counts, deals / 52.0, 52.0 / 51);
    EXPECT_TRUE(test.uniform()) << "chi-square " << test.statistic << ", at most "
                                << test.criticalValue();
    EXPECT_EQ(tops.size(), 52u);
}

// Every card can land anywhere: at the bottom or on top of a column and on top of the stock,
// the first card drawn. A shuffle that never drew the last remaining card kept the king of
// suit 3 on top of the stock in every game.
TEST_F(CardsTest, ShuffleReachesEveryPlaceWithEveryCard) {
    const std::array<int, 7> columnBottoms = {0, 1, 3, 6, 10, 15, 21};
    const std::array<int, 7> columnTops = {0, 2, 5, 9, 14, 20, 27};
    const int stockTop = 51;
    std::array<std::set<int>, 3> reached;  // deck indices seen in each kind of place
    TrumpModel model;
    for (long seed = 1; seed <= 1000; ++seed) {
        GameRandom::setSeed(seed);
        const auto order = indices(model.dealFull());
        for (int j : columnBottoms) reached[0].insert(order[j]);
        for (int j : columnTops) reached[1].insert(order[j]);
        reached[2].insert(order[stockTop]);
    }
    EXPECT_EQ(reached[0].size(), 52u) << "column bottoms";
    EXPECT_EQ(reached[1].size(), 52u) << "column tops";
    EXPECT_EQ(reached[2].size(), 52u) << "stock top";
}

}  // namespace
