// The main menu's way back into a kept game, and what it does with one that does not play.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "cards/DealNumber.h"
#include "klondike/KlondikeAdvisor.h"
#include "klondike/SavedGame.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "screens/MainMenuScene.h"
#include "screens/ScreenTest.h"
#include "spider/SolitaireSpiderScene.h"
#include "support/LogCapture.h"

using Kind = SavedGame::Kind;

namespace {

// Each test lives through two runs of the game or more in one process: a run ends when the
// director is reset and the singletons are dropped, and the next one starts at the main menu. Only
// what was written to disk passes from one run to the next, so a test can load, alter and write
// the kept file in between.
class ResumeGameTest : public ScreenTest {
  protected:
    // A game of that kind with a few moves, kept as the game keeps it.
    SavedGame keptGame(Kind kind) {
        // Klondike makes three taps on the stock, with 0.6 seconds for each to settle, after
        // startKlondike has waited out the deal. Spider waits six seconds for its deal and then
        // makes one tap.
        if (kind == Kind::Klondike) {
            startKlondike();
            for (int i = 0; i < 3; ++i) {
                runner.tap({780, 1010});
                run(0.6);
            }
        } else {
            director()->runWithScene(SolitaireSpiderScene::createScene());
            run(6);
            runner.tap({725, 1040});
            run(1.5);
        }
        director()->reset();
        forgetProcessState();
        // An ASSERT needs a function that returns void, so a failed load is only recorded here and
        // the caller goes on with a default SavedGame.
        std::optional<SavedGame> kept = SavedGame::load(kind);
        EXPECT_TRUE(kept);
        return kept ? *kept : SavedGame();
    }
    void fromTheMenu(const char* button) {
        director()->runWithScene(MainMenuScene::createScene());
        run(0.5);
        click(button);
        // Long enough for the fade to end; until then screen() gives null.
        run(1.6);
    }
    static int tableCards() {
        int n = 0;
        // A Spider screen also passes the cast to the Klondike base, so Spider is asked for first
        // and counted through its own model. A fade or a screen without a model counts 0, which
        // fails the comparison with 52 or 104.
        auto* screen = dynamic_cast<SolitaireKlondikeScene*>(ScreenTest::screen());
        if (auto* spider = dynamic_cast<SolitaireSpiderScene*>(screen)) {
            if (!spider->getSpiderModel()) return 0;
            for (int p = 0; p < SolitaireSpiderViewModel::kPileCount; ++p)
                n += static_cast<int>(spider->getSpiderModel()->getFieldRow(p).size());
        } else if (screen && screen->getModel()) {
            for (int p = 0; p < SolitaireKlondikeViewModel::kPileCount; ++p)
                n += static_cast<int>(screen->getModel()->getFieldRow(p).size());
        }
        return n;
    }
};

struct SpoiltCase {
    const char* label;
    Kind kind;
    const char* button;
    std::function<void(SavedGame&)> spoil;
};

// Each row spoils one thing in a game that was sound when kept. The deal number wraps so that it
// stays within 1 to kLast: 5 becomes 6, and kLast itself becomes 1. The undo row puts card 1 where
// card 0 stood in the first step of their histories.
const SpoiltCase kSpoilt[] = {
    {"a Klondike stock card face up", Kind::Klondike, "Button_Solitaire",
     [](SavedGame& g) {
         for (SavedGame::Card& c : g.cards)
             if (c.now.pile == 12) c.now.down = false;
     }},
    {"a Klondike undo step with two cards in one place", Kind::Klondike, "Button_Solitaire",
     [](SavedGame& g) { g.cards[1].history[0].at = g.cards[0].history[0].at; }},
    // The table would name one deal and Replay deal another.
    {"a Klondike game under another deal's number", Kind::Klondike, "Button_Solitaire",
     [](SavedGame& g) { g.dealNumber = g.dealNumber % DealNumber::kLast + 1; }},
    {"a Spider stock packet turned face up", Kind::Spider, "Button_Spider",
     [](SavedGame& g) {
         for (SavedGame::Card& c : g.cards)
             if (c.now.pile == 18) c.now.down = false;
     }},
};

}  // namespace

TEST_F(ResumeGameTest, AKeptGameThatDoesNotPlayIsSetAsideAndAFreshDealIsMade) {
    for (const SpoiltCase& c : kSpoilt) {
        SCOPED_TRACE(c.label);
        SavedGame game = keptGame(c.kind);
        // Without moves in the kept game, the zero moves checked below would not prove a fresh
        // deal.
        ASSERT_GT(game.moves, 0);
        c.spoil(game);
        ASSERT_TRUE(game.write());
        testing_support::LogCapture log;
        fromTheMenu(c.button);
        // No suit question for Spider either: the kept game's suits are dealt afresh.
        EXPECT_EQ(dialog("selectsuit"), nullptr);
        run(6);
        auto* screen = dynamic_cast<SolitaireKlondikeScene*>(ScreenTest::screen());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getMoves(), 0);
        EXPECT_EQ(tableCards(), c.kind == Kind::Klondike ? 52 : 104);
        EXPECT_EQ(data()->getGameType(), GameData::GameType::Normal);
        EXPECT_TRUE(std::filesystem::exists(SavedGame::path(c.kind) + ".damaged-1"));
        EXPECT_FALSE(std::filesystem::exists(SavedGame::path(c.kind)));
        EXPECT_NE(log.text().find("cannot be played"), std::string::npos) << log.text();
        director()->reset();
        forgetProcessState();
        // Three rows share the Klondike path, so the file set aside is removed and the next row's
        // check can see only its own.
        std::filesystem::remove(SavedGame::path(c.kind) + ".damaged-1");
    }
}

