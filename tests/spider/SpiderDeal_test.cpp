/*
 * Checks the Spider screen from its opening deal to the bar, the dialogs, replay and card skins,
 * on a table driven by simulated time and touches. A case either calls show() and steps the clock
 * itself, to look into the deal while it runs, or calls deal() and starts from the finished table.
 * The card model is null until the deal begins, so no case reads a card before that. Sounds and
 * host calls are gathered along the way and checked through the take calls.
 */
#include <gtest/gtest.h>

#include "engine/core/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "screens/HelpLayer.h"
#include "screens/MenuLayerSpider.h"
#include "screens/SelectSuitLayer.h"
#include "screens/SettingLayerSpider.h"
#include "spider/SpiderTable.h"

using engine::Vec2;
using spider_test::SpiderTable;

namespace {

// The start lies one 35-point step to the right of packet 22, which rests at x 725 on the same
// height. No card rests exactly here, so a changed position is enough to tell that a card has
// left.
constexpr Vec2 kDealStart{760, 1040};

// The step is 14 points because a freshly dealt card has only face-down cards beneath it. Column
// 9, place 4 gives x 165 + 630 = 795 and y 920 - 56 = 864.
Vec2 restingPlace(int column, int place) {
    return {165.0f + 70.0f * static_cast<float>(column),
            920.0f - 14.0f * static_cast<float>(place)};
}

}  // namespace

TEST(SpiderScreenDeal, NothingIsDealtDuringTheFirstSecondAndAHalf) {
    SpiderTable t;
    t.show();
    EXPECT_EQ(t.screen->getName(), "Spider");
    EXPECT_EQ(t.data()->getTheGame(), t.screen);
    EXPECT_FALSE(t.data()->isGamePause());
    // 1.4 s and the 0.2 s added below fall on either side of the 1.5 s wait, so the model must
    // appear between them.
    t.run.advance(1.4);
    EXPECT_EQ(t.model(), nullptr);
    // A tap now finds nothing to pick and breaks nothing.
    t.tapAt({165, 920});
    EXPECT_EQ(t.model(), nullptr);
    EXPECT_EQ(t.screen->getMoves(), 0);
    t.run.advance(0.2);
    ASSERT_NE(t.model(), nullptr);
    EXPECT_EQ(t.takeSounds().front(), "Sounds/chiabai.mp3");
}

TEST(SpiderScreenDeal, CardKLeavesAtKTimesAFiftiethAndTheLastOneTurnsTheTopsUp) {
    SpiderTable t;
    t.show();
    // Step to the frame in which the deal starts.
    while (!t.model()) t.run.frames(1);
    // The reference can be taken only now, because there is no model before the deal starts.
    const engine::RefVector<Trump>& all = t.model()->getAllCards();
    // The first 54 cards of the list go to the columns in dealing order: four columns of six and
    // six of five, 24 + 30.
    for (int k = 0; k < 54; ++k)
        EXPECT_EQ(all[static_cast<std::size_t>(k)]->getPosition(), kDealStart);
    auto leftTheStart = [&](int k) {
        return all[static_cast<std::size_t>(k)]->getPosition() != kDealStart;
    };
    double elapsed = 0;
    // Takes a time counted from the start of the deal and advances by the difference from the
    // previous one, so calls must come in rising order.
    auto until = [&](double seconds) {
        t.run.advance(seconds - elapsed);
        elapsed = seconds;
    };
    until(0.02);
    EXPECT_TRUE(leftTheStart(0));
    EXPECT_FALSE(leftTheStart(1));
    until(1.03);  // card 20 has left, card 21 not yet
    EXPECT_TRUE(leftTheStart(20));
    EXPECT_FALSE(leftTheStart(21));
    // Cards leave 0.05 s apart, so card 52 goes at 2.60 s and card 53 at 2.65 s; 2.63 and 2.67
    // bracket the last departure.
    until(2.63);
    EXPECT_FALSE(leftTheStart(53));
    EXPECT_TRUE(leftTheStart(52));
    until(2.67);
    EXPECT_TRUE(leftTheStart(53));
    // The tops dealt earlier have to wait face down for the last card, although they have already
    // arrived.
    until(2.93);
    for (int c = 0; c < 10; ++c) EXPECT_TRUE(t.top(c)->getData()->isReverse()) << c;
    until(2.98);
    // The top of column 9 has landed; all ten tops are turning over.
    EXPECT_EQ(t.top(9)->getPosition(), restingPlace(9, 4));
    for (int c = 0; c < 10; ++c) EXPECT_FALSE(t.top(c)->getData()->isReverse()) << c;
    EXPECT_TRUE(t.screen->isCardMove());
    until(3.3);
    EXPECT_FALSE(t.screen->isCardMove());
    EXPECT_EQ(t.takeSounds(), (std::vector<std::string>{"Sounds/chiabai.mp3", "Sounds/latbai.mp3"}))
        << "the turn-over at the start makes no sound of its own";
}

