/*
 * These tests pin down the table model on its own, with no screen: how a deal is built from a
 * seed, a numbered file or the saved deal, what a bad deal leaves behind, and how moves, queries
 * and the two stacking rules behave. Columns are piles 0 to 6, foundations 7 to 10, the waste 11
 * and the stock 12. Model::create takes no arguments, so game type, map number, draw count and
 * seed must be set in GameData and GameRandom before it is called. A fresh deal also rewrites the
 * shared saved deal, which a later replay reads.
 */
#include "klondike/SolitaireKlondikeViewModel.h"

#include <gtest/gtest.h>

#include <vector>

#include "cards/GameRandom.h"
#include "cards/TrumpModel.h"
#include "cards/support/CardsTestEnv.h"
#include "settings/GameData.h"
#include "support/LogCapture.h"

namespace {

using Model = SolitaireKlondikeViewModel;

// Fixture whose helpers only prepare shared state. A test picks its source of cards first and
// creates the model afterwards.
class ModelTest : public cardstest::CardsTest {
  protected:
    void SetUp() override {
        CardsTest::SetUp();
        // The saved deal lives in a singleton, so it is emptied here. The replay test counts on
        // finding none at its start.
        GameData::getInstance()->savedDeal.clear();
    }
    // Online is the type under which create reads the deal file with this number. It stays set
    // until another type is chosen.
    static void useFile(int number) {
        GameData::getInstance()->setGameType(GameData::GameType::Online);
        GameData::getInstance()->setMap(number);
    }
    // The seed is set right before create so that nothing else draws random numbers in between.
    // The game type is left as it stands, so this must not follow useFile when a shuffle is
    // wanted.
    static engine::RefPtr<Model> shuffled(long seed) {
        GameRandom::setSeed(seed);
        return Model::create();
    }
};

// A card's identity, pile, index and facing held by value, so a recorded layout does not change
// when the cards move later.
struct Place {
    int suit, value, pile, place;
    bool down;
    bool operator==(const Place&) const = default;
};

Place placeOf(const TrumpData* d) {
    return {d->getSuit(), d->getValue(), d->getFieldX(), d->getFieldY(), d->isReverse()};
}

// Follows the order of getAllCards, so two layouts are equal only if each dealt position holds the
// same card in the same place and facing.
std::vector<Place> layout(const Model& model) {
    std::vector<Place> out;
    for (Trump* c : model.getAllCards()) out.push_back(placeOf(c->getData()));
    return out;
}

// An ASSERT in here ends only this helper, not the test that called it, so the caller goes on
// after a failure.
void expectDealtTable(Model& model) {
    ASSERT_TRUE(model.isDealValid()) << model.getDealError();
    EXPECT_EQ(model.getAllCards().size(), 52u);
    for (int pile = 0; pile < Model::kPileCount; ++pile) {
        const auto& row = model.getFieldRow(pile);
        // The columns take 1 + 2 + ... + 7 = 28 cards and the stock the other 24, which makes 52.
        // Foundations and waste start empty.
        size_t expected = pile < 7 ? pile + 1 : pile == 12 ? 24 : 0;
        ASSERT_EQ(row.size(), expected) << "pile " << pile;
        for (size_t i = 0; i < row.size(); ++i) {
            EXPECT_EQ(row.at(i)->getData()->getFieldX(), pile);
            EXPECT_EQ(row.at(i)->getData()->getFieldY(), static_cast<int>(i));
            EXPECT_TRUE(row.at(i)->getData()->isReverse());
        }
    }
    // Dealing order: the columns from column 0, each bottom first, then the stock.
    size_t next = 0;
    // The index runs on across piles: column 6 begins at 21, after 1 + 2 + ... + 6 cards, and the
    // stock at 28.
    for (int pile : {0, 1, 2, 3, 4, 5, 6, 12}) {
        for (Trump* c : model.getFieldRow(pile)) EXPECT_EQ(model.getAllCards().at(next++), c);
    }
}

TEST_F(ModelTest, ShuffledDealFillsColumnsAndStock) {
    auto model = shuffled(5);
    ASSERT_TRUE(model);
    expectDealtTable(*model);
}

TEST_F(ModelTest, MarkersStandForTheirPiles) {
    auto model = shuffled(5);
    for (int c = 0; c < 7; ++c) {
        BlankCard* m = model->getFieldBlank(c);
        EXPECT_TRUE(m->isField());
        EXPECT_EQ(m->getX(), c);
        EXPECT_EQ(m->getY(), 0);
        EXPECT_EQ(model->getFieldBlanks().at(c), m);
    }
    for (int i = 0; i < 4; ++i) {
        BlankCard* m = model->getDropBlank(i);
        EXPECT_FALSE(m->isField());
        // Foundation markers carry the pile number, not the foundation's own index: marker 0 says
        // 7 and marker 3 says 10.
        EXPECT_EQ(m->getX(), 7 + i);
        EXPECT_EQ(model->getDropBlanks().at(i), m);
    }
    EXPECT_EQ(model->getStockBlank()->getX(), 12);
    EXPECT_FALSE(model->getStockBlank()->isField());
    EXPECT_EQ(model->getFieldBlanks().size(), 7u);
    EXPECT_EQ(model->getDropBlanks().size(), 4u);
}

// Deck index i is value i / 4 + 1 in suit order 1, 0, 2, 3.
TEST_F(ModelTest, OrderedFileDealsAceOfSuitOneAloneInColumnZero) {
    useFile(0);
    auto model = Model::create();
    expectDealtTable(*model);
    EXPECT_EQ(placeOf(model->getFieldRow(0).at(0)->getData()), (Place{1, 1, 0, 0, true}));
    EXPECT_EQ(placeOf(model->getFieldRow(1).at(0)->getData()), (Place{0, 1, 1, 0, true}));
    EXPECT_EQ(placeOf(model->getFieldRow(1).at(1)->getData()), (Place{2, 1, 1, 1, true}));
    EXPECT_EQ(placeOf(model->getFieldRow(2).at(0)->getData()), (Place{3, 1, 2, 0, true}));
    // Column 6 ends with deck index 27: 27 / 4 + 1 = 7, and remainder 3 picks the last suit in the
    // order, 3.
    EXPECT_EQ(placeOf(model->getFieldRowBack(6)->getData()), (Place{3, 7, 6, 6, true}));
    // The stock starts at index 28, so value 28 / 4 + 1 = 8 in suit 1, and ends at index 51 with
    // value 13 in suit 3.
    EXPECT_EQ(placeOf(model->getFieldRow(12).at(0)->getData()), (Place{1, 8, 12, 0, true}));
    EXPECT_EQ(placeOf(model->getFieldRowBack(12)->getData()), (Place{3, 13, 12, 23, true}));
}

TEST_F(ModelTest, NewDealRefillsTheSavedDealWithCopies) {
    auto first = shuffled(1);
    auto second = shuffled(2);
    const auto& saved = GameData::getInstance()->savedDeal;
    // Still 52 after two deals: the second deal replaces the records of the first instead of
    // adding to them.
    ASSERT_EQ(saved.size(), 52u);
    for (size_t i = 0; i < 52; ++i) {
        const TrumpData* dealt = second->getAllCards().at(i)->getData();
        EXPECT_NE(saved.at(i), dealt) << "a copy, not the card on the table";
        EXPECT_EQ(saved.at(i)->getSuit(), dealt->getSuit());
        EXPECT_EQ(saved.at(i)->getValue(), dealt->getValue());
        EXPECT_TRUE(saved.at(i)->isReverse());
    }
    EXPECT_NE(layout(*first), layout(*second));
}

TEST_F(ModelTest, ReplayRepeatsTheDealAndLeavesTheSavedDealAlone) {
    auto original = shuffled(3);
    // Taken before the moves below, since those change the pile, place and facing that a layout
    // records.
    const auto dealt = layout(*original);
    // The game goes on: cards move and turn on the original table.
    original->getFieldRowBack(6)->getData()->setReverse(false);
    original->moveCardModel(original->getFieldRowBack(6), 8);

    // Both the pointers and the contents are kept, so the checks below notice a record that was
    // swapped as well as one that was altered.
    std::vector<const TrumpData*> savedRecords;
    std::vector<Place> savedPlaces;
    for (TrumpData* d : GameData::getInstance()->savedDeal) {
        savedRecords.push_back(d);
        savedPlaces.push_back(placeOf(d));
    }
    GameData::getInstance()->setGameType(GameData::GameType::Replay);
    // The second round shows that a replay does not use up or disturb the saved deal it was built
    // from.
    for (int round = 0; round < 2; ++round) {
        auto replay = Model::create();
        expectDealtTable(*replay);
        EXPECT_EQ(layout(*replay), dealt);
        const auto& saved = GameData::getInstance()->savedDeal;
        ASSERT_EQ(saved.size(), 52u);
        for (size_t i = 0; i < 52; ++i) {
            EXPECT_EQ(saved.at(i), savedRecords[i]);
            EXPECT_EQ(placeOf(saved.at(i)), savedPlaces[i]);
            // The replayed table has card data of its own, so play on it cannot reach the saved
            // records.
            EXPECT_NE(replay->getAllCards().at(i)->getData(), saved.at(i));
        }
    }
}

// An unusable deal never becomes a half-dealt table: the model says so, every pile is empty,
// the markers are there, the queries answer, and the saved deal still holds the last game.
TEST_F(ModelTest, UnusableDealLeavesAnEmptyTableAndSaysSo) {
    auto last = shuffled(4);
    // A copy of the list, to be compared element by element after each failed deal.
    const auto lastSaved = GameData::getInstance()->savedDeal;
    for (int file : {99, 2, 3, 4}) {
        useFile(file);
        // The capture has to exist before create, because the deal is read and the error logged in
        // there.
        testing_support::LogCapture log;
        auto model = Model::create();
        ASSERT_TRUE(model);
        EXPECT_FALSE(model->isDealValid());
        EXPECT_NE(model->getDealError().find(TrumpModel::dealFileName(file)), std::string::npos)
            << model->getDealError();
        EXPECT_TRUE(log.contains(TrumpModel::dealFileName(file)));
        EXPECT_TRUE(model->getAllCards().empty());
        for (int pile = 0; pile < Model::kPileCount; ++pile) {
            EXPECT_TRUE(model->getFieldRow(pile).empty());
            // An empty pile has no top card, and the query answers with null, so callers must
            // check before using it.
            EXPECT_EQ(model->getFieldRowBack(pile), nullptr);
        }
        EXPECT_EQ(model->getFieldBlanks().size(), 7u);
        EXPECT_NE(model->getStockBlank(), nullptr);
        EXPECT_TRUE(model->getHintCards().empty());
        EXPECT_EQ(model->getDraggableStockRow(), nullptr);
        const auto& saved = GameData::getInstance()->savedDeal;
        ASSERT_EQ(saved.size(), 52u);
        for (size_t i = 0; i < 52; ++i) EXPECT_EQ(saved.at(i), lastSaved.at(i));
    }
}

TEST_F(ModelTest, ReplayWithoutAWholeSavedDealIsReported) {
    GameData::getInstance()->setGameType(GameData::GameType::Replay);
    auto none = Model::create();
    EXPECT_FALSE(none->isDealValid());
    EXPECT_TRUE(none->getAllCards().empty());

    GameData::getInstance()->setGameType(GameData::GameType::Normal);
    // The returned model is dropped at once. The call is made only for its side effect of filling
    // the saved deal.
    shuffled(8);
    auto& saved = GameData::getInstance()->savedDeal;
    // The list still has 52 entries, so a count alone would accept it. The deal is refused because
    // one card occurs twice and another is therefore absent.
    saved.replace(51, saved.at(0)->copy());  // one card twice
    GameData::getInstance()->setGameType(GameData::GameType::Replay);
    auto doubled = Model::create();
    EXPECT_FALSE(doubled->isDealValid());
    EXPECT_TRUE(doubled->getCloseStockCards().empty());
}

// A card that lies in no pile, enough for the stacking rules, which are static and look only at
// the two cards.
engine::RefPtr<Trump> loose(int suit, int value) {
    return Trump::create(TrumpData::create(suit, value, false));
}

// The first argument is the card lying on the table, the second the one being moved. Suits 1 and 2
// share one colour, 0 and 3 the other, so a 6 of suit 0 goes on a 7 of suit 1 but a 6 of suit 2
// does not.
TEST_F(ModelTest, TableauTakesTheOtherColourOneLower) {
    struct Case {
        int lowerSuit, lowerValue, movingSuit, movingValue;
        bool fits;
    } cases[] = {
        {1, 7, 0, 6, true}, {1, 7, 2, 6, false}, {1, 7, 0, 5, false}, {1, 7, 3, 6, true},
        {0, 7, 1, 6, true}, {0, 7, 2, 6, true},  {0, 7, 3, 6, false}, {3, 13, 2, 12, true},
        {2, 2, 0, 1, true}, {1, 6, 0, 7, false}, {2, 1, 3, 0, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Model::isKlondikeSequence(loose(c.lowerSuit, c.lowerValue),
                                            loose(c.movingSuit, c.movingValue)),
                  c.fits)
            << c.movingSuit << "/" << c.movingValue << " on " << c.lowerSuit << "/" << c.lowerValue;
    }
}

TEST_F(ModelTest, FoundationTakesTheSameSuitOneHigher) {
    // The direction is the reverse of the columns: a 13 goes on a 12 of its suit, while a 2 on a 3
    // and a 5 on a 5 are refused.
    struct Case {
        int topSuit, topValue, movingSuit, movingValue;
        bool fits;
    } cases[] = {
        {3, 2, 3, 3, true},   {3, 2, 0, 3, false}, {3, 2, 3, 4, false},
        {1, 12, 1, 13, true}, {1, 3, 1, 2, false}, {2, 5, 2, 5, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            Model::isKlondikeDrop(loose(c.topSuit, c.topValue), loose(c.movingSuit, c.movingValue)),
            c.fits)
            << c.movingSuit << "/" << c.movingValue << " on " << c.topSuit << "/" << c.topValue;
    }
}

TEST_F(ModelTest, MoveCardPutsItOnTopOfTheTarget) {
    auto model = shuffled(6);
    Trump* top = model->getFieldRowBack(3);
    EXPECT_EQ(model->moveCardModel(top, 5), top);
    // Column 3 was dealt four cards and keeps three. Column 5 held six, at places 0 to 5, so the
    // newcomer gets place 6.
    EXPECT_EQ(model->getFieldRow(3).size(), 3u);
    EXPECT_EQ(model->getFieldRowBack(5), top);
    EXPECT_EQ(top->getData()->getFieldX(), 5);
    EXPECT_EQ(top->getData()->getFieldY(), 6);

    // A group moves bottom card first; the cards above keep their places until they move.
    Trump* lower = model->getFieldRow(6).at(4);
    Trump* upper = model->getFieldRow(6).at(5);
    model->moveCardModel(lower, 7);
    // Taking out the lower card slides this one to index 4, yet its recorded place stays 5. Place
    // and index differ until the card itself moves.
    EXPECT_EQ(upper->getData()->getFieldY(), 5);
    EXPECT_EQ(model->getFieldRow(6).at(4), upper);
    model->moveCardModel(upper, 7);
    EXPECT_EQ(lower->getData()->getFieldY(), 0);
    EXPECT_EQ(upper->getData()->getFieldY(), 1);
    EXPECT_EQ(model->getDropRow(7).size(), 2u);

    // Back onto its own pile: it ends on top, numbered by its index there.
    model->moveCardModel(lower, 7);
    EXPECT_EQ(model->getFieldRowBack(7), lower);
    EXPECT_EQ(lower->getData()->getFieldY(), 1);
    EXPECT_EQ(model->getDropRow(7).size(), 2u);
    EXPECT_EQ(model->getAllCards().size(), 52u);
}

TEST_F(ModelTest, QueriesListThePilesInOrder) {
    auto model = shuffled(7);
    auto field = model->getFieldCards();
    ASSERT_EQ(field.size(), 28u);
    EXPECT_EQ(field.at(0), model->getFieldRow(0).at(0));
    EXPECT_EQ(field.at(27), model->getFieldRowBack(6));
    EXPECT_TRUE(model->getDropCards().empty());
    EXPECT_EQ(model->getCloseStockCards().size(), 24u);
    // Compares addresses: this query hands out the pile itself, so its contents follow later
    // moves, unlike the list from getFieldCards.
    EXPECT_EQ(&model->getCloseStockCards(), &model->getFieldRow(12)) << "the list itself";
    EXPECT_EQ(model->getDraggableStockRow(), nullptr);
    EXPECT_EQ(model->getHintCards().size(), 28u) << "an empty waste adds nothing";

    Trump* drawn = model->getFieldRowBack(12);
    model->moveCardModel(drawn, 11);
    Trump* ace = model->getFieldRow(2).at(0);
    // The model moves whatever it is told to. This card need not be an ace, because the stacking
    // rules are separate checks left to the caller.
    model->moveCardModel(ace, 9);
    EXPECT_EQ(model->getDraggableStockRow(), drawn);
    auto hints = model->getHintCards();
    // The columns are down to 27 cards after one left column 2, and the waste card makes 28 again.
    ASSERT_EQ(hints.size(), 28u);
    EXPECT_EQ(hints.at(0), drawn) << "the waste card first";
    EXPECT_EQ(hints.at(1), model->getFieldRow(0).at(0));
    auto touch = model->getTouchCards();
    // Also 28, but made up differently: 27 column cards and one on a foundation, without the
    // waste.
    EXPECT_EQ(touch.size(), 28u);
    EXPECT_EQ(touch.back(), ace) << "foundations after the columns";
    EXPECT_FALSE(touch.contains(drawn));
    EXPECT_EQ(model->getDropCards().size(), 1u);

    // A query's list is the caller's: emptying it leaves the table alone.
    field.clear();
    EXPECT_EQ(model->getFieldCards().size(), 27u);
}

TEST_F(ModelTest, IsLastOnlyForTheTopPlaceOrAnEmptyPile) {
    auto model = shuffled(9);
    // In a pile that holds cards, only the exact top index counts: column 6 ends at 6, so place 7
    // is not last. In an empty pile any of the tried places is, even -1.
    struct Case {
        int pile, place;
        bool last;
    } cases[] = {
        {0, 0, true}, {3, 3, true}, {3, 2, false},  {12, 23, true}, {12, 0, false},
        {8, 0, true}, {8, 5, true}, {14, -1, true}, {6, 7, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model->isLast(c.pile, c.place), c.last) << c.pile << "/" << c.place;
    }
}

// The settings' draw count at the deal holds for the whole game; a later change waits for
// the next table.
TEST_F(ModelTest, DropCountIsTheSettingsAtTheDeal) {
    auto model = shuffled(10);
    EXPECT_EQ(model->getDropCount(), 1);
    GameData::getInstance()->setDropCount(3);
    EXPECT_EQ(model->getDropCount(), 1);
    EXPECT_EQ(shuffled(11)->getDropCount(), 3);
}

}  // namespace
