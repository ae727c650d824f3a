/*
 * Checks what surrounds the cards: the banner, the dialogs, the online match and how long the
 * frame loop may sleep. Buttons are pressed on a live table, and the effects are read from the
 * game data, from the recorded sounds and host calls, and from the children of the screen. A
 * dialog or a match result pauses the game, which stops the clock, so many checks come down to the
 * pause flag and the time played. The sleep tests first let running actions finish.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/backend/sdl/FramePacing.h"
#include "klondike_scene/KlondikeTable.h"
#include "screens/EndGameLayerOnline.h"

using klondike_test::Deal;
using klondike_test::KlondikeTable;

namespace {

// Counts by type among the direct children of the screen, so a result layer made twice shows up as
// 2 instead of passing as present.
int matchResults(const SolitaireKlondikeScene* screen) {
    int n = 0;
    for (engine::Node* child : screen->getChildren()) {
        n += dynamic_cast<EndGameLayerOnline*>(child) ? 1 : 0;
    }
    return n;
}

}  // namespace

TEST(KlondikeScreen, TheScreenIsNamedAndShowsTheBanner) {
    KlondikeTable t;
    t.writeDeal({});
    t.show();
    EXPECT_EQ(t.screen->getName(), "Klondike");
    EXPECT_EQ(t.data()->getTheGame(), t.screen);
    EXPECT_FALSE(t.data()->isGamePause());
    EXPECT_EQ(t.takeHostCalls(), std::vector<std::string>{"showAd"});
    EXPECT_FALSE(t.find("bg", t.screen->getLayoutRoot())->isVisible());
    EXPECT_FALSE(t.find("UIonline")->isVisible());
}

TEST(KlondikeScreen, TheDialogButtonsPauseClickAndHideTheBannerExceptTheMenu) {
    struct Case {
        const char* button;
        std::vector<std::string> host;
    };
    // The menu's first opening builds it, and the menu itself asks for the banner.
    for (const Case& c : {Case{"Button_Menu", {"showAd"}}, Case{"Button_Setting", {"hideAd"}},
                          Case{"Button_Help", {"hideAd"}}}) {
        SCOPED_TRACE(c.button);
        KlondikeTable t;
        t.data()->setDropCount(3);
        t.data()->setScoringType(GameData::ScoringType::Vegas);
        t.deal();
        t.press(c.button);
        EXPECT_TRUE(t.data()->isGamePause());
        EXPECT_EQ(t.takeSounds(), std::vector<std::string>{"Sounds/click.mp3"});
        EXPECT_EQ(t.takeHostCalls(), c.host);
        // Only the settings dialog leaves the screen's draw count and score type at the 3 and
        // Vegas (2) set above; after the menu or help both read 0. The std::string is needed
        // because == on two char pointers would compare addresses.
        bool settings = std::string(c.button) == "Button_Setting";
        EXPECT_EQ(t.screen->getDropCount(), settings ? 3 : 0);
        EXPECT_EQ(t.screen->getScoreType(), settings ? 2 : 0);
    }
}

TEST(KlondikeScreen, AnOpenDialogIsShownAgainRatherThanMadeTwice) {
    KlondikeTable t;
    t.deal();
    engine::RefPtr<engine::Layer> dialog = engine::Layer::create();
    dialog->setVisible(false);
    // The button finds its dialog by this name, so a plain hidden layer can stand in for the menu.
    // A second layer under the same name would raise the count below to 2.
    t.screen->addChild(dialog, 9999, "menulayer");
    t.press("Button_Menu");
    EXPECT_TRUE(dialog->isVisible());
    int named = 0;
    for (engine::Node* child : t.screen->getChildren()) named += child->getName() == "menulayer";
    EXPECT_EQ(named, 1);
}

TEST(KlondikeOnline, TheMatchClockCountsDownAndEndsInADrawAtFiveMinutes) {
    KlondikeTable t;
    t.data()->setGameType(GameData::GameType::Online);
    t.data()->setNameOpponent("Bob");
    t.writeDeal({});
    t.show();
    EXPECT_EQ(t.find("Text_Time")->getPositionX(), 480);
    for (const char* hidden : {"icScore", "icTime", "icMoves", "Text_Score", "Text_Moves"}) {
        EXPECT_FALSE(t.find(hidden)->isVisible()) << hidden;
    }
    EXPECT_TRUE(t.find("UIonline")->isVisible());

    // The deal takes the first 1.5 s, which leaves 1 s on the match clock: 300 - 1 = 299, shown as
    // 4:59. The opponent's real name replaces the placeholder only later, before 1.9 s.
    t.run.advance(1.5 + 1.0);
    EXPECT_EQ(t.label("Text_Time"), "4:59");
    EXPECT_EQ(t.label("Text_Name", t.find("Opponent")), "Opponent");
    t.run.advance(0.9);
    EXPECT_EQ(t.label("Text_Name", t.find("Opponent")), "Bob");

    // 1.0 + 0.9 + 298 = 299.9 s played, which counts as 299 whole seconds and leaves 0:01. The
    // next second crosses 300 and ends the match.
    t.seconds(298);
    EXPECT_EQ(t.label("Text_Time"), "0:01");
    EXPECT_EQ(matchResults(t.screen), 0);
    t.seconds(1);
    EXPECT_EQ(t.label("Text_Time"), "0:00");
    EXPECT_EQ(matchResults(t.screen), 1);
    EXPECT_TRUE(t.data()->isGamePause());
    // More time after the end must neither add a second result nor move the clock past 300, since
    // the result has paused the game.
    t.seconds(5);
    EXPECT_EQ(matchResults(t.screen), 1);
    EXPECT_EQ(t.screen->getTimePlay(), 300);
}

TEST(KlondikeOnline, FoundationMovesReportProgressOnlyInAMatch) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online);
        KlondikeTable t;
        if (online) t.data()->setGameType(GameData::GameType::Online);
        Deal deal;
        deal.columns[0] = "Ac";
        t.deal(deal);
        t.tapAndSettle("Ac");
        // The progress label can be read outside a match too. The ace reaches its foundation in
        // both runs, but without a match the label stays at 0/52.
        EXPECT_EQ(t.label("Text_Progress", t.find("Me")), online ? "1/52" : "0/52");
    }
}

TEST(KlondikeOnline, TheMatchResultLeadsToTheMainMenu) {
    KlondikeTable t;
    t.data()->setGameType(GameData::GameType::Online);
    t.deal();
    t.screen->youLose();
    engine::Node* result = nullptr;
    for (engine::Node* child : t.screen->getChildren()) {
        if (dynamic_cast<EndGameLayerOnline*>(child)) result = child;
    }
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(t.data()->isGamePause());
    // The table has a Button_Menu of its own, so the search has to start from the result layer.
    t.press("Button_Menu", result);
    t.run.advance(1.6);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_EQ(running->getChildren().front()->getName(), "MainMenuScene");
}

TEST(KlondikeOnline, AWonMatchShowsTheResultInsteadOfTheCelebration) {
    KlondikeTable t;
    t.data()->setGameType(GameData::GameType::Online);
    t.deal();
    // The king of hearts is the last card to play, so a single tap wins the game.
    t.arrange({{0, "Kh"}});
    t.tap("Kh");
    t.run.advance(0.5);
    EXPECT_EQ(matchResults(t.screen), 1);
    EXPECT_TRUE(t.data()->isGamePause());
    EXPECT_FALSE(t.screen->isCardMove()) << "no celebration in a match";
    EXPECT_GT(t.data()->getBestScoreSolitaire(), 0);
    EXPECT_FALSE(t.data()->getStatusDaySelect());

    engine::Node* result = nullptr;
    for (engine::Node* child : t.screen->getChildren()) {
        if (dynamic_cast<EndGameLayerOnline*>(child)) result = child;
    }
    t.press("Button_Replay", result);
    EXPECT_EQ(t.data()->getGameType(), GameData::GameType::Replay);
    t.run.advance(1.6);
    // The replay runs in a new scene. The table still holds the old one, so its address cannot
    // have been reused and comparing the pointers is sound.
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), t.sceneRoot.get());
}

// A dealt table left alone needs no frame until its clock's next second: nothing on it
// (the clock, the keeper of the game) asks for every frame.
TEST(KlondikeScreen, AtRestTheLoopMaySleepUntilTheClocksNextSecond) {
    KlondikeTable t;
    t.deal();
    engine::Director* director = engine::Director::getInstance();
    while (director->getActionManager()->hasRunningActions()) t.run.frames(1);
    // Stops part of the way into a second, with no action running, so the wait that is left
    // belongs to the clock: above 0 and at most 1 s, with a little slack for rounding.
    t.run.advance(1.3);
    const double wait = engine::FramePacing::idleWait(*director);
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, 1.0 + 1e-6);
}

// Under a dialog the clock stands still, so nothing on the table asks for a frame: the loop
// sleeps until an input. Closed, the clock goes on from where it stood.
TEST(KlondikeScreen, UnderTheSettingsDialogTheLoopSleepsUntilAnInput) {
    KlondikeTable t;
    t.deal();
    engine::Director* director = engine::Director::getInstance();
    // Running actions need frames of their own and would hide the wait being measured, so they are
    // played out after the deal, after the dialog opens and after it closes.
    auto settle = [&] {
        while (director->getActionManager()->hasRunningActions()) t.run.frames(1);
    };
    settle();
    t.run.advance(2.5);
    t.press("Button_Setting");
    settle();
    ASSERT_TRUE(t.data()->isGamePause());
    EXPECT_TRUE(std::isinf(engine::FramePacing::idleWait(*director)));
    const float before = t.screen->getTimePlay();
    t.run.advance(30);
    EXPECT_EQ(t.screen->getTimePlay(), before);

    t.press("Button_Cancel", t.screen->getChildByName("settinglayer"));
    settle();
    ASSERT_FALSE(t.data()->isGamePause());
    const double wait = engine::FramePacing::idleWait(*director);
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, 1.0 + 1e-6);
    t.run.advance(3);
    // The 30 s spent under the dialog are not made up afterwards: the clock gains 3, not 33.
    EXPECT_EQ(t.screen->getTimePlay(), before + 3);
}
