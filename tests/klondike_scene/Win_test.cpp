/*
 * Plays Klondike games to their end and checks what a win sets off: bonus, best scores,
 * celebration, dialog, daily mark, statistics and the saved game. Most tests start from a table
 * with one king left to play, tap it up and then advance the simulated time to the moment of
 * interest. A win pauses the game, the cards celebrate, and the dialog comes after ten seconds or
 * at the first input. The prompt to finish a game automatically is tested here too; it is found
 * under the same node name as the win dialog, so casts tell the two apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/KeyCode.h"
#include "klondike/SavedGame.h"
#include "klondike_scene/KlondikeTable.h"
#include "screens/AutoLayer.h"
#include "screens/StatsLayer.h"
#include "screens/WinLayer.h"
#include "settings/GameStats.h"

using klondike_test::KlondikeTable;

namespace {

// One card short of a won game: the king of hearts waits in column 0.
void oneCardToGo(KlondikeTable& t) {
    t.deal();
    // Cards not named here go to the foundations, so 51 are up and only the king is missing.
    t.arrange({{0, "Kh"}});
}

// Taps the last card up and waits until it has landed (the king of hearts starts after
// 0.1 s and flies 0.3 s).
void win(KlondikeTable& t) {
    t.tap("Kh");
    // The king lands at 0.1 + 0.3 = 0.4 s; the last tenth leaves time for the win to be noticed.
    t.run.advance(0.5);
}

// Goes frame by frame, so it stops at the first frame that reaches the given time. The clock has
// to be running, or the loop does not end.
void waitUntilPlayed(KlondikeTable& t, float seconds) {
    while (t.screen->getTimePlay() < seconds) t.run.frames(1);
}

// Reads a stored number as a fresh start would: with both instances destroyed, the value has to
// come from storage and not from memory. The default of -1 tells a missing key from a stored 0.
// Pointers to the old GameData are dead afterwards, so call this last.
int restartAndRead(const std::string& key) {
    GameData::destroyInstance();
    engine::UserDefault::destroyInstance();
    return engine::UserDefault::getInstance()->getIntegerForKey(key, -1);
}

// Comes to 485, the score before the time bonus.
constexpr int kTableScoreWon = -35 + 10 * 52;  // Standard, no penalty

}  // namespace

// The bonus is 100 for each second left of 600: at 120 s that is 480 x 100 = 48000, four fifths of
// 60000. The clock must still read exactly 120 after the king's flight, because the bonus follows
// from it.
TEST(KlondikeWin, AWinAtTwoMinutesEarnsFourFifthsOfTheBonus) {
    KlondikeTable t;
    oneCardToGo(t);
    waitUntilPlayed(t, 120);
    win(t);
    EXPECT_TRUE(t.data()->isGamePause());
    EXPECT_EQ(t.screen->getTimePlay(), 120);
    EXPECT_EQ(t.screen->getScore(), kTableScoreWon + 48000);
    EXPECT_EQ(t.label("Text_Score"), std::to_string(kTableScoreWon + 48000));
    EXPECT_EQ(t.data()->getBestScoreSolitaire(), kTableScoreWon + 48000);
    EXPECT_EQ(t.data()->getBestScoreVegas(), 0);
    EXPECT_EQ(restartAndRead("bestscore"), kTableScoreWon + 48000);
}

TEST(KlondikeWin, AfterTenMinutesThereIsNoBonus) {
    KlondikeTable t;
    t.data()->setScoringType(GameData::ScoringType::Vegas);
    oneCardToGo(t);
    // One second past the 600 at which the bonus reaches zero; the formula must not go negative
    // here.
    t.seconds(601);
    win(t);
    // Equals 52 x 5 - 52, so no bonus is in it.
    EXPECT_EQ(t.screen->getScore(), 208);
    EXPECT_EQ(t.data()->getBestScoreVegas(), 208);
    EXPECT_EQ(t.data()->getBestScoreSolitaire(), 0);
}

TEST(KlondikeWin, WithoutScoringTheBonusIsTheScoreAndNoBestIsKept) {
    KlondikeTable t;
    t.data()->setScoringType(GameData::ScoringType::None);
    oneCardToGo(t);
    waitUntilPlayed(t, 60);
    win(t);
    // (600 - 60) x 100, with nothing added for the cards.
    EXPECT_EQ(t.screen->getScore(), 54000);
    EXPECT_EQ(t.data()->getBestScoreSolitaire(), 0);
    EXPECT_EQ(t.data()->getBestScoreVegas(), 0);
    // The dialog has to be up before its label can be read.
    t.run.advance(10);
    EXPECT_EQ(t.label("Text_BestScore", t.find("winlayer")), "0");
}

TEST(KlondikeWin, TheTableStopsAndCelebratesThenTheDialogComesAtTenSeconds) {
    KlondikeTable t;
    oneCardToGo(t);
    waitUntilPlayed(t, 125);
    win(t);
    EXPECT_EQ(t.takeSounds(), (std::vector<std::string>{"Sounds/true.mp3", "Sounds/win.mp3"}));
    double played = t.screen->getTimePlay();

    // The cards leave one after another, then orbit for ever.
    Trump* firstCard = t.model()->getAllCards().front();
    engine::Vec2 rest = firstCard->getPosition();
    // Now 0.8 s after the tap: the celebration has not moved the first card yet.
    t.run.advance(0.3);
    EXPECT_EQ(firstCard->getPosition(), rest);
    t.run.advance(6);
    for (std::size_t i = 0; i < 52; ++i) {
        Trump* card = t.model()->getAllCards().at(i);
        EXPECT_GT(card->getNumberOfRunningActions(), 0u);
        // During the celebration the drawing order follows the order in getAllCards, whatever pile
        // a card came from.
        EXPECT_EQ(card->getLocalZOrder(), static_cast<int>(i));
    }
    EXPECT_EQ(t.find("winlayer"), nullptr);
    EXPECT_TRUE(t.takeHostCalls().empty());

    // Adds up to 0.5 + 0.3 + 6 + 3.8 = 10.6 s since the tap, or 10.2 s since the king landed, just
    // past the ten seconds.
    t.run.advance(3.8);
    auto* dialog = dynamic_cast<WinLayer*>(t.find("winlayer"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->getLocalZOrder(), 9999);
    EXPECT_EQ(t.takeHostCalls(), (std::vector<std::string>{"hideAd", "showFULL"}));
    // Won at 125 s: (600 - 125) x 100 = 47500.
    EXPECT_EQ(t.label("Text_Score", dialog), std::to_string(kTableScoreWon + 47500));
    EXPECT_EQ(t.label("Text_Moves", dialog), "1");
    EXPECT_EQ(t.label("Text_Time", dialog), "2:05");
    EXPECT_EQ(t.label("Text_BestScore", dialog), std::to_string(kTableScoreWon + 47500));
    EXPECT_EQ(t.screen->getTimePlay(), played) << "the clock stood still";
}

// An input during the celebration brings the win dialog at once, with the calls its wait
// would make, once; the table itself takes nothing.
TEST(KlondikeWin, AnInputDuringTheCelebrationShowsTheWinDialogAtOnce) {
    struct Case {
        const char* what;
        std::function<void(KlondikeTable&)> input;
    };
    const Case cases[] = {
        {"a tap",
         [](KlondikeTable& t) {
             t.tapAt({480, 500});
         }},
        {"a key", [](KlondikeTable& t) { t.run.key(engine::kKeySpace); }},
        {"the back key", [](KlondikeTable& t) { t.run.keyBack(); }},
        {"a right click",
         [](KlondikeTable& t) {
             t.run.rightClick({480, 500});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KlondikeTable t;
        oneCardToGo(t);
        win(t);
        // Empties the record, so that the comparison below holds only the calls that come with the
        // dialog.
        t.takeHostCalls();
        t.run.advance(2);
        c.input(t);
        auto* dialog = dynamic_cast<WinLayer*>(t.find("winlayer"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(t.takeHostCalls(), (std::vector<std::string>{"hideAd", "showFULL"}));
        EXPECT_TRUE(t.screen->isBarShown()) << "the table took the input too";
        // Runs past the moment when the wait would have ended by itself, to show that the early
        // dialog cancelled it.
        t.run.advance(10);
        EXPECT_TRUE(t.takeHostCalls().empty()) << "the calls are made once";
    }
}

namespace {

// The screen layer of the running scene once the fade is over ("Klondike", "MainMenuScene").
std::string runningScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // An empty name during a fade matches no screen, so a check made too early fails instead of
    // passing on a half-changed scene.
    if (!scene || scene->isTransition()) return "";
    for (engine::Node* child : scene->getChildren())
        if (!child->getName().empty()) return child->getName();
    return "";
}

// One way out of the win dialog, with the screen it must lead to and the game type it must leave
// behind.
struct WinExit {
    const char* way;
    std::function<void(KlondikeTable&)> take;
    const char* screen;
    GameData::GameType gameType;
};

// Each action looks the dialog up when it runs, because no dialog exists yet when this table is
// built. The test starts from Normal, so only Replay has to change the type.
const WinExit kWinExits[] = {
    {"Replay", [](KlondikeTable& t) { t.press("Button_Replay", t.find("winlayer")); },
     SolitaireKlondikeScene::kName, GameData::GameType::Replay},
    {"New Game", [](KlondikeTable& t) { t.press("Button_NewGame", t.find("winlayer")); },
     SolitaireKlondikeScene::kName, GameData::GameType::Normal},
    {"Main Menu", [](KlondikeTable& t) { t.press("Button_MainMenu", t.find("winlayer")); },
     "MainMenuScene", GameData::GameType::Normal},
    {"back key", [](KlondikeTable& t) { t.run.keyBack(); }, "MainMenuScene",
     GameData::GameType::Normal},
};

}  // namespace

TEST(KlondikeWin, TheWinDialogReplaysDealsAnewOrGoesBackToTheMainMenu) {
    for (const WinExit& exit : kWinExits) {
        SCOPED_TRACE(exit.way);
        KlondikeTable t;
        t.data()->setGameType(GameData::GameType::Normal);
        oneCardToGo(t);
        win(t);
        t.run.keyBack();  // before the dialog comes, the back key changes nothing
        t.run.advance(10);
        ASSERT_NE(dynamic_cast<WinLayer*>(t.find("winlayer")), nullptr);
        EXPECT_EQ(runningScreen(), SolitaireKlondikeScene::kName);
        exit.take(t);
        // The type is set at once, before the fade to the next scene is over.
        EXPECT_EQ(t.data()->getGameType(), exit.gameType);
        t.run.advance(1.6);
        // Replay and New Game lead to a screen of the same name, so only comparing the scenes
        // shows that a new one was made.
        EXPECT_NE(engine::Director::getInstance()->getRunningScene(), t.sceneRoot.get());
        EXPECT_EQ(runningScreen(), exit.screen);
    }
}

// The mark is checked twice: first in memory, then after both instances are destroyed, when only
// what was stored can answer. A missing key reads as false, which is what the Normal game expects.
TEST(KlondikeWin, OnlyADailyWinMarksTheDayAndTheMarkIsOnDiskAtOnce) {
    struct Case {
        GameData::GameType type;
        bool marked;
    };
    for (const Case& c :
         {Case{GameData::GameType::Daily, true}, Case{GameData::GameType::Normal, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        KlondikeTable t;
        t.data()->setGameType(c.type);
        oneCardToGo(t);
        win(t);
        EXPECT_EQ(t.data()->getStatusDaySelect(), c.marked);
        // Leaving now (the menu) loses nothing: a fresh start reads the mark from the file.
        std::string key = GameData::dayStatusKey(1, 4, 2025);
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        EXPECT_EQ(engine::UserDefault::getInstance()->getBoolForKey(key, false), c.marked);
    }
}

TEST(KlondikeWin, AWinMissedUnderADialogIsTakenWhenItCloses) {
    KlondikeTable t;
    oneCardToGo(t);
    t.tap("Kh");
    // Set after the tap, so the king is already on its way and lands while the game is paused.
    t.data()->setGamePause(true);  // a dialog opened while the king was flying
    t.run.advance(2);
    EXPECT_EQ(t.screen->getScore(), 0);
    t.data()->setGamePause(false);
    t.run.advance(1.1);
    EXPECT_TRUE(t.data()->isGamePause());
    // The score was 0 under the pause, so the card points and the bonus both arrive once it is
    // lifted.
    EXPECT_GT(t.screen->getScore(), kTableScoreWon);
}

// Clearing the pause must not make the table find the same win again: that would pay the bonus
// twice and set the clock going. The dialog still has to come in its time, 0.5 + 5 + 6 = 11.5 s
// after the tap.
TEST(KlondikeWin, AWonGameStaysWonWhenADialogsBackKeyClearsThePause) {
    KlondikeTable t;
    oneCardToGo(t);
    t.press("Button_Menu");  // a menu made earlier stays as a hidden child
    t.run.keyBack();
    waitUntilPlayed(t, 30);
    win(t);
    int score = t.screen->getScore();
    double clock = t.screen->getTimePlay();
    // As the hidden menu's back handler does (the back key itself now ends the celebration).
    t.data()->setGamePause(false);
    t.run.advance(5);
    EXPECT_EQ(t.screen->getScore(), score) << "the bonus is paid once";
    EXPECT_EQ(t.screen->getTimePlay(), clock) << "the clock of a won game stands still";
    t.run.advance(6);
    EXPECT_TRUE(t.screen->getChildByName("winlayer"));
}

// Undo and the same drag bring back the very position that raised the prompt, so only the memory
// of having asked can keep it away the second time.
TEST(KlondikeAutoComplete, ThePromptIsOfferedOnceWhateverTheAnswer) {
    KlondikeTable t;
    t.deal();
    t.arrange({{0, "Kh"}, {1, "Ks Qh"}, {2, "Qs"}});
    t.dragAndSettle("Qs", t.at("Kh"));
    auto* prompt = dynamic_cast<AutoLayer*>(t.find("winlayer"));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getLocalZOrder(), 9999);
    EXPECT_FALSE(t.data()->isGamePause()) << "the prompt does not pause";
    t.press("Button_No", prompt);
    t.run.frames(1);
    EXPECT_EQ(t.find("winlayer"), nullptr);
    EXPECT_TRUE(t.screen->isAutoPromptShown());

    t.press("Button_Undo");
    t.settle();
    t.dragAndSettle("Qs", t.at("Kh"));
    EXPECT_EQ(t.find("winlayer"), nullptr);
}

TEST(KlondikeAutoComplete, TheBackKeyAnswersNo) {
    KlondikeTable t;
    t.deal();
    t.arrange({{0, "Kh"}, {1, "Ks Qh"}, {2, "Qs"}});
    t.dragAndSettle("Qs", t.at("Kh"));
    ASSERT_NE(dynamic_cast<AutoLayer*>(t.find("winlayer")), nullptr);
    // Compared again after two seconds, long enough for several cards to go up at three tenths
    // each if the key had meant yes.
    const std::size_t onFoundations = t.model()->getDropCards().size();
    t.run.keyBack();
    t.run.frames(1);
    EXPECT_EQ(t.find("winlayer"), nullptr);
    EXPECT_TRUE(t.screen->isAutoPromptShown()) << "not asked again in this game";
    t.run.advance(2);
    EXPECT_EQ(t.model()->getDropCards().size(), onFoundations) << "no card goes up by itself";
    t.run.keyBack();  // the prompt's listener went with it
    EXPECT_EQ(runningScreen(), SolitaireKlondikeScene::kName);
}

// The foundations hold everything up to the jacks in hearts and spades. Column 0 shows Qs on Kh
// and column 1 shows Qh on Ks. Qs goes first as the leftmost that fits; Kh then has to wait for
// Qh, after which it goes before Ks because its column is further left.
TEST(KlondikeAutoComplete, YesSendsTheLeftmostFittingTopUpEveryThreeTenths) {
    KlondikeTable t;
    t.deal();
    t.arrange({{0, "Kh"}, {1, "Ks Qh"}, {2, "Qs"}});
    t.dragAndSettle("Qs", t.at("Kh"));
    t.press("Button_Yes", t.find("winlayer"));
    t.run.frames(1);
    EXPECT_EQ(t.find("winlayer"), nullptr);

    auto onFoundations = [&t] { return t.model()->getDropCards().size(); };
    EXPECT_EQ(onFoundations(), 48u);
    // Starting at 0.25 s puts every later look, at 0.55, 0.85, 1.15 and 1.45 s, between two cards
    // that leave 0.3 s apart.
    t.run.advance(0.25);
    EXPECT_EQ(onFoundations(), 48u);
    const char* order[] = {"Qs", "Qh", "Kh", "Ks"};
    for (int step = 0; step < 4; ++step) {
        t.run.advance(0.3);
        EXPECT_EQ(onFoundations(), 49u + step);
        Trump* card = t.card(order[step]);
        // The foundations follow the seven columns 0 to 6, so a card's pile is 7 plus its suit
        // number.
        EXPECT_EQ(card->getData()->getFieldX(), 7 + card->getData()->getSuit()) << order[step];
    }
    t.run.advance(0.5);
    EXPECT_TRUE(t.data()->isGamePause()) << "won";
}

TEST(KlondikeAutoComplete, AGameWonStraightFromTheWasteGetsItsWinDialogNotThePrompt) {
    KlondikeTable t;
    t.deal();
    t.arrange({{klondike_test::kWaste, "Kh"}});
    t.tap("Kh");
    t.run.advance(0.5);
    EXPECT_TRUE(t.data()->isGamePause());
    // Both dialogs answer to this name, so finding nothing rules out the prompt as well as an
    // early win dialog.
    EXPECT_EQ(t.find("winlayer"), nullptr);
    t.run.advance(10);
    EXPECT_NE(dynamic_cast<WinLayer*>(t.find("winlayer")), nullptr);
}

// The dialog is created directly, without a win. Renaming the screen is what makes it show the
// Spider best, and the Solitaire best must stay at 5.
TEST(KlondikeWinDialog, OnTheSpiderScreenItShowsTheSpiderBestAndOffersNothing) {
    KlondikeTable t;
    t.data()->setBestScoreSpider(777);
    t.data()->setBestScoreSolitaire(5);
    t.deal();
    t.screen->setName("Spider");
    engine::RefPtr<WinLayer> dialog = WinLayer::create(t.screen);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(t.label("Text_BestScore", dialog), "777");
    EXPECT_EQ(t.label("Text_Time", dialog), "0:01");
    EXPECT_EQ(t.data()->getBestScoreSolitaire(), 5);
}

TEST(KlondikeWin, AWinCountsInTheStatisticsOfItsModeAndLeavesNoGameToResume) {
    KlondikeTable t;
    oneCardToGo(t);
    // The winning move is the first: the game never came to rest before it.
    win(t);
    EXPECT_FALSE(std::filesystem::exists(SavedGame::path(SavedGame::Kind::Klondike)));
    const GameStats::Figures f = GameStats::get("daily");
    // The game counts as played although no move came to rest before the winning one.
    EXPECT_EQ(f.played, 1);
    EXPECT_EQ(f.won, 1);
    EXPECT_EQ(f.streak, 1);
    EXPECT_EQ(f.fewestMoves, t.screen->getMoves());
    EXPECT_EQ(f.bestScore, t.screen->getScore());
    // Adding 0.5 before the cast rounds to the nearest millisecond: 12345.6 becomes 12346, not
    // 12345.
    EXPECT_EQ(f.bestTimeMs, static_cast<int>(t.screen->getTimePlay() * 1000 + 0.5));
    EXPECT_EQ(t.screen->getStatsMode(), "daily");
}

TEST(KlondikeWin, AGameIsKeptOnlyOnceAMoveCameToRest) {
    KlondikeTable t;
    t.deal();
    const std::string file = SavedGame::path(SavedGame::Kind::Klondike);
    EXPECT_FALSE(std::filesystem::exists(file));
    // A bare tap on the stock without settling, so the next check runs while the card is in the
    // air.
    t.run.tap({780, 1010});
    EXPECT_FALSE(std::filesystem::exists(file)) << "kept while the card still flies";
    t.run.advance(1);
    ASSERT_TRUE(std::filesystem::exists(file));
    std::optional<SavedGame> kept = SavedGame::load(SavedGame::Kind::Klondike);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->moves, 1);
    EXPECT_EQ(kept->gameType, static_cast<int>(GameData::GameType::Daily));
    EXPECT_EQ(kept->dailyYear, 2025);
    EXPECT_EQ(kept->dailyMonth, 4);
    EXPECT_EQ(kept->dailyDay, 1);
    // The same first move also enters the game in the statistics.
    EXPECT_EQ(GameStats::get("daily").played, 1);
}

TEST(KlondikeWin, TheStatisticsOpenOverTheResultAndTheBackKeyClosesThemFirst) {
    KlondikeTable t;
    oneCardToGo(t);
    win(t);
    t.run.advance(11);
    engine::Node* result = t.find("winlayer");
    ASSERT_TRUE(result && result->isVisible());
    t.press("Button_Stats", result);
    engine::Node* stats = t.find(StatsLayer::kName);
    ASSERT_TRUE(stats && stats->isVisible());
    EXPECT_EQ(t.label("Text_Won", t.find("daily", stats)), "1");
    t.run.keyBack();
    EXPECT_FALSE(stats->isVisible());
    EXPECT_TRUE(result->isVisible());
    // On the result itself the back key leads to the main menu, so no pending scene means that the
    // statistics kept this press to themselves.
    EXPECT_EQ(engine::Director::getInstance()->getPendingScene(), nullptr);
}