TEST(SpiderScreenDeal, TheDealtTableShowsTenFaceUpTopsAndTheStockAndScoresFifty) {
    SpiderTable t;
    t.deal();
    for (int c = 0; c < 10; ++c) {
        const engine::RefVector<Trump>& row = t.model()->getFieldRow(c);
        ASSERT_EQ(row.size(), c < 4 ? 6u : 5u) << c;
        for (std::size_t p = 0; p < row.size(); ++p) {
            SCOPED_TRACE(testing::Message() << "column " << c << " place " << p);
            EXPECT_EQ(row[p]->getPosition(), restingPlace(c, static_cast<int>(p)));
            EXPECT_EQ(row[p]->getData()->isReverse(), p + 1 < row.size());
            // The order rises with the place, so a card is drawn over the one it partly covers,
            // and the column's marker at -1 stays beneath them all.
            EXPECT_EQ(row[p]->getLocalZOrder(), c + static_cast<int>(p));
        }
        EXPECT_EQ(t.model()->getFieldBlank(c)->getPosition(), restingPlace(c, 0));
        EXPECT_EQ(t.model()->getFieldBlank(c)->getLocalZOrder(), -1);
    }
    for (int packet = 18; packet <= 22; ++packet) {
        for (Trump* card : t.model()->getFieldRow(packet)) {
            // Packets stand 35 points apart: packet 18 at x 585, packet 22 at x 725.
            EXPECT_EQ(card->getPosition(), Vec2(165.0f + 35.0f * (packet - 6), 1040));
            EXPECT_TRUE(card->getData()->isReverse());
            EXPECT_EQ(card->getLocalZOrder(), card->getData()->getFieldY());
        }
    }
    // A face-up column card is worth five points, so ten tops make 50 and the face-down cards add
    // nothing.
    EXPECT_EQ(t.screen->getScore(), 50);
    EXPECT_EQ(t.label("Text_Score"), "50");
    EXPECT_EQ(t.screen->getMoves(), 0);
}

