/*
 * Drives the Spider screen on the headless director and checks the numbers a player reads: clock,
 * score and match progress. A case deals, may lay out its own table, then lets time pass with
 * ticks or frames or makes moves with taps, and compares the screen's values with its labels. The
 * match cases set the game type before they deal. Helpers look for the match result among the
 * screen's direct children and identify it by the texture of its title.
 */
#include <gtest/gtest.h>

#include "engine/core/TextureCache.h"
#include "engine/ui/LoadingBar.h"
#include "screens/EndGameLayerOnline.h"
#include "spider/SpiderTable.h"

using engine::Vec2;
using spider_test::run;
using spider_test::SpiderTable;

namespace {

int matchDialogs(engine::Node* screen) {
    int n = 0;
    for (engine::Node* child : screen->getChildren())
        n += dynamic_cast<EndGameLayerOnline*>(child) ? 1 : 0;
    return n;
}

// Null means no dialog, or a dialog whose title is absent or not a sprite; a comparison with a
// loaded image then fails.
engine::Texture* titleOf(engine::Node* screen) {
    for (engine::Node* child : screen->getChildren()) {
        if (dynamic_cast<EndGameLayerOnline*>(child)) {
            auto* title =
                dynamic_cast<engine::Sprite*>(engine::ui::seekWidgetByName(child, "title"));
            return title ? title->getTexture() : nullptr;
        }
    }
    return nullptr;
}

// Loads through the texture cache, which keeps one texture per file, so the result can be compared
// with titleOf by pointer.
engine::Texture* image(const char* file) {
    return engine::Director::getInstance()->getTextureCache()->addImage(file);
}

}  // namespace

TEST(SpiderClock, CountsEveryFrameAndShowsMinutesAndTwoDigitSeconds) {
    SpiderTable t;
    t.deal();
    const double start = t.screen->getTimePlay();
    // At 60 frames a second, 30 frames make the half second expected below.
    t.run.frames(30);
    EXPECT_NEAR(t.screen->getTimePlay() - start, 0.5f, 1e-4f) << "advanced by every frame";
    while (t.screen->getTimePlay() < 125.6f) engine::Director::getInstance()->tick(0.1f);
    // 125 s is 2 * 60 + 5. The fraction is cut off: rounding 125.6 would show 2:06.
    EXPECT_EQ(t.label("Text_Time"), "2:05");
    while (t.screen->getTimePlay() < 62 * 60 + 5.2f)
        engine::Director::getInstance()->tick(t.screen->getTimePlay() < 3720 ? 1.0f : 0.1f);
    // Minutes run on past 59 instead of turning into hours: 3725 s is 62 * 60 + 5. The loop's last
    // steps are short so that it stops inside that second.
    EXPECT_EQ(t.label("Text_Time"), "62:05");
}

TEST(SpiderClock, StandsStillWhileADialogPausesTheGame) {
    SpiderTable t;
    t.deal();
    t.press("Button_Menu");
    const double paused = t.screen->getTimePlay();
    const std::string shown = t.label("Text_Time");
    for (int i = 0; i < 60; ++i) engine::Director::getInstance()->tick(1.0f);
    // Exact equality is intended: a whole minute of ticks must add nothing at all.
    EXPECT_EQ(t.screen->getTimePlay(), paused);
    EXPECT_EQ(t.label("Text_Time"), shown);
    t.press("Button_Cancel", t.screen->getChildByName("menulayer"));
    t.run.frames(6);
    EXPECT_GT(t.screen->getTimePlay(), paused);
}

TEST(SpiderScore, NeverShowsLessThanZero) {
    SpiderTable t;
    t.deal();
    // Nine tops worth 45 points, each of which an empty column takes: 18 points a search.
    t.arrange({{0, "Kc"},
               {1, "Kd"},
               {2, "Kh"},
               {4, "Kc"},
               {5, "Kd"},
               {6, "Kh"},
               {7, "Ks"},
               {8, "2c"},
               {9, "2d"}},
              5, false);
    // The later zero only proves the lower limit if the score starts above it and the penalty
    // exceeds it.
    ASSERT_EQ(t.screen->getScore(), 45);
    for (int press = 0; press < 27; ++press) {
        t.press("Button_Hint");
        t.settle();
    }
    // 27 presses go through the nine moves three times, 3 * 18 = 54. The penalty itself is not
    // limited; only the score is, as 45 - 54 would be -9.
    EXPECT_EQ(t.screen->getPenalty(), -54);
    EXPECT_EQ(t.screen->getScore(), 0);
    EXPECT_EQ(t.label("Text_Score"), "0");
}

