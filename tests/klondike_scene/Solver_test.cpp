// The solver in the player's hands: numbered deals, hints that follow a winning line, the
// words for a lost table, and a frame loop that never waits for a search.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cards/DealNumber.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Scheduler.h"
#include "klondike/KlondikeAdvisor.h"
#include "klondike/WinnableDeal.h"
#include "klondike_scene/KlondikeTable.h"
#include "screens/AutoLayer.h"
#include "screens/PlayDealLayer.h"
#include "solver/KlondikeMove.h"
#include "solver/KlondikeSolver.h"

using klondike_test::KlondikeTable;

namespace {

constexpr int kFoundationPile = 7;

int foundationCards(KlondikeTable& t) {
    int cards = 0;
    for (int pile = kFoundationPile; pile < kFoundationPile + 4; ++pile)
        cards += static_cast<int>(t.model()->getFieldRow(pile).size());
    return cards;
}

// Deals deal `number` as a fresh random deal.
void dealNumber(KlondikeTable& t, long number, int draw) {
    t.data()->setGameType(GameData::GameType::Normal);
    t.data()->setDropCount(draw);
    t.data()->nextDealNumber = number;
    t.showDealt();
}

// Makes `move` as a player would: a tap on the stock, a tap on a card for its foundation,
// a drag onto a column. The cards are still on their way after it.
void play(KlondikeTable& t, const solver::KlondikeMove& move) {
    using Kind = solver::KlondikeMove::Kind;
    SolitaireKlondikeViewModel* m = t.model();
    if (move.kind != Kind::Move) {
        auto& stock = m->getCloseStockCards();
        t.tapAt(stock.empty() ? t.screen->cardPosition(klondike_test::kStock, 0)
                              : stock.back()->getPosition());
    } else {
        auto& from = m->getFieldRow(move.from);
        Trump* card = from.at(from.size() - static_cast<size_t>(move.count));
        if (move.to >= kFoundationPile) {
            t.tapAt(card->getPosition());
        } else {
            // A card under others is held by the strip that shows above them.
            const engine::Vec2 grip(0, move.count > 1 ? 40 : 0);
            const int place = static_cast<int>(m->getFieldRow(move.to).size());
            t.dragFinger(card->getPosition() + grip, t.screen->cardPosition(move.to, place) + grip);
        }
    }
}

// Steps frames until the solver's thread has done what `done` asks (a guard against a
// test that would never end, not a clock).
template <class Done>
void framesUntil(KlondikeTable& t, Done done) {
    for (int frame = 0; frame < 1'000'000 && !done(); ++frame) t.run.frames(1);
    ASSERT_TRUE(done());
}

// "Play deal…" from the in-game menu.
void openPlayDeal(KlondikeTable& t, PlayDealLayer*& entry) {
    t.press("Button_Menu");
    t.press("Button_PlayDeal", t.find("menulayer"));
    entry = dynamic_cast<PlayDealLayer*>(t.screen->getChildByName(PlayDealLayer::kName));
    ASSERT_NE(entry, nullptr);
}

}  // namespace

TEST(KlondikeDealNumber, ANumberDealsTheSameCardsOnEveryRunAndReplay) {
    // The first four cards dealt: column 0, then column 1 (one face down, its top), then the
    // bottom of column 2.
    struct Case {
        long number;
        const char* column0;
        const char* column1;
        const char* column2Bottom;
    };
    const Case cases[] = {
        {1, "7c", "#2h 3h", "8s"},
        {12345, "Jh", "#7d Js", "Jc"},
        {DealNumber::kLast, "2s", "#Ad 2d", "Jh"},
    };
    for (const Case& c : cases) {
        KlondikeTable t;
        dealNumber(t, c.number, 1);
        EXPECT_EQ(t.model()->getDealNumber(), c.number);
        EXPECT_EQ(t.pile(0), c.column0) << c.number;
        EXPECT_EQ(t.pile(1), c.column1) << c.number;
        EXPECT_EQ(t.pile(2).substr(1, 2), c.column2Bottom) << c.number;
        EXPECT_EQ(t.label("Text_DealNumber", t.screen), "Deal " + std::to_string(c.number));
        const std::string deal = t.pile(6) + "|" + t.pile(klondike_test::kStock);
        t.screen->replayGame();
        t.run.advance(1.6);  // the fade
        ASSERT_NO_FATAL_FAILURE(t.takeOverReplay());
        EXPECT_EQ(t.model()->getDealNumber(), c.number);
        EXPECT_EQ(t.pile(6) + "|" + t.pile(klondike_test::kStock), deal);
        EXPECT_EQ(t.label("Text_DealNumber", t.screen), "Deal " + std::to_string(c.number));
    }
}