// The bar is Klondike's, help included; its help opens Spider's own page over the paused
// game, once, and the Klondike page stays Klondike's.
TEST(SpiderScreenDeal, TheBarIsKlondikesAndItsHelpOpensTheSpiderPage) {
    SpiderTable t;
    t.deal();
    // A second copy of the layout, never shown, supplies the reference positions, so moving a
    // button in the layout does not break this case.
    engine::RefPtr<engine::Node> layout = engine::ui::LayoutLoader::createNode("PlayScene.csb");
    ASSERT_NE(layout, nullptr);
    engine::Node* bar = t.find("bottom", t.screen->getLayoutRoot());
    for (const char* name :
         {"Button_Help", "Button_Menu", "Button_Setting", "Button_Hint", "Button_Undo"}) {
        SCOPED_TRACE(name);
        engine::Node* button = t.find(name, bar);
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->getPosition(), engine::ui::seekWidgetByName(layout, name)->getPosition());
    }
    EXPECT_FALSE(t.find("UIonline", t.screen->getLayoutRoot())->isVisible());

    t.press("Button_Help");
    auto* help = dynamic_cast<HelpLayer*>(t.screen->getChildByName("helplayer"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(t.label("Text_Title", help), "How to play Spider");
    // The dialog must cover even a held card, whose drawing order is raised by 999.
    EXPECT_EQ(help->getLocalZOrder(), 9999);
    EXPECT_TRUE(t.data()->isGamePause());
    EXPECT_EQ(t.takeSounds(), std::vector<std::string>{"Sounds/click.mp3"});
    EXPECT_EQ(t.takeHostCalls(), std::vector<std::string>{"hideAd"});
    t.press("Button_Cancel", help);
    EXPECT_FALSE(help->isVisible());
    EXPECT_FALSE(t.data()->isGamePause());
    // Cancel only hides the page and leaves it a child of the screen, so the second press must
    // find it instead of adding another.
    t.press("Button_Help");
    EXPECT_EQ(t.screen->getChildByName("helplayer"), help) << "the same page again";

    // A page created on its own must still carry the general title. The temporary pointer keeps it
    // alive until the end of the full expression, long enough to read the label.
    EXPECT_EQ(t.label("Text_Title", HelpLayer::create().get()), "How to play");
}

TEST(SpiderScreenDeal, MenuAndSettingsOpenTheSpiderDialogsOnceEach) {
    SpiderTable t;
    t.deal();
    t.press("Button_Menu");
    auto* menu = dynamic_cast<MenuLayerSpider*>(t.screen->getChildByName("menulayer"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLocalZOrder(), 9999);
    EXPECT_TRUE(t.data()->isGamePause());
    EXPECT_EQ(t.takeSounds(), (std::vector<std::string>{"Sounds/click.mp3"}));
    EXPECT_TRUE(t.takeHostCalls().empty()) << "the menu leaves the banner up";
    t.press("Button_Cancel", menu);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(t.data()->isGamePause());
    t.press("Button_Menu");
    EXPECT_EQ(t.screen->getChildByName("menulayer"), menu);
    EXPECT_TRUE(menu->isVisible());
    t.press("Button_Cancel", menu);

    // The count is put into the shared data before the dialog opens, and the screen must then
    // report the same number.
    t.data()->setDropCount(3);
    t.press("Button_Setting");
    auto* settings = dynamic_cast<SettingLayerSpider*>(t.screen->getChildByName("settinglayer"));
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(t.data()->isGamePause());
    EXPECT_EQ(t.takeHostCalls(), (std::vector<std::string>{"hideAd"}));
    EXPECT_EQ(t.screen->getDropCount(), 3);
}

TEST(SpiderScreenDeal, ATapOnTheEmptyTableShowsAndHidesTheBar) {
    SpiderTable t;
    t.deal();
    engine::Node* bar = t.find("bottom", t.screen->getLayoutRoot());
    ASSERT_TRUE(t.screen->isBarShown());
    // This point lies midway between columns 4 and 5 and far below the dealt cards, so the tap
    // reaches no card.
    t.tapAt({480, 400});
    t.run.advance(0.3);
    EXPECT_FALSE(t.screen->isBarShown());
    // Hiding slides the bar 100 points down, from y 50 to y -50; the 0.3 s advance covers the
    // whole slide.
    EXPECT_EQ(bar->getPosition(), Vec2(480, -50));
    t.tapAt({480, 700});  // above the band that toggles
    t.run.advance(0.3);
    EXPECT_FALSE(t.screen->isBarShown());
    t.tapAt({480, 256});
    t.run.advance(0.3);
    EXPECT_TRUE(t.screen->isBarShown());
    EXPECT_EQ(bar->getPosition(), Vec2(480, 50));
}

TEST(SpiderScreenDeal, ReplayFromTheMenuDealsTheSameCardsAndANormalGameBecomesAReplay) {
    SpiderTable t;
    t.deal();
    // Suits and values are copied instead of card pointers, so the list can be compared after a
    // new deal has replaced the cards.
    std::vector<std::pair<int, int>> first;
    for (Trump* card : t.model()->getAllCards())
        first.emplace_back(card->getData()->getSuit(), card->getData()->getValue());
    // The second round replays a game that is itself a replay, which must keep the same order too.
    for (int replay = 0; replay < 2; ++replay) {
        SCOPED_TRACE(replay);
        t.press("Button_Menu");
        t.press("Button_Replay", t.screen->getChildByName("menulayer"));
        EXPECT_EQ(t.data()->getGameType(), GameData::GameType::Replay);
        t.run.advance(1.6);
        // A fatal assertion inside a helper only leaves the helper; this wrapper stops the test as
        // well, before the cards below are read.
        ASSERT_NO_FATAL_FAILURE(t.takeOverReplay());
        std::vector<std::pair<int, int>> again;
        for (Trump* card : t.model()->getAllCards())
            again.emplace_back(card->getData()->getSuit(), card->getData()->getValue());
        EXPECT_EQ(again, first);
    }
}

TEST(SpiderScreenDeal, ANewCardSkinShowsOnEveryCardAtOnce) {
    SpiderTable t;
    t.deal();
    t.data()->setSkinCardFace(2);
    t.data()->setSkinCardBack(3);
    // The three checks cover a face-up top, a face-down column card and a stock card. They compare
    // textures, so they rely on the cache returning the same one for the same path.
    t.screen->refreshCard();
    auto* cache = engine::Director::getInstance()->getTextureCache();
    EXPECT_EQ(t.top(0)->getTexture(), cache->addImage("cards/skin2.png"));
    EXPECT_EQ(t.model()->getFieldRow(0).front()->getTexture(),
              cache->addImage("cards/skin3Hidden.png"));
    EXPECT_EQ(t.top(22)->getTexture(), cache->addImage("cards/skin3Hidden.png"));
}