TEST(SpiderMatch, TheClockCountsDownFromTenMinutesAndEndsInOneDraw) {
    SpiderTable t;
    t.data()->setGameType(GameData::GameType::Online);
    t.data()->setMap(7);
    t.deal();
    // The table was set up for four suits, but a match is played with one, spades (suit 3).
    EXPECT_EQ(t.data()->getNumberOfSuit(), 1);
    for (Trump* card : t.model()->getAllCards()) EXPECT_EQ(card->getData()->getSuit(), 3);
    engine::Node* layout = t.screen->getLayoutRoot();
    EXPECT_FLOAT_EQ(t.find("Text_Time", layout)->getPositionX(), 480);
    for (const char* hidden : {"icScore", "icTime", "icMoves", "Text_Score", "Text_Moves"})
        EXPECT_FALSE(t.find(hidden, layout)->isVisible()) << hidden;
    EXPECT_EQ(t.label("Text_Progress", t.find("Me", layout)), "0/104");

    while (t.screen->getTimePlay() < 60.5f) engine::Director::getInstance()->tick(0.5f);
    // Only whole elapsed seconds are taken off: 600 - 60 = 540 s is 9:00, while 600 - 60.5 would
    // already read 8:59.
    EXPECT_EQ(t.label("Text_Time"), "9:00");
    while (!t.data()->isGamePause()) engine::Director::getInstance()->tick(0.5f);
    EXPECT_GE(t.screen->getTimePlay(), 600.0f);
    // With ticks of half a second, this bound shows that the match ended on the first tick that
    // reached 600 s.
    EXPECT_LT(t.screen->getTimePlay(), 600.5f);
    EXPECT_EQ(t.label("Text_Time"), "0:00");
    EXPECT_EQ(matchDialogs(t.screen), 1);
    EXPECT_EQ(titleOf(t.screen), image("playonline/popup/youdraw.png"));
    for (int i = 0; i < 30; ++i) engine::Director::getInstance()->tick(1.0f);
    EXPECT_EQ(matchDialogs(t.screen), 1) << "the draw comes once: the pause stops the clock";
}

TEST(SpiderMatch, ProgressCountsTheCardsInRunPilesOnlyInAMatch) {
    for (auto type : {GameData::GameType::Online, GameData::GameType::Normal}) {
        const bool match = type == GameData::GameType::Online;
        SCOPED_TRACE(match ? "match" : "normal");
        SpiderTable t(1);
        t.data()->setGameType(type);
        t.deal();
        engine::Node* me = t.find("Me", t.screen->getLayoutRoot());
        const std::string before = t.label("Text_Progress", me);
        t.arrange({{0, run('s', 13, 2)}, {1, "As"}, {2, "Ks"}});
        t.tap(t.card("As"));
        t.settle();
        // The ace completes the king-to-two run of column 0, which leaves for pile 10 in both game
        // types, so only the progress display may differ. Of the 90 cards not named in the layout,
        // 50 fill the packets and 40 the run piles; with this run that makes 53/104, about 51
        // percent.
        ASSERT_EQ(t.model()->getFieldRow(10).size(), 13u);
        auto* bar = dynamic_cast<engine::ui::LoadingBar*>(t.find("LoadingBar", me));
        ASSERT_NE(bar, nullptr);
        if (match) {
            // Every card of piles 10 to 17 counts, the cards laid there beforehand too.
            int cards = 0;
            for (int pile = 10; pile <= 17; ++pile)
                cards += static_cast<int>(t.model()->getFieldRow(pile).size());
            EXPECT_EQ(t.label("Text_Progress", me), std::to_string(cards) + "/104");
            EXPECT_FLOAT_EQ(bar->getPercent(), static_cast<float>(cards / 1.04));
        } else {
            EXPECT_EQ(t.label("Text_Progress", me), before);
        }
    }
}