TEST(KlondikeDealNumber, RandomDealsHaveNumbersAndDealFilesNone) {
    KlondikeTable t;
    t.deal();
    EXPECT_EQ(t.model()->getDealNumber(), 0);
    EXPECT_EQ(t.find("Text_DealNumber"), nullptr);
    GameRandom::setSeed(7);
    t.data()->setGameType(GameData::GameType::Normal);
    t.showDealt();
    const long first = t.model()->getDealNumber();
    EXPECT_TRUE(DealNumber::isValid(first));
    t.showDealt();
    EXPECT_NE(t.model()->getDealNumber(), first);
}

TEST(KlondikeDealNumber, PlayDealDealsTheNumberTypedOnTheKeypadOrTheKeyboard) {
    KlondikeTable t;
    dealNumber(t, 1, 1);
    PlayDealLayer* entry = nullptr;
    ASSERT_NO_FATAL_FAILURE(openPlayDeal(t, entry));
    // A leading zero is not taken; Delete takes the last digit back.
    for (const char* key : {"Button_0", "Button_1", "Button_2", "Button_9", "Button_Delete"})
        t.press(key, entry);
    EXPECT_EQ(entry->getDigits(), "12");
    auto* keys = engine::Director::getInstance()->getEventDispatcher();
    for (int key : {engine::kKey0 + 3, engine::kKey0 + 4, engine::kKeyBackspace, engine::kKey0 + 4,
                    engine::kKey0 + 5})
        keys->dispatchKeyReleased(key);
    EXPECT_EQ(t.label("Text_Number", entry), "12345");
    t.press("Button_Play", entry);
    t.run.advance(1.6);  // the fade
    ASSERT_NO_FATAL_FAILURE(t.takeOverReplay());
    EXPECT_EQ(t.model()->getDealNumber(), 12345);
    EXPECT_EQ(t.pile(0), "Jh");
    EXPECT_EQ(t.data()->getGameType(), GameData::GameType::Normal);
}

TEST(KlondikeDealNumber, PlayDealRefusesWhatIsNoDealNumber) {
    KlondikeTable t;
    dealNumber(t, 1, 1);
    PlayDealLayer* entry = nullptr;
    ASSERT_NO_FATAL_FAILURE(openPlayDeal(t, entry));
    EXPECT_FALSE(entry->play());  // nothing typed
    for (char digit : std::string("2147483648")) entry->type(digit);
    EXPECT_FALSE(entry->play());
    EXPECT_EQ(t.label("Text_Help", entry), "No such deal: type a number from 1 to 2147483647");
    t.run.advance(2);
    EXPECT_EQ(t.model()->getDealNumber(), 1);
    // The cross goes back to the same game.
    t.press("Button_Cancel", entry);
    EXPECT_FALSE(entry->isVisible());
    EXPECT_FALSE(t.data()->isGamePause());
}

TEST(KlondikeDealNumber, TypedNumbers) {
    struct Case {
        const char* text;
        std::optional<long> number;
    };
    const Case cases[] = {{"1", 1},
                          {"2147483647", 2147483647},
                          {"0", std::nullopt},
                          {"2147483648", {}},
                          {"", {}},
                          {"12a", {}},
                          {"-5", {}},
                          {"99999999999", {}}};
    for (const Case& c : cases) EXPECT_EQ(DealNumber::parse(c.text), c.number) << c.text;
}

