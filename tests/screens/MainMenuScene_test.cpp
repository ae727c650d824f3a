/*
 * Runs the main menu scene under the shared screen fixture and checks what it asks of the host,
 * the audio and the game data, how its widgets move in, and where its buttons and the back key
 * lead. A test opens the menu, lets time pass, presses a control and reads the records. Reading
 * host() or sounds() also empties that record, so calls whose result is dropped mark the point
 * from which the later comparisons count.
 */
#include "screens/MainMenuScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/EaseBounceOut.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "screens/GameApplication.h"
#include "screens/ScreenTest.h"
#include "screens/StatsLayer.h"
#include "screens/WaitLayer.h"
#include "settings/GameStats.h"

using engine::Node;

namespace {

constexpr const char* kClick = "Sounds/click.mp3";

class MainMenuTest : public ScreenTest {
  protected:
    // Gives null if the running screen is of another class, so a test that uses the result must be
    // sure the menu came up.
    MainMenuScene* openMenu() {
        director()->runWithScene(MainMenuScene::createScene());
        return dynamic_cast<MainMenuScene*>(screen());
    }
    // Searches only the direct children of the layout root, and gives null when the menu is not
    // the current screen or has no such child.
    static Node* inLayout(const char* name) {
        auto* menu = dynamic_cast<MainMenuScene*>(screen());
        return menu ? menu->getLayoutRoot()->getChildByName(name) : nullptr;
    }
    // Where the layout file itself puts a widget: the place the entrance ends at.
    static engine::Vec2 layoutPlace(const char* name) {
        // Loads a separate copy of the layout, so the answer does not depend on how far the menu's
        // own widgets have moved. A missing widget gives {-1, -1}.
        auto root = engine::ui::LayoutLoader::createNode("MainMenuScene.csb");
        Node* node = root ? root->getChildByName(name) : nullptr;
        return node ? node->getPosition() : engine::Vec2{-1, -1};
    }
};

// How one widget enters. With a layout place of x = 480, Button_Spider's offset of 680 starts it
// at 1160 and Button_Solitaire's offset of -680 starts it at -200. An entry that is not animated
// is expected at its place from the first frame.
struct Entrance {
    const char* name;
    engine::Vec2 offset;  // start position minus the layout place
    bool bounce;          // title: bounce-out; buttons: elastic-out with period 0.5
    bool animated;
};

const Entrance kEntrances[] = {
    {"title", {0, 680}, true, true},           {"Button_Solitaire", {-680, 0}, false, true},
    {"Button_Spider", {680, 0}, false, true},  {"Button_Daily", {680, 0}, false, true},
    {"Button_Online", {-680, 0}, false, true}, {"Button_Rank", {0, 0}, false, false},
};

}  // namespace

TEST_F(MainMenuTest, BuildingHidesTheBannerStartsTheMusicAndResetsTheGameType) {
    // Starts from a type other than Normal, so that finding Normal at the end proves the menu
    // changed it.
    data()->setGameType(GameData::GameType::Daily);
    openMenu();
    EXPECT_EQ(host(), (std::vector<std::string>{"hideAd"}));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"music.ogg"}));
    EXPECT_EQ(audio()->getMusicState(), engine::HeadlessAudioBackend::MusicState::Playing);
    EXPECT_TRUE(audio()->isMusicLooping());
    EXPECT_EQ(data()->getGameType(), GameData::GameType::Normal);
}

TEST_F(MainMenuTest, WithTheSoundSwitchOffNoMusicStarts) {
    // Has to come before the menu is built, because the music starts during building.
    SoundGame::getInstance()->setSoundOn(false);
    openMenu();
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(audio()->getMusicState(), engine::HeadlessAudioBackend::MusicState::Stopped);
}

TEST_F(MainMenuTest, KeepsAHiddenWaitLayerAtZNine) {
    MainMenuScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    int waits = 0;
    for (Node* child : menu->getChildren()) {
        if (!dynamic_cast<WaitLayer*>(child)) continue;
        ++waits;
        EXPECT_EQ(child->getLocalZOrder(), 9);
        EXPECT_FALSE(child->isVisible());
    }
    EXPECT_EQ(waits, 1);
    // Lets the whole entrance pass, to show that nothing in it brings the wait layer into view.
    run(5);
    EXPECT_FALSE(menu->getChildByName(MainMenuScene::kWaitLayerName)->isVisible());
}

