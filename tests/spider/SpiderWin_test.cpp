#include <gtest/gtest.h>

#include "screens/EndGameLayerOnline.h"
#include "screens/SelectSuitLayer.h"
#include "screens/WinLayer.h"
#include "spider/SpiderTable.h"

using engine::Vec2;
using spider_test::run;
using spider_test::SpiderTable;

namespace {

// One card short of a won game: the ace of spades waits in column 7 for the run of column
// 4; the other 91 cards lie in seven finished runs.
void oneCardToGo(SpiderTable& t) {
    t.deal();
    t.arrange({{4, run('s', 13, 2)}, {7, "As"}}, 0);
}

// Taps the ace onto its run and waits until the win has been found.
void win(SpiderTable& t) {
    t.tap(t.card("As"));
    t.run.advance(0.4);
}

void playUntil(SpiderTable& t, float seconds) {
    while (t.screen->getTimePlay() < seconds - 1.0f) engine::Director::getInstance()->tick(0.5f);
    while (t.screen->getTimePlay() < seconds) t.run.frames(1);
}

int restartAndRead(const std::string& key) {
    GameData::destroyInstance();
    engine::UserDefault::destroyInstance();
    return engine::UserDefault::getInstance()->getIntegerForKey(key, -1);
}

constexpr int kClearedTable = 104 * 10;  // every card face up in a run pile, no penalty

}  // namespace

TEST(SpiderWin, AWinAtFiveMinutesEarnsHalfTheBonus) {
    SpiderTable t;
    oneCardToGo(t);
    playUntil(t, 299.7f);  // the ace lands 0.3 s after the tap
    win(t);
    ASSERT_TRUE(t.screen->isWon());
    EXPECT_NEAR(t.screen->getTimePlay(), 300, 0.05);
    EXPECT_NEAR(t.screen->getScore(), kClearedTable + 30000, 5);
    EXPECT_EQ(t.label("Text_Score"), std::to_string(t.screen->getScore()));
    EXPECT_EQ(t.data()->getBestScoreSpider(), t.screen->getScore());
    EXPECT_EQ(t.data()->getBestScoreSolitaire(), 0);
    EXPECT_EQ(t.data()->getBestScoreVegas(), 0);
    const int score = t.screen->getScore();
    t.run.advance(3);
    EXPECT_EQ(t.screen->getScore(), score) << "the bonus stays in the shown score";
    EXPECT_EQ(restartAndRead("bestscorespider"), score) << "the best score is on disk at once";
}

TEST(SpiderWin, AfterTenMinutesThereIsNoBonusAndALowerScoreKeepsTheBest) {
    SpiderTable t;
    t.data()->setBestScoreSpider(5000);
    oneCardToGo(t);
    playUntil(t, 601);
    win(t);
    EXPECT_EQ(t.screen->getScore(), kClearedTable);
    EXPECT_EQ(t.data()->getBestScoreSpider(), 5000);
}