TEST(KlondikeSolverHint, HintAfterHintWinsTheDeal) {
    // Deals the solver wins within its inline budget under both draw counts.
    for (int draw : {1, 3}) {
        for (long number : {3L, 7L}) {
            KlondikeTable t;
            KlondikeAdvisor::setMode(KlondikeAdvisor::Mode::Inline);
            dealNumber(t, number, draw);
            int steps = 0;
            while (foundationCards(t) < 52 && steps++ < 600) {
                // The offer to finish by itself is turned down: the hints play on to the end.
                if (auto* offer = dynamic_cast<AutoLayer*>(t.find("winlayer")))
                    t.press("Button_No", offer);
                EXPECT_EQ(t.screen->isWinnable(), std::optional(true)) << "step " << steps;
                t.press("Button_Hint");
                const std::optional<solver::KlondikeMove> move = t.screen->getAdvisedMove();
                if (!move) {
                    ADD_FAILURE() << "deal " << number << " draw " << draw << " step " << steps;
                    break;
                }
                t.seconds(2);
                play(t, *move);
                // The last card starts the win's own flight of cards.
                if (foundationCards(t) < 52) t.settle();
                t.run.frames(1);
            }
            EXPECT_EQ(foundationCards(t), 52) << "deal " << number << " draw " << draw;
        }
    }
}

TEST(KlondikeSolverHint, ALineHintIsPaidOncePerTable) {
    KlondikeTable t;
    KlondikeAdvisor::setMode(KlondikeAdvisor::Mode::Inline);
    dealNumber(t, 3, 1);
    t.run.frames(1);
    const std::optional<solver::KlondikeMove> first = t.screen->getAdvisedMove();
    ASSERT_EQ(first, solver::KlondikeMove::move(6, 1, 1));  // one card onto a column
    t.press("Button_Hint");
    EXPECT_EQ(t.screen->getPenalty(), -2);
    t.seconds(2);
    t.press("Button_Hint");
    EXPECT_EQ(t.screen->getPenalty(), -2);
    t.seconds(2);
    play(t, *first);
    t.settle();
    t.run.frames(1);
    ASSERT_TRUE(t.screen->getAdvisedMove());
    t.press("Button_Hint");
    EXPECT_LT(t.screen->getPenalty(), -2);
}

TEST(KlondikeSolverHint, ALostTableSaysHowManyUndosLeadBackToAWinnableOne) {
    // The king of spades waits in the waste, column 1 is free, and the king of diamonds
    // covers the queen of spades and the ace of clubs: the diamond king has to take the free
    // column. Putting the spade king there instead leaves no move at all.
    KlondikeTable t;
    KlondikeAdvisor::setMode(KlondikeAdvisor::Mode::Inline);
    t.deal();
    t.arrange({{0, "#Ac #Qs Kd"},
               {2, "#Qd 2c"},
               {3, "#4c 3c"},
               {4, "#6c 5c"},
               {5, "#8c 7c"},
               {6, "#Kc #Qc #Jc #Tc 9c"},
               {klondike_test::kWaste, "Ks"}});
    t.run.frames(1);
    EXPECT_EQ(t.screen->isWinnable(), std::optional(true));
    t.dragAndSettle("Ks", t.screen->cardPosition(1, 0));
    ASSERT_EQ(t.pile(1), "Ks");
    t.run.frames(1);
    EXPECT_EQ(t.screen->isWinnable(), std::optional(false));
    const int score = t.screen->getScore();
    t.press("Button_Hint");
    EXPECT_EQ(t.label("Text_HintMessage", t.screen),
              "No winning line from here. Undo 1 move to get back to one.");
    EXPECT_EQ(t.screen->getScore(), score);
    // The words go after a while; undo brings back the winnable table and its line.
    t.seconds(5);
    EXPECT_EQ(t.find("Text_HintMessage")->isVisible(), false);
    t.press("Button_Undo");
    t.settle();
    t.run.frames(1);
    EXPECT_EQ(t.screen->isWinnable(), std::optional(true));
    EXPECT_EQ(t.screen->getAdvisedMove(), solver::KlondikeMove::move(0, 1, 1));
}