// A hint's charge before the first move brings the table to rest with a new penalty, but a
// game with no move has nothing to come back to: nothing is kept, and the next start finds
// no file to refuse.
TEST_F(ResumeGameTest, AHintBeforeTheFirstMoveKeepsNoGame) {
    // The table search's hint, which always costs points. The solver's line may begin with
    // a draw, which is free, and whether its search on the other thread is done by the
    // press depends on the machine's load.
    struct AdvisorOff {
        // Initialised before the constructor's body runs, so it holds the mode in force earlier.
        // The destructor puts that back even when an ASSERT leaves the test early; the fixture's
        // TearDown does not reset the mode.
        KlondikeAdvisor::Mode was = KlondikeAdvisor::mode();
        AdvisorOff() { KlondikeAdvisor::setMode(KlondikeAdvisor::Mode::Off); }
        ~AdvisorOff() { KlondikeAdvisor::setMode(was); }
    } advisorOff;
    for (bool leaveWhileMoving : {false, true}) {
        SCOPED_TRACE(leaveWhileMoving ? "left while the hint shows" : "left at rest");
        auto* game = startKlondike();
        ASSERT_NE(game, nullptr);
        click("Button_Hint");
        ASSERT_LT(game->getPenalty(), 0) << "the deal has a move to hint at";
        // After 0.1 seconds the hint is still showing; after 3 the table has come to rest.
        run(leaveWhileMoving ? 0.1 : 3);
        EXPECT_EQ(game->getMoves(), 0);
        click("Button_Menu");
        click("Button_MainMenu");
        run(2);
        EXPECT_FALSE(std::filesystem::exists(SavedGame::path(Kind::Klondike)));
        director()->reset();
        forgetProcessState();
        testing_support::LogCapture log;
        fromTheMenu("Button_Solitaire");
        run(4);
        EXPECT_EQ(log.text().find("cannot be played"), std::string::npos) << log.text();
        EXPECT_FALSE(std::filesystem::exists(SavedGame::path(Kind::Klondike) + ".damaged-1"));
        director()->reset();
        forgetProcessState();
    }
}

TEST_F(ResumeGameTest, LeavingForTheMainMenuKeepsTheGameWithItsClock) {
    SavedGame game = keptGame(Kind::Klondike);
    fromTheMenu("Button_Solitaire");
    auto* screen = dynamic_cast<SolitaireKlondikeScene*>(ScreenTest::screen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getMoves(), game.moves);
    run(3);
    // Read just before the menu is opened. The kept time must equal it, so the two seconds spent
    // leaving do not count as played.
    const double played = screen->getTimePlay();
    EXPECT_GT(played, game.timePlay);
    click("Button_Menu");
    click("Button_MainMenu");
    run(2);
    std::optional<SavedGame> kept = SavedGame::load(Kind::Klondike);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->moves, game.moves);
    EXPECT_DOUBLE_EQ(kept->timePlay, played);
}

TEST_F(ResumeGameTest, AGameKeptBeforeDealNumbersResumesWithoutOneAndReplaysItsOwnCards) {
    SavedGame game = keptGame(Kind::Klondike);
    ASSERT_GT(game.dealNumber, 0);
    // Zero stands for a game without a deal number; the check above makes sure that this really
    // changes the file.
    game.dealNumber = 0;
    ASSERT_TRUE(game.write());
    fromTheMenu("Button_Solitaire");
    auto* screen = dynamic_cast<SolitaireKlondikeScene*>(ScreenTest::screen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getMoves(), game.moves);
    EXPECT_EQ(screen->getModel()->getDealNumber(), 0);
    EXPECT_EQ(screen->getChildByName("Text_DealNumber"), nullptr);
    click("Button_Menu");
    click("Button_Replay");
    run(3.5);
    auto* again = dynamic_cast<SolitaireKlondikeScene*>(ScreenTest::screen());
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, screen);
    EXPECT_EQ(again->getMoves(), 0);
    EXPECT_EQ(again->getModel()->getDealNumber(), 0);
    EXPECT_EQ(again->getChildByName("Text_DealNumber"), nullptr);
    // With no number to deal from, the replay must take its cards from the kept game, so suit and
    // value are compared index by index. The sizes are asserted first because one index runs over
    // both lists.
    const auto& cards = again->getModel()->getAllCards();
    ASSERT_EQ(cards.size(), game.cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards.at(i)->getData()->getSuit(), game.cards[i].suit) << i;
        EXPECT_EQ(cards.at(i)->getData()->getValue(), game.cards[i].value) << i;
    }
}
