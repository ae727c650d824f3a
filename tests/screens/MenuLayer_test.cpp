/*
 * Drives the in-game menu, its Spider variant and the help page on a running Klondike screen,
 * checking how they open, pause the game, close, and where their buttons lead. The fixture starts
 * a screen for each test and open() brings a dialog up through that screen's buttons; two tables
 * list the ways of closing and of leaving. Reading host() or sounds() empties the record, so a
 * call with a dropped result sets the starting point for the next comparison.
 */
#include "screens/MenuLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screens/HelpLayer.h"
#include "screens/MainMenuScene.h"
#include "screens/MenuLayerSpider.h"
#include "screens/ScreenTest.h"

using engine::Node;
using Strings = std::vector<std::string>;

namespace {

constexpr const char* kClick = "Sounds/click.mp3";

enum class Dialog { Menu, SpiderMenu, Help };

// Used only in trace text, to tell which case of a loop failed.
const char* dialogLabel(Dialog d) {
    switch (d) {
        case Dialog::Menu:
            return "MenuLayer";
        case Dialog::SpiderMenu:
            return "MenuLayerSpider";
        case Dialog::Help:
            return "HelpLayer";
    }
    return "";
}

class InGameMenuTest : public ScreenTest {
  protected:
    // The base fixture is set up first, then the screen is started on it. Tests compare host()
    // right after opening a dialog, so startKlondike has to leave no banner request of its own in
    // the record.
    void SetUp() override {
        ScreenTest::SetUp();
        game = startKlondike();
    }

    // Opens the dialog through the play screen's own button. The Spider menu is put on the
    // Klondike screen under the menu's name beforehand, so the Menu button shows it: the
    // menus know their screen only as their parent's game operations.
    Node* open(Dialog d) {
        // Adds the Spider menu only when nothing holds the name yet. A plain menu already there
        // would be found and returned instead, so a test that switches kinds must remove the old
        // one first. It is added hidden, which leaves the showing to the button press.
        if (d == Dialog::SpiderMenu && !dialog("menulayer")) {
            auto spider = MenuLayerSpider::create();
            spider->setVisible(false);
            game->addChild(spider, 9999, "menulayer");
        }
        click(d == Dialog::Help ? "Button_Help" : "Button_Menu");
        return dialog(d == Dialog::Help ? "helplayer" : "menulayer");
    }

    // The screen that open() adds to and the tests compare with. A test that starts another screen
    // must assign it here, or the Spider menu would go to the old one.
    ProbeKlondikeScene* game = nullptr;
};

}  // namespace

