/*
 * Drives the Spider suit dialog with simulated clicks, key presses and stretches of run time, and
 * checks what the player would see and what is stored. The dialog is reached by two routes, the
 * main menu's Spider button and New Game on the Spider screen. A choice has to replace the scene
 * with a new Spider game, while Cancel and the back key only hide the dialog. Each test first
 * brings up its screen through a fixture helper, which also empties the recorded host calls and
 * sounds so that later exact comparisons start clean.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/storage/UserDefault.h"
#include "screens/MainMenuScene.h"
#include "screens/MenuLayerSpider.h"
#include "screens/ScreenTest.h"
#include "screens/SelectSuitLayer.h"
#include "spider/SolitaireSpiderScene.h"

namespace {

class SelectSuit : public ScreenTest {
  protected:
    // The main menu after its entrance, with what it asked for on the way taken.
    engine::Node* openMenu() {
        director()->runWithScene(MainMenuScene::createScene());
        run(3.5);
        host();
        sounds();
        return screen();
    }
    // Opens the suit dialog from the menu's Spider button.
    SelectSuitLayer* openFromMenu() {
        click("Button_Spider");
        // Null when the dialog is absent or of another type, so callers assert on the result
        // before using it.
        return dynamic_cast<SelectSuitLayer*>(dialog("selectsuit"));
    }
    // A Spider screen past its deal.
    SolitaireSpiderScene* startSpider() {
        director()->runWithScene(SolitaireSpiderScene::createScene());
        run(4.5);
        host();
        sounds();
        return dynamic_cast<SolitaireSpiderScene*>(screen());
    }
};

struct SuitCase {
    const char* button;
    int suits;
    // Distinct suit values found among the cards; repeats collapse, so a two-suit game comes down
    // to {2, 3}.
    std::set<int> dealt;
};

// The parameter interface is mixed into the fixture, so the TEST_P body has both the helpers and
// GetParam().
class SelectSuitButtons : public SelectSuit, public ::testing::WithParamInterface<SuitCase> {};

}  // namespace

TEST_P(SelectSuitButtons, StartAFreshSpiderGameWithThatManySuits) {
    const SuitCase& c = GetParam();
    engine::Node* menu = openMenu();
    SelectSuitLayer* suits = openFromMenu();
    ASSERT_NE(suits, nullptr);
    EXPECT_EQ(suits->getParent(), menu);
    EXPECT_EQ(suits->getLocalZOrder(), 9999);
    EXPECT_EQ(host(), (std::vector<std::string>{"sendScreen:Spider"}));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Sounds/click.mp3"}));
    // A replayed game before must not make the choice a replay.
    data()->setGameType(GameData::GameType::Replay);

    click(c.button);
    EXPECT_TRUE(sounds().empty()) << "the choice plays nothing";
    EXPECT_EQ(data()->getGameType(), GameData::GameType::Normal);
    EXPECT_EQ(data()->getNumberOfSuit(), c.suits);
    // One frame puts the transition on screen; the game scene can be fetched only after the
    // transition has run out.
    frames(1);
    EXPECT_EQ(screenName(), "transition");
    run(1.5);
    ASSERT_EQ(screenName(), SolitaireSpiderScene::kName);
    auto* game = dynamic_cast<SolitaireSpiderScene*>(screen());
    ASSERT_NE(game, nullptr);
    run(1.5);
    ASSERT_NE(game->getSpiderModel(), nullptr);
    std::set<int> dealt;
    for (Trump* card : game->getSpiderModel()->getAllCards())
        dealt.insert(card->getData()->getSuit());
    // Set equality fails on a missing suit as well as on an extra one.
    EXPECT_EQ(dealt, c.dealt);
    // The choice is the next start's too.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("numberofsuit", 0), c.suits);
}

INSTANTIATE_TEST_SUITE_P(Buttons, SelectSuitButtons,
                         ::testing::Values(SuitCase{"Button_1Suit", 1, {3}},
                                           SuitCase{"Button_2Suit", 2, {2, 3}},
                                           SuitCase{"Button_4Suit", 4, {0, 1, 2, 3}}),
                         [](const ::testing::TestParamInfo<SuitCase>& param) {
                             // Gives names such as 1Suits and 4Suits, which must stay unique
                             // within the suite.
                             return std::to_string(param.param.suits) + "Suits";
                         });

TEST_F(SelectSuit, CancelHidesAndClearsThePauseAndTheNextPressShowsTheSameDialog) {
    openMenu();
    SelectSuitLayer* suits = openFromMenu();
    ASSERT_NE(suits, nullptr);
    // Set beforehand so that the false below can only come from Cancel.
    data()->setGamePause(true);
    click("Button_Cancel");
    EXPECT_FALSE(suits->isVisible());
    EXPECT_FALSE(data()->isGamePause());
    EXPECT_EQ(director()->getPendingScene(), nullptr);
    // The same pointer shows that the hidden dialog is reused, not built again.
    EXPECT_EQ(openFromMenu(), suits);
    EXPECT_TRUE(suits->isVisible());
}

TEST_F(SelectSuit, TheBackKeyHidesItAndLeavesThePauseAlone) {
    openMenu();
    SelectSuitLayer* suits = openFromMenu();
    ASSERT_NE(suits, nullptr);
    keyReleased(7);
    EXPECT_TRUE(suits->isVisible()) << "only the back key closes it";
    data()->setGamePause(true);
    keyBack();
    EXPECT_FALSE(suits->isVisible());
    EXPECT_TRUE(data()->isGamePause());
    keyBack();  // hidden, the listener stays and does no harm
    EXPECT_FALSE(suits->isVisible());
    EXPECT_EQ(screen()->getName(), "MainMenuScene");
}

TEST_F(SelectSuit, OnTheSpiderScreenNewGameOpensItOverTheMenuOnce) {
    SolitaireSpiderScene* game = startSpider();
    ASSERT_NE(game, nullptr);
    click("Button_Menu");
    auto* menu = dynamic_cast<MenuLayerSpider*>(dialog("menulayer"));
    ASSERT_NE(menu, nullptr);
    click("Button_NewGame");
    // The list was last emptied in startSpider, so this covers both the Menu and the New Game
    // click.
    EXPECT_EQ(host(), (std::vector<std::string>{"showFULL"}));
    auto* suits = dynamic_cast<SelectSuitLayer*>(dialog("selectsuit"));
    ASSERT_NE(suits, nullptr);
    EXPECT_TRUE(menu->isVisible()) << "the menu stays under the suit dialog";
    EXPECT_EQ(director()->getPendingScene(), nullptr) << "the scene waits for the choice";
    click("Button_Cancel");
    EXPECT_FALSE(suits->isVisible());
    game->newGame();
    EXPECT_EQ(dialog("selectsuit"), suits);
    EXPECT_TRUE(suits->isVisible());

    // One back press closes both; the menu's own handler clears the pause.
    data()->setGamePause(true);
    keyBack();
    EXPECT_FALSE(suits->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(data()->isGamePause());

    // Both layers are hidden by now, so this opens the dialog without the menu beneath it.
    game->newGame();
    click("Button_4Suit");
    run(1.6);
    auto* next = dynamic_cast<SolitaireSpiderScene*>(screen());
    ASSERT_NE(next, nullptr);
    // The old scene's pointer is only compared, not dereferenced, since the scene has been
    // replaced.
    EXPECT_NE(next, game);
    EXPECT_EQ(data()->getNumberOfSuit(), 4);
    // No expectation follows; the press just has to go through without a crash.
    keyBack();  // the old dialogs left with their scene
}
