/*
 * Checks the Spider table model without a screen: how a deal is laid out and saved, how cards move
 * between piles, which card may lie on which, and how a replay repeats a deal. Piles 0 to 9 are
 * the columns, 10 to 17 the run piles and 18 to 22 the stock packets. The model reads game type,
 * suit count and saved deal from the shared game data, so the fixture rebuilds that state around
 * each test, and a test that changes the type does so before it creates the next model.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cards/GameRandom.h"
#include "cards/TrumpModel.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "settings/GameData.h"
#include "spider/SolitaireSpiderViewModel.h"
#include "support/TempDir.h"

namespace {

using Model = SolitaireSpiderViewModel;

class SpiderModel : public ::testing::Test {
  protected:
    // The old singletons go first and the store directory is set before new ones are asked for, so
    // settings are read from this test's empty directory and not from an earlier test's. The fixed
    // seed makes each run deal the same cards.
    void SetUp() override {
        engine::Director::getInstance()->reset();
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreDirectory(store.path());
        engine::FileUtils::getInstance()->setSearchPaths(
            {std::string(SOLITAIRE_SOURCE_DIR) + "/res"});
        GameRandom::setSeed(21);
        data()->setNumberOfSuit(4);
        data()->setGameType(GameData::GameType::Normal);
    }
    // Drops the instances that used the temporary store and ends the fixed seed, so that later
    // tests in the same process inherit neither.
    void TearDown() override {
        engine::Director::getInstance()->reset();
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        GameRandom::seedFromEntropy();
    }
    static GameData* data() { return GameData::getInstance(); }

    // A card's state as plain values. Two tables compare equal only if suit, value, pile, place
    // and facing agree for each card in turn.
    struct Placed {
        int suit, value, pile, place;
        bool down;
        bool operator==(const Placed&) const = default;
    };
    // Copies the values out in creation order, so a snapshot stays as it was when its model
    // changes or another one is dealt.
    static std::vector<Placed> table(const Model& m) {
        std::vector<Placed> out;
        for (Trump* c : m.getAllCards()) {
            TrumpData* d = c->getData();
            out.push_back(
                {d->getSuit(), d->getValue(), d->getFieldX(), d->getFieldY(), d->isReverse()});
        }
        return out;
    }
    // Returns a plain pointer; the reference kept in the fixture lets the card outlive the local
    // one until the test ends.
    Trump* cardOf(int suit, int value) {
        engine::RefPtr<Trump> card = Trump::create(TrumpData::create(suit, value, false).get());
        keep.pushBack(card);
        return card.get();
    }

    testing_support::TempDir store;
    engine::RefVector<Trump> keep;
};

}  // namespace

TEST_F(SpiderModel, ANewTableLaysOutTheDealInColumnsAndFivePackets) {
    auto m = Model::create();
    ASSERT_NE(m, nullptr);
    // Four columns of six and six of five make 54 cards, the eight run piles start empty, and five
    // packets of ten hold the other 50: 104 in all.
    const std::vector<std::size_t> sizes = {6, 6, 6, 6, 5, 5, 5,  5,  5,  5,  0, 0,
                                            0, 0, 0, 0, 0, 0, 10, 10, 10, 10, 10};
    for (int pile = 0; pile < Model::kPileCount; ++pile) {
        EXPECT_EQ(m->getFieldRow(pile).size(), sizes[static_cast<std::size_t>(pile)]) << pile;
        for (std::size_t place = 0; place < m->getFieldRow(pile).size(); ++place) {
            TrumpData* d = m->getFieldRow(pile)[place]->getData();
            EXPECT_EQ(d->getFieldX(), pile);
            EXPECT_EQ(d->getFieldY(), static_cast<int>(place));
        }
    }
    EXPECT_EQ(m->getFieldCards().size(), 54u);
    EXPECT_TRUE(m->getDropCards().empty());
    ASSERT_EQ(m->getAllCards().size(), 104u);
    for (Trump* c : m->getAllCards()) {
        // The model deals everything face down, the top cards of the columns too.
        EXPECT_TRUE(c->getData()->isReverse());
        EXPECT_FLOAT_EQ(c->getScale(), 0.7f);
    }
    ASSERT_EQ(m->getFieldBlanks().size(), 10u);
    for (int column = 0; column < 10; ++column) {
        BlankCard* marker = m->getFieldBlank(column);
        EXPECT_EQ(m->getFieldBlanks().at(static_cast<std::size_t>(column)), marker);
        EXPECT_TRUE(marker->isField());
        EXPECT_EQ(marker->getX(), column);
        EXPECT_EQ(marker->getY(), 0);
        EXPECT_FLOAT_EQ(marker->getScale(), 0.7f);
    }
}

TEST_F(SpiderModel, DealRecordsGoToTheColumnsThenPacketByPacketAndAreSaved) {
    auto m = Model::create();
    const engine::RefVector<TrumpData>& saved = data()->savedDeal;
    ASSERT_EQ(saved.size(), 104u);
    // All cards in creation order stand for the deal in its order.
    const engine::RefVector<Trump>& all = m->getAllCards();
    for (std::size_t i = 0; i < 104; ++i) {
        EXPECT_EQ(all[i]->getData()->getSuit(), saved[i]->getSuit()) << i;
        EXPECT_EQ(all[i]->getData()->getValue(), saved[i]->getValue()) << i;
        EXPECT_NE(all[i]->getData(), saved[i]) << "the saved deal holds copies";
    }
    // Columns are filled one after another: 4 * 6 + 6 * 5 = 54, so record 53 ends column 9. A deal
    // row by row would have put it in column 3. The packets follow in tens: 54 to 63 in pile 18,
    // and 94 to 103 in pile 22.
    EXPECT_EQ(all[53]->getData()->getFieldX(), 9);
    EXPECT_EQ(all[54]->getData()->getFieldX(), 18);
    EXPECT_EQ(all[63]->getData()->getFieldX(), 18);
    EXPECT_EQ(all[94]->getData()->getFieldX(), 22);
    // The first row dealt from the stock is records 103 down to 94.
    EXPECT_EQ(m->getCloseStockCards().back(), all[103]);
    EXPECT_EQ(m->getCloseStockCards().front(), all[94]);
}

TEST_F(SpiderModel, TheNextPacketIsTheHighestThatHoldsCards) {
    auto m = Model::create();
    EXPECT_EQ(&m->getCloseStockCards(), &m->getFieldRow(22));
    for (int packet = 22; packet >= 18; --packet) {
        // Addresses are compared because the pile itself is meant, not one with equal contents.
        ASSERT_EQ(&m->getCloseStockCards(), &m->getFieldRow(packet));
        int column = 0;
        while (!m->getFieldRow(packet).empty()) {
            // The top is read anew each time, since the move takes it off the packet. Ten cards go
            // to columns 0 to 9.
            m->moveCardModel(m->getFieldRow(packet).back(), column++);
        }
    }
    // With the stock used up the result is the lowest packet, empty, so callers test for empty and
    // need no null check.
    EXPECT_EQ(&m->getCloseStockCards(), &m->getFieldRow(18));
    EXPECT_TRUE(m->getCloseStockCards().empty());
}

TEST_F(SpiderModel, MovingACardAppendsItAndLeavesTheOthersPlaces) {
    auto m = Model::create();
    Trump* moving = m->getFieldRowBack(2);
    Trump* below = m->getFieldRow(2)[4];
    ASSERT_EQ(m->moveCardModel(moving, 5), moving);
    EXPECT_EQ(m->getFieldRow(2).size(), 5u);
    EXPECT_EQ(m->getFieldRowBack(2), below);
    EXPECT_EQ(m->getFieldRow(5).size(), 6u);
    EXPECT_EQ(m->getFieldRowBack(5), moving);
    EXPECT_EQ(moving->getData()->getFieldX(), 5);
    // Column 5 held five cards at places 0 to 4, so the newcomer gets place 5.
    EXPECT_EQ(moving->getData()->getFieldY(), 5);
    EXPECT_EQ(below->getData()->getFieldY(), 4);

    // A move onto its own pile would break the place of the card; it changes nothing.
    m->moveCardModel(moving, 5);
    EXPECT_EQ(m->getFieldRow(5).size(), 6u);
    EXPECT_EQ(moving->getData()->getFieldY(), 5);
}

TEST_F(SpiderModel, IsLastIsTheTopPlaceOrAnyPlaceOfAnEmptyPile) {
    auto m = Model::create();
    // Column 0 has six cards, so its top is place 5: place 4 is covered and 6 lies beyond the
    // pile. Column 4 has five, with its top at 4.
    EXPECT_TRUE(m->isLast(0, 5));
    EXPECT_FALSE(m->isLast(0, 4));
    EXPECT_FALSE(m->isLast(0, 6));
    EXPECT_TRUE(m->isLast(4, 4));
    for (int place : {0, 3, 17}) EXPECT_TRUE(m->isLast(10, place));
}

TEST_F(SpiderModel, TheColumnRuleAsksOnlyForOneLowerAndTheDropRuleForTheSameSuitToo) {
    // The lower card is the one already lying there, the moving card the one put on it.
    struct Case {
        int lowerSuit, lowerValue, movingSuit, movingValue;
        bool sequence;
    };
    for (const Case& c :
         {Case{3, 8, 0, 7, true}, Case{0, 8, 0, 7, true}, Case{3, 9, 0, 7, false},
          Case{3, 7, 0, 7, false}, Case{3, 6, 0, 7, false}, Case{2, 2, 1, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.lowerValue << "/" << c.movingValue);
        EXPECT_EQ(Model::isSpiderSequence(cardOf(c.lowerSuit, c.lowerValue),
                                          cardOf(c.movingSuit, c.movingValue)),
                  c.sequence);
    }
    // The direction is reversed here: the second card must be one higher than the first, as a five
    // on a four, while in a column a seven goes on an eight.
    EXPECT_TRUE(Model::isSpiderDrop(cardOf(1, 4), cardOf(1, 5)));
    EXPECT_FALSE(Model::isSpiderDrop(cardOf(1, 4), cardOf(2, 5)));
    EXPECT_FALSE(Model::isSpiderDrop(cardOf(1, 5), cardOf(1, 4)));
}

TEST_F(SpiderModel, AReplayDealsTheLastFreshDealAgainAndKeepsIt) {
    auto first = Model::create();
    std::vector<Placed> dealt = table(*first);
    data()->setGameType(GameData::GameType::Replay);
    // The seed is not set again, so an equal table can only come from the saved deal.
    auto again = Model::create();
    EXPECT_EQ(table(*again), dealt);
    auto third = Model::create();
    EXPECT_EQ(table(*third), dealt) << "a replay of a replay deals it once more";
    EXPECT_EQ(data()->savedDeal.size(), 104u);

    data()->setGameType(GameData::GameType::Normal);
    auto fresh = Model::create();
    EXPECT_NE(table(*fresh), dealt);
}

TEST_F(SpiderModel, AReplayWithoutASpiderDealToRepeatDealsAnew) {
    // The last fresh deal was a Klondike one: 52 cards that no Spider table can lay out.
    data()->setGameType(GameData::GameType::Normal);
    // Puts the records of a single ordered deck in place of the saved deal; the replay has to
    // notice that they are not 104, deal afresh and overwrite them.
    data()->savedDeal.clear();
    for (TrumpData* record : TrumpModel::orderedDeck()) data()->savedDeal.pushBack(record);
    data()->setGameType(GameData::GameType::Replay);
    auto m = Model::create();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getAllCards().size(), 104u);
    EXPECT_EQ(m->getFieldCards().size(), 54u);
    EXPECT_EQ(data()->savedDeal.size(), 104u) << "the new deal is the one a replay repeats";
}