TEST_F(InGameMenuTest, TheFirstMenuPressBuildsTheMenuAndAsksForTheBannerOnce) {
    Node* menu = open(Dialog::Menu);
    ASSERT_NE(dynamic_cast<MenuLayer*>(menu), nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->getLocalZOrder(), 9999);
    EXPECT_TRUE(data()->isGamePause());
    EXPECT_EQ(sounds(), (Strings{kClick}));
    EXPECT_EQ(host(), (Strings{"showAd"}));  // the menu's own build; the screen keeps its banner

    click("Button_Cancel");
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(data()->isGamePause());
    EXPECT_TRUE(host().empty());

    // The second press must bring back the same node, and the empty host record below shows that
    // the build, with its banner request, did not run again.
    EXPECT_EQ(open(Dialog::Menu), menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(host().empty());
    // Counts by hand because a lookup by name returns a single node and would not reveal a
    // duplicate.
    int menus = 0;
    for (Node* child : game->getChildren()) menus += child->getName() == "menulayer" ? 1 : 0;
    EXPECT_EQ(menus, 1);
}

TEST_F(InGameMenuTest, TheHelpButtonHidesTheBannerAndReusesItsPage) {
    Node* help = open(Dialog::Help);
    ASSERT_NE(dynamic_cast<HelpLayer*>(help), nullptr);
    EXPECT_TRUE(data()->isGamePause());
    EXPECT_EQ(host(), (Strings{"hideAd"}));
    EXPECT_EQ(sounds(), (Strings{kClick}));
    click("Button_Cancel");
    // Getting the same pointer shows that the cancel button hid the page and did not destroy it.
    EXPECT_EQ(open(Dialog::Help), help);
}

namespace {

// One way of closing a dialog. The host list holds the requests expected from the closing alone,
// and an empty list means that there must be none.
struct CloseCase {
    Dialog dialog;
    const char* control;  // a button name, or "back"
    Strings host;
};

}  // namespace

// Each way of closing: what the host is asked for; every one hides and resumes the game.
const CloseCase kCloseCases[] = {
    {Dialog::Menu, "Button_Cancel", {}},         {Dialog::SpiderMenu, "Button_Cancel", {}},
    {Dialog::Help, "Button_Cancel", {"showAd"}}, {Dialog::Menu, "back", {"showAd"}},
    {Dialog::SpiderMenu, "back", {"showAd"}},    {Dialog::Help, "back", {"showAd"}},
};

TEST_F(InGameMenuTest, ClosingHidesResumesAndAsksForTheBannerAsEachControlSays) {
    for (const CloseCase& c : kCloseCases) {
        SCOPED_TRACE(std::string(dialogLabel(c.dialog)) + " " + c.control);
        Node* d = open(c.dialog);
        ASSERT_NE(d, nullptr);
        // Drops what opening recorded, such as the help page's hideAd and the click sound. Without
        // this the comparisons below would mix opening with closing.
        host();
        sounds();
        ASSERT_TRUE(data()->isGamePause());
        if (std::string(c.control) == "back") {
            keyBack();
        } else {
            click(c.control);
        }
        EXPECT_FALSE(d->isVisible());
        EXPECT_FALSE(data()->isGamePause());
        EXPECT_EQ(host(), c.host);
        // Closing is silent, although opening plays the click.
        EXPECT_TRUE(sounds().empty());
        EXPECT_EQ(screen(), game);
        // The next case may need the other kind under the same name.
        d->removeFromParent();
    }
}

TEST_F(InGameMenuTest, KeysOtherThanBackDoNothing) {
    for (Dialog d : {Dialog::Menu, Dialog::SpiderMenu, Dialog::Help}) {
        SCOPED_TRACE(dialogLabel(d));
        Node* shown = open(d);
        host();
        // None of these codes may close the dialog, resume the game or reach the host.
        for (int code : {5, 7, 26, 35}) keyReleased(code);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(data()->isGamePause());
        EXPECT_TRUE(host().empty());
        // Both menus go by the name menulayer, so without this the Spider pass would be handed the
        // plain menu again.
        shown->removeFromParent();
    }
}

namespace {

// One button that leaves for a new deal. The two counts are how often the play screen's own replay
// and new-game operations must have run, so each row expects one of them once and the other not at
// all.
struct LeaveCase {
    Dialog dialog;
    const char* button;
    int replays;
    int newGames;
    GameData::GameType typeAfter;  // the deal the next screen lays out
};

}  // namespace

const LeaveCase kLeaveCases[] = {
    {Dialog::Menu, "Button_Replay", 1, 0, GameData::GameType::Replay},
    {Dialog::SpiderMenu, "Button_Replay", 1, 0, GameData::GameType::Replay},
    {Dialog::Menu, "Button_NewGame", 0, 1, GameData::GameType::Normal},
    {Dialog::SpiderMenu, "Button_NewGame", 0, 1, GameData::GameType::Normal},
};

TEST_F(InGameMenuTest, ReplayAndNewGameAskForTheFullAdBeforeTheScreenChanges) {
    for (const LeaveCase& c : kLeaveCases) {
        SCOPED_TRACE(std::string(dialogLabel(c.dialog)) + " " + c.button);
        // The previous pass ended on a different screen, so each case starts its own and the
        // expected counts apply to that one alone.
        game = startKlondike();
        open(c.dialog);
        // Removes the banner request from building the menu, leaving showFULL as the only entry
        // the screen may find when its operation begins.
        host();
        click(c.button);
        EXPECT_EQ(game->replays, c.replays);
        EXPECT_EQ(game->newGames, c.newGames);
        // What the host had been asked for when the screen's own operation began.
        EXPECT_EQ(game->hostBeforeSceneChange, (Strings{"showFULL"}));
        EXPECT_EQ(data()->getGameType(), c.typeAfter);
        EXPECT_NE(director()->getPendingScene(), nullptr);
        run(1.6);
        EXPECT_EQ(screenName(), SolitaireKlondikeScene::kName);
        EXPECT_NE(screen(), game);
    }
}

TEST_F(InGameMenuTest, MainMenuLeavesAtOnceWithAFadeOutsideAMatch) {
    const GameData::GameType types[] = {GameData::GameType::Normal, GameData::GameType::Replay,
                                        GameData::GameType::Daily};
    for (Dialog d : {Dialog::Menu, Dialog::SpiderMenu}) {
        for (GameData::GameType type : types) {
            SCOPED_TRACE(std::string(dialogLabel(d)) + " type " +
                         std::to_string(static_cast<int>(type)));
            game = startKlondike();
            open(d);
            // Set once the dialog is already open, so the button has to go by the type at the
            // moment of the press.
            data()->setGameType(type);
            click("Button_MainMenu");
            // No question was built under the menu, and the next line shows the scene change
            // already waiting.
            EXPECT_EQ(dialog("menulayer")->getChildByName(MenuLayer::kQuitDialogName), nullptr);
            EXPECT_NE(director()->getPendingScene(), nullptr);
            // The two runs bracket the fade: at 1.4 s the transition is still on, and at 1.6 s the
            // main menu has taken over.
            run(1.4);
            EXPECT_EQ(screenName(), "transition");
            run(0.2);
            EXPECT_EQ(screenName(), MainMenuScene::kName);
            // The main menu sets the type back to Normal when it is built, whichever type the game
            // was left with.
            EXPECT_EQ(data()->getGameType(), GameData::GameType::Normal);
        }
    }
}

TEST_F(InGameMenuTest, TheSpiderMenuLeavesAtOnceEvenInAMatch) {
    open(Dialog::SpiderMenu);
    // The same type makes the plain menu ask first; here the scene change must be pending straight
    // after the press.
    data()->setGameType(GameData::GameType::Online);
    click("Button_MainMenu");
    EXPECT_NE(director()->getPendingScene(), nullptr);
    run(1.6);
    EXPECT_EQ(screenName(), MainMenuScene::kName);
}

TEST_F(InGameMenuTest, InAMatchMainMenuTogglesTheQuitDialog) {
    Node* menu = open(Dialog::Menu);
    data()->setGameType(GameData::GameType::Online);
    // Looks the dialog up anew on each call, since it does not exist until the first press and the
    // result is null before that.
    auto quit = [menu] { return menu->getChildByName(MenuLayer::kQuitDialogName); };

    click("Button_MainMenu");
    ASSERT_NE(quit(), nullptr);
    EXPECT_TRUE(quit()->isVisible());
    EXPECT_EQ(quit()->getLocalZOrder(), 9999);
    // Kept to compare after three presses, which show, hide and show the question: the third must
    // reveal this same node, not a second one.
    Node* first = quit();
    click("Button_MainMenu");
    EXPECT_FALSE(quit()->isVisible());
    click("Button_MainMenu");
    EXPECT_TRUE(quit()->isVisible());
    EXPECT_EQ(quit(), first);
    EXPECT_EQ(director()->getPendingScene(), nullptr);

    // Its cancel closes only the question: the menu stays and the game stays paused.
    click("Button_Cancel");
    EXPECT_FALSE(quit()->isVisible());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(data()->isGamePause());
    EXPECT_EQ(director()->getPendingScene(), nullptr);

    // The question was hidden by its cancel button, so it is brought up again before its quit
    // button is tried.
    click("Button_MainMenu");
    ASSERT_TRUE(quit()->isVisible());
    click("Button_Quit");
    EXPECT_NE(director()->getPendingScene(), nullptr);
    run(1.6);
    EXPECT_EQ(screenName(), MainMenuScene::kName);
}

TEST_F(InGameMenuTest, OneBackPressReachesEveryDialogTheScreenMade) {
    // Opens and closes the menu, the help page and the settings once each. A dialog is built on
    // its first opening, so afterwards all three exist and are hidden.
    open(Dialog::Menu);
    click("Button_Cancel");
    open(Dialog::Help);
    click("Button_Cancel");
    click("Button_Setting");
    click("Button_Cancel");
    host();
    ASSERT_FALSE(data()->isGamePause());

    // All three hidden: each still hears the key.
    keyBack();
    // One request from each of the three dialogs, sent even though none of them was showing.
    EXPECT_EQ(host(), (Strings{"showAd", "showAd", "showAd"}));
    EXPECT_FALSE(data()->isGamePause());
    for (const char* name : {"menulayer", "helplayer", "settinglayer"})
        EXPECT_FALSE(dialog(name)->isVisible()) << name;

    // One shown: it closes and the hidden ones stay hidden.
    open(Dialog::Menu);
    host();
    keyBack();
    // Again three: one from the menu that closes and one from each hidden dialog. The checks below
    // make sure that the key did not toggle a hidden one into view.
    EXPECT_EQ(countOf(host(), "showAd"), 3);
    EXPECT_FALSE(data()->isGamePause());
    for (const char* name : {"menulayer", "helplayer", "settinglayer"})
        EXPECT_FALSE(dialog(name)->isVisible()) << name;
}

TEST_F(InGameMenuTest, TheMenusStopListeningWhenTheirScreenGoes) {
    // Builds all three dialogs first, so that each has had the chance to listen for the back key
    // before the screen is left.
    open(Dialog::Menu);
    click("Button_Cancel");
    open(Dialog::Help);
    click("Button_Cancel");
    click("Button_Setting");
    click("Button_Cancel");
    open(Dialog::Menu);
    click("Button_MainMenu");
    run(1.6);
    ASSERT_EQ(screenName(), MainMenuScene::kName);
    // Clears what the change of screen recorded. Any dialog still listening would answer the key
    // with a showAd, so an empty record means none of them did.
    host();
    keyBack();
    EXPECT_TRUE(host().empty());
}