TEST_F(MainMenuTest, EntranceWaitsThenEasesEveryWidgetToItsLayoutPlace) {
    openMenu();
    // The eased progress at a time after the menu was built (the moves start at 1.5 s and
    // last 1.5 s).
    auto expected = [](const Entrance& e, engine::Vec2 place, double t) {
        // Up to and including 1.5 s the widget must still stand at its start position, so frame 90
        // is the last checkpoint with no movement.
        if (!e.animated || t <= 1.5) return place + e.offset;
        // Frame 135 is 2.25 s, which gives p = 0.5. From 3.0 s, frame 180, the min holds p at 1.
        const float p = static_cast<float>(std::min(1.0, (t - 1.5) / 1.5));
        const float eased =
            e.bounce ? engine::EaseBounceOut::curve(p) : engine::EaseElasticOut::curve(p, 0.5f);
        // An eased value of 0 gives the start and 1 gives the layout place. The elastic curve can
        // go above 1, which carries a button past its place before it settles.
        return place + e.offset - e.offset * eased;
    };
    // Frame numbers counted from the build, not steps: the loop advances by the difference, so
    // going from 1 to 89 runs 88 frames. 89 and 90 sit at the start of the moves, 180 at their
    // end, and 240 shows that the widgets stay put.
    const unsigned long checkpoints[] = {0, 1, 89, 90, 105, 135, 160, 180, 240};
    unsigned long at = 0;
    for (unsigned long frame : checkpoints) {
        frames(frame - at);
        at = frame;
        const double t = static_cast<double>(frame) / 60.0;
        for (const Entrance& e : kEntrances) {
            SCOPED_TRACE(std::string(e.name) + " at frame " + std::to_string(frame));
            Node* node = inLayout(e.name);
            ASSERT_NE(node, nullptr);
            EXPECT_TRUE(node->isVisible());
            const engine::Vec2 want = expected(e, layoutPlace(e.name), t);
            EXPECT_NEAR(node->getPosition().x, want.x, 0.5);
            EXPECT_NEAR(node->getPosition().y, want.y, 0.5);
        }
    }
    // A full second after the moves end, the buttons must rest on their column exactly, not just
    // within the half unit allowed on the way.
    for (const char* name : {"Button_Solitaire", "Button_Spider", "Button_Daily", "Button_Online"})
        EXPECT_FLOAT_EQ(inLayout(name)->getPosition().x, 480) << name;
}

TEST_F(MainMenuTest, SolitaireDuringTheEntranceStartsANormalGameAtOnce) {
    openMenu();
    // Drops the banner and music requests made while building, so the lists below hold only what
    // the press caused. Their order is compared too: the screen report comes before the banner.
    host();
    sounds();
    run(2.0);  // the buttons are still swinging in
    click("Button_Solitaire");
    // The play screen is built at the press; its own start shows the banner.
    EXPECT_EQ(host(), (std::vector<std::string>{"sendScreen:Solitaire", "showAd"}));
    EXPECT_EQ(sounds(), (std::vector<std::string>{kClick}));
    EXPECT_NE(director()->getPendingScene(), nullptr);
    // The press only leaves a pending scene. One frame later the transition is the running screen,
    // and another 1.5 s brings up the play screen.
    frames(1);
    EXPECT_EQ(screenName(), "transition");
    run(1.5);
    EXPECT_EQ(screenName(), SolitaireKlondikeScene::kName);
    EXPECT_EQ(data()->getGameType(), GameData::GameType::Normal);
}

TEST_F(MainMenuTest, OnlineChangesNothingAndPlaysNothing) {
    MainMenuScene* menu = openMenu();
    run(3.5);
    host();
    sounds();
    // Both levels are counted because a dialog or message could be added to the menu or straight
    // to the running scene.
    const std::size_t children = menu->getChildren().size();
    const std::size_t sceneChildren = director()->getRunningScene()->getChildren().size();
    click("Button_Online");
    run(2);
    EXPECT_TRUE(host().empty());
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(director()->getPendingScene(), nullptr);
    EXPECT_EQ(screen(), menu);
    EXPECT_EQ(menu->getChildren().size(), children);
    EXPECT_EQ(director()->getRunningScene()->getChildren().size(), sceneChildren);
    EXPECT_EQ(data()->getGameType(), GameData::GameType::Normal);
}