TEST(KlondikeSolverHint, ATableAtRestLetsAnIdleWindowSleep) {
    // Once the solver has its verdict and no card moves, nothing is due before the clock's
    // next second; a move wakes the solver at once.
    KlondikeTable t;
    KlondikeAdvisor::setMode(KlondikeAdvisor::Mode::Inline);
    dealNumber(t, 3, 1);
    // The game keeper's own frame timer is not the solver's to judge.
    t.screen->unschedule("keepGame");
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    t.run.frames(10);  // the last turn-ups of the deal
    ASSERT_EQ(t.screen->isWinnable(), std::optional(true));
    EXPECT_GT(scheduler->timeUntilNextCallback(), 0.1);
    EXPECT_FALSE(t.screen->isScheduled("advise")) << "at rest the solver looks on the clock's tick";
    const std::optional<solver::KlondikeMove> move = t.screen->getAdvisedMove();
    ASSERT_TRUE(move);
    play(t, *move);
    EXPECT_EQ(scheduler->timeUntilNextCallback(), 0);
    t.settle();
    t.run.frames(10);
    EXPECT_GT(scheduler->timeUntilNextCallback(), 0.1);
}

TEST(KlondikeSolverHint, TheFrameLoopNeverWaitsForASearch) {
    // Every search is held on the solver's thread until it is cancelled: whatever the
    // frame loop does while one runs must not wait for it, or this test would never end.
    std::atomic<int> held{0};
    std::atomic<int> released{0};
    KlondikeAdvisor::setSearchHook([&](const std::atomic<bool>& cancel) {
        ++held;
        cancel.wait(false);
        ++released;
    });
    {
        KlondikeTable t;
        KlondikeAdvisor::setMode(KlondikeAdvisor::Mode::Background);
        dealNumber(t, 3, 1);
        framesUntil(t, [&] { return held.load() == 1; });
        const float before = t.screen->getTimePlay();
        t.seconds(3);
        EXPECT_GT(t.screen->getTimePlay(), before + 2);
        EXPECT_TRUE(t.screen->isSolverSearching());
        EXPECT_EQ(t.screen->isWinnable(), std::nullopt);
        // A hint while the search runs is the table search's.
        t.press("Button_Hint");
        EXPECT_EQ(t.screen->getAdvisedMove(), std::nullopt);
        t.seconds(2);
        // A move: the held search is cancelled and the new table's search is held in turn.
        t.tapAt(t.model()->getCloseStockCards().back()->getPosition());
        t.settle();
        t.run.frames(1);
        framesUntil(t, [&] { return held.load() == 2; });
        EXPECT_GE(released.load(), 1);
        // A new deal leaves the screen while its search is held.
        const int before2 = released.load();
        dealNumber(t, 4, 1);
        framesUntil(t, [&] { return released.load() > before2; });
    }
    // Quitting: the screens are gone, and with them every held search.
    EXPECT_EQ(released.load(), held.load());
    KlondikeAdvisor::setSearchHook(nullptr);
}

TEST(KlondikeWinnableDeals, EveryNewDealIsProvedWinnableAndMarkedSo) {
    // The setting is kept in the store and read at each new deal.
    for (int draw : {1, 3}) {
        KlondikeTable t;
        KlondikeAdvisor::setMode(KlondikeAdvisor::Mode::Inline);
        WinnableDeal::setWanted(true);
        GameRandom::setSeed(draw);
        t.data()->setGameType(GameData::GameType::Normal);
        t.data()->setDropCount(draw);
        for (int game = 0; game < 3; ++game) {
            t.sceneRoot = SolitaireKlondikeScene::createScene();
            engine::Director::getInstance()->runWithScene(t.sceneRoot);
            t.screen = dynamic_cast<SolitaireKlondikeScene*>(t.sceneRoot->getChildren().front());
            t.run.advance(1.5);
            t.settle();
            const long number = t.model()->getDealNumber();
            EXPECT_EQ(t.screen->isWinnable(), std::optional(true)) << number;
            EXPECT_EQ(t.label("Text_DealNumber", t.screen),
                      "Deal " + std::to_string(number) + "  ·  winnable");
            solver::SolverOptions options;
            options.drawCount = draw;
            options.maxStates = KlondikeAdvisor::kInlineStates;
            const solver::SolverResult result =
                solver::KlondikeSolver(options).solve(solver::KlondikeDeal::shuffled(number));
            EXPECT_EQ(result.verdict, solver::Verdict::Won) << number;
        }
    }
}

