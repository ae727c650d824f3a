/*
 * These tests play the opening of a game on a clock they advance themselves, checking when the
 * model appears, how the cards fly out and turn, and what replay and new game deal. The deal file
 * and game type must be in place before the screen is shown, because the cards are dealt by the
 * running scene after a delay. Advances add up, so each expectation holds for the total time
 * passed so far. After a replay or new game a different scene runs, and the table helper must be
 * pointed at it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "klondike_scene/KlondikeTable.h"
#include "support/LogCapture.h"

using klondike_test::Deal;
using klondike_test::KlondikeTable;

namespace {

// Counts direct children only. Other nodes on the screen fail the cast and add nothing.
int cardChildren(const SolitaireKlondikeScene* screen) {
    int n = 0;
    for (engine::Node* child : screen->getChildren()) n += dynamic_cast<Trump*>(child) ? 1 : 0;
    return n;
}

}  // namespace

TEST(KlondikeDeal, TableStaysEmptyForTheFirstSecondAndAHalf) {
    KlondikeTable t;
    t.writeDeal({});
    t.show();
    t.run.advance(1.4);
    EXPECT_EQ(t.model(), nullptr);
    EXPECT_EQ(cardChildren(t.screen), 0);
    // No listener yet: a tap on the middle of the table does not touch the bar.
    t.tapAt({480, 500});
    EXPECT_TRUE(t.screen->isBarShown());
    EXPECT_TRUE(t.takeSounds().empty());

    // Brings the total to 1.5 s, the moment the deal starts and the model comes into being.
    t.run.advance(0.1);
    ASSERT_NE(t.model(), nullptr);
    EXPECT_EQ(cardChildren(t.screen), 52);
    EXPECT_EQ(t.takeSounds(), std::vector<std::string>{"Sounds/chiabai.mp3"});
}

TEST(KlondikeDeal, CardsFlyOneEveryFiftiethAndTheTopsTurnUpAfterTheLast) {
    KlondikeTable t;
    t.writeDeal({});
    t.show();
    t.run.advance(1.5);
    ASSERT_NE(t.model(), nullptr);
    Trump* first = t.model()->getFieldRow(0).front();
    Trump* last = t.model()->getFieldRow(6).back();
    // Even the cards meant for the columns start out at the stock's position and fly from there.
    EXPECT_EQ(last->getPosition(), engine::Vec2(780, 1010));

    // The 28th card leaves at 1.35 s and lands at 1.65 s; only then do the tops turn.
    t.run.advance(1.3);
    // At 1.3 s into the deal the first card has long landed, while the last still waits for its
    // turn: 27 gaps of 0.05 s put its start at 1.35 s.
    EXPECT_EQ(first->getPosition(), engine::Vec2(180, 850));
    EXPECT_EQ(last->getPosition(), engine::Vec2(780, 1010));
    t.run.advance(0.3);
    // At 1.6 s the last card is still in the air and must be face down.
    EXPECT_TRUE(last->getData()->isReverse());
    t.run.advance(0.1);
    // At 1.7 s it has landed. Six face-down cards lie under it, each taking a step of 20, so it
    // rests at 850 - 120 = 730.
    EXPECT_EQ(last->getPosition(), engine::Vec2(780, 850 - 20 * 6));
    EXPECT_FALSE(last->getData()->isReverse());
    t.settle();
    // The tops turn silently; the one turn-over sound comes 1.8 s after the deal began.
    EXPECT_EQ(t.takeSounds(),
              (std::vector<std::string>{"Sounds/chiabai.mp3", "Sounds/latbai.mp3"}));

    for (int column = 0; column < 7; ++column) {
        const auto& cards = t.model()->getFieldRow(column);
        ASSERT_EQ(cards.size(), static_cast<std::size_t>(column + 1));
        for (int n = 0; n <= column; ++n) {
            EXPECT_EQ(cards[n]->getData()->isReverse(), n < column) << column << "/" << n;
            EXPECT_EQ(cards[n]->getPosition(), engine::Vec2(180 + 100 * column, 850 - 20 * n));
            // The drawing order grows along a column and from column to column: column 0 has 0,
            // and the top of column 6 has 6 + 6 = 12.
            EXPECT_EQ(cards[n]->getLocalZOrder(), column + n);
        }
    }
    for (Trump* card : t.model()->getCloseStockCards()) {
        EXPECT_EQ(card->getPosition(), engine::Vec2(780, 1010));
        EXPECT_TRUE(card->getData()->isReverse());
    }
    EXPECT_EQ(t.model()->getCloseStockCards().size(), 24u);
    EXPECT_EQ(t.label("Text_Score"), "0");
}

TEST(KlondikeDeal, TheDealFileDecidesWhereEachCardLies) {
    KlondikeTable t;
    Deal deal;
    deal.columns[0] = "Ah";
    deal.columns[3] = "Ks";
    deal.stockTop = "Qd 2c";
    t.deal(deal);
    EXPECT_EQ(t.pile(0), "Ah");
    EXPECT_EQ(t.model()->getFieldRowBack(3), t.card("Ks"));
    EXPECT_EQ(t.model()->getCloseStockCards().back(), t.card("Qd"));
    // The first card named is the top of the stock, index 23 of 24, so the second lies just below
    // it at 22.
    EXPECT_EQ(t.model()->getCloseStockCards().at(22), t.card("2c"));
}

TEST(KlondikeDeal, AnUnusableDealLeavesAnEmptyTableThatStillAnswers) {
    testing_support::LogCapture log;
    KlondikeTable t;
    // Three numbers cannot make a deck of 52, so dealing fails once the scene tries it.
    t.deals.write("winablegames/solitaire0.txt", "1\n2\n3\n");
    t.show();
    t.run.advance(4);
    EXPECT_EQ(t.model(), nullptr);
    EXPECT_EQ(cardChildren(t.screen), 0);
    EXPECT_GE(log.countAtLeast(engine::Log::Level::Error), 1u);
    EXPECT_TRUE(t.takeSounds().empty());

    // With no model to search or step back in, both buttons must return without counting a move or
    // a charge.
    t.press("Button_Hint");
    t.press("Button_Undo");
    EXPECT_EQ(t.screen->getMoves(), 0);
    EXPECT_EQ(t.screen->getPenalty(), 0);
    t.tapAt({480, 500});
    // The table listens for taps even though nothing was dealt, as the bar reacts.
    EXPECT_FALSE(t.screen->isBarShown());
    t.run.advance(5);
    // The playing time does not run without a deal.
    EXPECT_EQ(t.screen->getTimePlay(), 0);
}

TEST(KlondikeDeal, ReplayAfterANormalGameDealsTheSameCardsAgain) {
    KlondikeTable t;
    t.data()->setGameType(GameData::GameType::Normal);
    GameRandom::setSeed(7);
    t.deal();
    std::vector<klondike_test::CardState> before = t.snapshot();

    t.screen->replayGame();
    EXPECT_EQ(t.data()->getGameType(), GameData::GameType::Replay);
    t.run.advance(1.6);  // the fade
    // The helper has to switch to the new scene first. If that fails inside it, the test stops
    // here rather than compare the wrong table.
    ASSERT_NO_FATAL_FAILURE(t.takeOverReplay());
    EXPECT_EQ(t.snapshot(), before);
}

TEST(KlondikeDeal, ReplayOfADailyGameStaysDailyAndNewGameIsNormal) {
    KlondikeTable t;
    t.deal();
    t.screen->replayGame();
    EXPECT_EQ(t.data()->getGameType(), GameData::GameType::Daily);
    t.run.advance(2);
    // The replay runs in a new scene, so the old screen pointer must not be used any more. The new
    // screen is that scene's first child.
    t.screen = dynamic_cast<SolitaireKlondikeScene*>(
        engine::Director::getInstance()->getRunningScene()->getChildren().front());
    EXPECT_TRUE(t.find("Text_Daily")->isVisible()) << "the replayed daily game names its date";
    t.screen->newGame();
    EXPECT_EQ(t.data()->getGameType(), GameData::GameType::Normal);
    t.run.advance(2);
    t.screen = dynamic_cast<SolitaireKlondikeScene*>(
        engine::Director::getInstance()->getRunningScene()->getChildren().front());
    EXPECT_FALSE(t.find("Text_Daily")->isVisible());
}