TEST(SpiderWin, TheTableStopsAndCelebratesThenTheDialogComesAtTenSeconds) {
    SpiderTable t;
    // A date picked in the calendar earlier: a Spider win is not that day's solution.
    t.data()->setYearSelect(2025);
    t.data()->setMonthSelect(4);
    t.data()->setDaySelect(3);
    oneCardToGo(t);
    playUntil(t, 125);
    const int moves = t.screen->getMoves();
    t.takeSounds();
    t.tap(t.card("As"));
    while (!t.screen->isWon()) t.run.frames(1);
    double sinceWin = 0;
    auto until = [&](double seconds) {
        t.run.advance(seconds - sinceWin);
        sinceWin = seconds;
    };
    EXPECT_TRUE(t.data()->isGamePause());
    const std::vector<std::string> sounds = t.takeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Sounds/win.mp3"), sounds.end());
    const double time = t.screen->getTimePlay();
    // Card i leaves for the path's start (5 + i) / 20 s after the win, one after another.
    const engine::RefVector<Trump>& all = t.model()->getAllCards();
    std::size_t i = 0;
    while (all[i]->getData()->getFieldX() == 10) ++i;  // a card that lay still at the win
    const Vec2 rest = all[i]->getPosition();
    EXPECT_EQ(all[i]->getLocalZOrder(), static_cast<int>(i));
    const double leaves = 0.05 * (5 + static_cast<double>(i));
    until(leaves - 0.02);
    EXPECT_EQ(all[i]->getPosition(), rest);
    until(leaves + 0.04);
    EXPECT_NE(all[i]->getPosition(), rest);

    // Nothing on the table answers any more (a tap on the felt would end the celebration).
    t.press("Button_Undo");
    t.press("Button_Hint");
    sinceWin += 2.0 / 60;  // a frame per tap
    EXPECT_EQ(t.screen->getMoves(), moves + 1);
    t.takeHostCalls();

    until(9.95);
    EXPECT_EQ(t.screen->getChildByName("winlayer"), nullptr);
    until(10.05);
    auto* dialog = dynamic_cast<WinLayer*>(t.screen->getChildByName("winlayer"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 9999);
    EXPECT_EQ(t.takeHostCalls(), (std::vector<std::string>{"hideAd", "showFULL"}));
    EXPECT_EQ(t.label("Text_Score", dialog), std::to_string(t.screen->getScore()));
    EXPECT_EQ(t.label("Text_BestScore", dialog), std::to_string(t.data()->getBestScoreSpider()));
    EXPECT_EQ(t.label("Text_Time", dialog), "2:05");
    EXPECT_EQ(t.screen->getTimePlay(), time) << "the clock stopped at the win";
    EXPECT_FALSE(t.data()->getStatusDaySelect());
    for (Trump* card : all) EXPECT_FALSE(card->getData()->isReverse());
}

TEST(SpiderWin, ATapDuringTheCelebrationShowsTheWinDialogAtOnce) {
    SpiderTable t;
    oneCardToGo(t);
    t.tap(t.card("As"));
    while (!t.screen->isWon()) t.run.frames(1);
    t.takeHostCalls();
    t.tapAt({480, 400});
    ASSERT_NE(dynamic_cast<WinLayer*>(t.screen->getChildByName("winlayer")), nullptr);
    t.run.advance(11);
    EXPECT_EQ(t.takeHostCalls(), (std::vector<std::string>{"hideAd", "showFULL"}));
}

TEST(SpiderWin, ALastRunThatLeavesWhileAMenuIsOpenIsStillAWin) {
    SpiderTable t;
    oneCardToGo(t);
    t.tap(t.card("As"));
    t.press("Button_Menu");  // while the ace flies
    t.run.advance(1);
    EXPECT_FALSE(t.screen->isWon());
    t.press("Button_Cancel", t.screen->getChildByName("menulayer"));
    t.run.frames(2);
    EXPECT_TRUE(t.screen->isWon());
    EXPECT_TRUE(t.data()->isGamePause());
    const int score = t.screen->getScore();
    const double time = t.screen->getTimePlay();
    // The menu clears the pause again; the game is not won twice, its time stays.
    t.press("Button_Menu");
    t.press("Button_Cancel", t.screen->getChildByName("menulayer"));
    t.run.advance(1);
    EXPECT_EQ(t.screen->getScore(), score);
    EXPECT_EQ(t.screen->getTimePlay(), time);
}

TEST(SpiderWin, TheDialogsReplayDealsTheSameCardsAndNewGameAsksForTheSuits) {
    SpiderTable t;
    oneCardToGo(t);
    std::vector<std::pair<int, int>> dealt;
    for (TrumpData* record : t.data()->savedDeal)
        dealt.emplace_back(record->getSuit(), record->getValue());
    win(t);
    t.run.advance(10);
    engine::Node* dialog = t.screen->getChildByName("winlayer");
    ASSERT_NE(dialog, nullptr);

    t.press("Button_NewGame", dialog);
    auto* suits = dynamic_cast<SelectSuitLayer*>(t.screen->getChildByName("selectsuit"));
    ASSERT_NE(suits, nullptr);
    t.press("Button_Cancel", suits);
    EXPECT_FALSE(suits->isVisible());
    EXPECT_TRUE(dialog->isVisible()) << "the win dialog stays under the suit dialog";
    // The back key closes the suit dialog above the result, not the result too.
    t.press("Button_NewGame", dialog);
    EXPECT_TRUE(suits->isVisible());
    t.run.keyBack();
    t.run.advance(1.6);
    EXPECT_FALSE(suits->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), t.sceneRoot.get());

    t.press("Button_Replay", dialog);
    EXPECT_EQ(t.data()->getGameType(), GameData::GameType::Replay);
    t.run.advance(1.6);
    ASSERT_NO_FATAL_FAILURE(t.takeOverReplay());
    std::vector<std::pair<int, int>> replayed;
    for (Trump* card : t.model()->getAllCards())
        replayed.emplace_back(card->getData()->getSuit(), card->getData()->getValue());
    EXPECT_EQ(replayed, dealt);
    EXPECT_FALSE(t.data()->isGamePause());
    EXPECT_EQ(t.screen->getMoves(), 0);
}

TEST(SpiderWin, AMatchWinShowsTheMatchResultInsteadOfTheCelebration) {
    SpiderTable t(1);
    t.data()->setGameType(GameData::GameType::Online);
    oneCardToGo(t);
    t.takeSounds();
    win(t);
    EXPECT_TRUE(t.screen->isWon());
    int results = 0;
    for (engine::Node* child : t.screen->getChildren())
        results += dynamic_cast<EndGameLayerOnline*>(child) ? 1 : 0;
    EXPECT_EQ(results, 1);
    const std::vector<std::string> sounds = t.takeSounds();
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "Sounds/win.mp3"), sounds.end());
    EXPECT_EQ(t.data()->getBestScoreSpider(), t.screen->getScore());
    t.run.advance(11);
    EXPECT_EQ(t.screen->getChildByName("winlayer"), nullptr);
}