TEST_F(MainMenuTest, RankShowsTheStatisticsAndTheBackKeyClosesThemWithoutAskingToQuit) {
    // Recorded before the menu opens, so the first showing must already read 1. This relies on the
    // key having no earlier plays on record.
    GameStats::recordPlayed("spider-2suits");
    openMenu();
    run(3.5);
    sounds();
    click("Button_Rank");
    Node* stats = dialog(StatsLayer::kName);
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(stats->isVisible());
    EXPECT_EQ(sounds(), (std::vector<std::string>{kClick}));
    // Finds the node named for the game first and then searches inside it, so a Text_Played
    // elsewhere in the statistics cannot be picked up.
    auto* played = engine::ui::seekWidget<engine::ui::Text>(
        engine::ui::seekWidgetByName(stats, "spider-2suits"), "Text_Played");
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->getString(), "1");
    keyBack();
    EXPECT_FALSE(stats->isVisible());
    // Null means the quit dialog was never built, not just that it is hidden: the statistics took
    // the key press.
    EXPECT_EQ(dialog(MainMenuScene::kQuitDialogName), nullptr);
    // Shown again, it reads the figures of now.
    GameStats::recordPlayed("spider-2suits");
    // The text node found earlier is read again, so this also depends on the statistics layer
    // being kept and refreshed rather than built anew.
    click("Button_Rank");
    EXPECT_EQ(played->getString(), "2");
}

TEST_F(MainMenuTest, TheBackKeyAsksToQuitAndQuitEndsTheProgram) {
    int ended = 0;
    GameApplication::getInstance()->setQuitHandler([&ended] { ++ended; });
    openMenu();
    run(3.5);
    keyBack();
    Node* quit = dialog(MainMenuScene::kQuitDialogName);
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(quit->isVisible());
    EXPECT_EQ(engine::ui::seekWidget<engine::ui::Text>(quit, "Text_Title")->getString(),
              "Quit Solitaire?");
    // With the question showing, the same key closes it again. The next press brings it back so
    // that the cancel button can be tried as well.
    keyBack();
    EXPECT_FALSE(quit->isVisible());
    keyBack();
    click("Button_Cancel");
    EXPECT_FALSE(quit->isVisible());
    // Three openings and two ways of closing have not ended anything; only Button_Quit further
    // down may raise the count.
    EXPECT_EQ(ended, 0);
    keyBack();
    click("Button_Quit");
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(GameApplication::getInstance()->isQuitRequested());
    // The handler refers to the local counter, which is gone once this function returns.
    GameApplication::getInstance()->setQuitHandler(nullptr);
}

TEST_F(MainMenuTest, SpiderReportsTheScreenAndClicksWithoutLeaving) {
    MainMenuScene* menu = openMenu();
    run(3.5);
    host();
    sounds();
    click("Button_Spider");
    EXPECT_EQ(host(), (std::vector<std::string>{"sendScreen:Spider"}));
    EXPECT_EQ(sounds(), (std::vector<std::string>{kClick}));
    // Long enough for a scene change to show, as the Solitaire button's takes about 1.5 s.
    run(2);
    EXPECT_EQ(screen(), menu);
}

TEST_F(MainMenuTest, DailyWithoutANetworkDateShowsTheMessageEachTime) {
    openMenu();
    run(3.5);
    host();
    sounds();
    // Counts tagged children of the running scene, since the message is placed there and not
    // inside the menu.
    auto messages = [] {
        int n = 0;
        for (Node* child : director()->getRunningScene()->getChildren())
            n += child->getTag() == GameData::kMessageTag ? 1 : 0;
        return n;
    };
    click("Button_Daily");
    EXPECT_EQ(messages(), 1);
    run(1.0);
    click("Button_Daily");
    EXPECT_EQ(messages(), 1);  // the second picture replaces the first
    // Now 2.9 s after the first press and 1.9 s after the second. A first timer still at work
    // would have removed the picture at 2.0 s.
    run(1.9);
    EXPECT_EQ(messages(), 1);  // and stays its own full 2 s
    run(0.2);
    EXPECT_EQ(messages(), 0);
    // Without a date the press reports no screen and makes no click, and the calendar is not
    // opened.
    EXPECT_TRUE(host().empty());
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(dialog("layercalendar"), nullptr);
}