TEST(KlondikeWinnableDeals, TheShippedPoolsHoldAThousandProvedNumbersEach) {
    KlondikeTable t;
    for (int draw : {1, 3}) {
        const std::vector<long> pool = WinnableDeal::pool(draw);
        ASSERT_EQ(pool.size(), 1000u) << draw;
        EXPECT_EQ(std::set<long>(pool.begin(), pool.end()).size(), pool.size());
        // A sample of them, each won on the game's own table by the solver's line.
        for (size_t i = 0; i < pool.size(); i += 97) {
            solver::SolverOptions options;
            options.drawCount = draw;
            options.maxStates = 1'000'000;
            const solver::SolverResult result =
                solver::KlondikeSolver(options).solve(solver::KlondikeDeal::shuffled(pool[i]));
            ASSERT_EQ(result.verdict, solver::Verdict::Won) << pool[i];
            dealNumber(t, pool[i], draw);
            for (const solver::KlondikeMove& move : result.line) {
                play(t, move);
                if (foundationCards(t) < 52) t.settle();
                if (auto* offer = dynamic_cast<AutoLayer*>(t.find("winlayer")))
                    t.press("Button_No", offer);
            }
            EXPECT_EQ(foundationCards(t), 52) << "deal " << pool[i] << " draw " << draw;
        }
    }
}

TEST(KlondikeWinnableDeals, OffByDefaultAndAskedNumbersAreLeftAlone) {
    KlondikeTable t;
    EXPECT_FALSE(WinnableDeal::isWanted());
    WinnableDeal::setWanted(true);
    dealNumber(t, 8, 1);  // a deal the inline search cannot decide
    EXPECT_EQ(t.model()->getDealNumber(), 8);
    EXPECT_EQ(t.label("Text_DealNumber", t.screen), "Deal 8");
}

TEST(KlondikeWinnableDeals, WithoutAProofInTimeTheDealComesFromThePoolAndIsWonByItsLine) {
    // Budgets under which no candidate is proved, on the solver's thread and inline: the
    // deal is then one of the shipped pool's numbers for the draw count in use.
    struct Case {
        const char* label;
        KlondikeAdvisor::Mode mode;
        WinnableDeal::Budget budget;
    };
    const Case cases[] = {
        {"no time", KlondikeAdvisor::Mode::Background, {.seconds = 0}},
        {"no candidates", KlondikeAdvisor::Mode::Background, {.candidates = 0}},
        {"no states", KlondikeAdvisor::Mode::Inline, {.inlineStates = 0}},
        {"too few states to prove any", KlondikeAdvisor::Mode::Inline, {.inlineStates = 1}},
    };
    for (const Case& c : cases) {
        for (int draw : {1, 3}) {
            SCOPED_TRACE(std::string(c.label) + ", draw " + std::to_string(draw));
            KlondikeTable t;
            KlondikeAdvisor::setMode(c.mode);
            WinnableDeal::setWanted(true);
            WinnableDeal::setBudget(c.budget);
            GameRandom::setSeed(draw);
            dealNumber(t, 0, draw);
            const long number = t.model()->getDealNumber();
            const std::vector<long> pool = WinnableDeal::pool(draw);
            EXPECT_NE(std::find(pool.begin(), pool.end(), number), pool.end()) << number;
            EXPECT_EQ(t.label("Text_DealNumber", t.screen),
                      "Deal " + std::to_string(number) + "  ·  winnable");
            EXPECT_EQ(t.screen->isWinnable(), std::optional(true));
            // The pool's numbers are each won by their line (see the pool's own test); one
            // game a draw count shows it on the table dealt this way.
            if (&c != &cases[0]) continue;
            solver::SolverOptions options;
            options.drawCount = draw;
            options.maxStates = 1'000'000;
            const solver::SolverResult result =
                solver::KlondikeSolver(options).solve(solver::KlondikeDeal::shuffled(number));
            ASSERT_EQ(result.verdict, solver::Verdict::Won) << number;
            for (const solver::KlondikeMove& move : result.line) {
                play(t, move);
                if (foundationCards(t) < 52) t.settle();
                if (auto* offer = dynamic_cast<AutoLayer*>(t.find("winlayer")))
                    t.press("Button_No", offer);
            }
            EXPECT_EQ(foundationCards(t), 52) << number;
        }
    }
}
