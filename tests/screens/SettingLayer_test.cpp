/*
 * Drives the settings dialog on a headless Klondike screen by taps and the back key, and checks
 * the boxes shown, the values stored, the redraws asked for, the host's banner calls and whether
 * closing starts a replay. Opening the dialog copies the stored rules into the play screen, a
 * press stores its value at once, and the cross replays when the stored rules differ from that
 * copy; the back key closes without a replay. The tests therefore open the dialog before they
 * press a box. Case tables feed loops that start a new screen per row, while the store's file
 * carries choices on unless a test removes it.
 */
#include "screens/SettingLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutLoader.h"
#include "screens/ScreenTest.h"
#include "screens/SettingLayerSpider.h"
#include "sprites/Trump.h"

using engine::Node;
using engine::ui::CheckBox;
using Strings = std::vector<std::string>;
using MusicState = engine::HeadlessAudioBackend::MusicState;

namespace {

// The order within a group matters: selected() reports names in this order, and the expected lists
// are compared element by element. The names must match those in the dialog's layout, since they
// are what box() and click() search for.
const Strings kDrawBoxes = {"CheckBox_1Draw", "CheckBox_3Draw"};
const Strings kScoringBoxes = {"CheckBox_None", "CheckBox_Standard", "CheckBox_Vegas"};
const Strings kFaceBoxes = {"CheckBox_CardFace1", "CheckBox_CardFace2"};
const Strings kBackBoxes = {"CheckBox_CardBack_1", "CheckBox_CardBack_2", "CheckBox_CardBack_3"};
const Strings kBgBoxes = {"CheckBox_Bg1", "CheckBox_Bg2", "CheckBox_Bg3",
                          "CheckBox_Bg4", "CheckBox_Bg5", "CheckBox_Bg6"};

class SettingsTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        game = startKlondike();
    }

    Node* openSettings() {
        click("Button_Setting");
        return dialog("settinglayer");
    }
    // Puts the Spider dialog on the screen under the settings' name, so the Setting button
    // shows it; the dialog knows its screen only through the Klondike base's operations.
    Node* openSpiderSettings() {
        auto spider = SettingLayerSpider::create(game);
        // Hidden at first, so that it is the press of the Setting button that opens it. The button
        // reuses a dialog already on the screen under this name, as the first test below shows.
        spider->setVisible(false);
        game->addChild(spider, 9999, "settinglayer");
        return openSettings();
    }

    // Null when the open dialog has no such box, which the Spider test relies on to show that the
    // rule boxes are absent.
    static CheckBox* box(const std::string& name) {
        return engine::ui::seekWidget<CheckBox>(dialog("settinglayer"), name);
    }
    // The names of the selected boxes of a group, in order.
    static Strings selected(const Strings& group) {
        Strings on;
        for (const std::string& name : group) {
            CheckBox* b = box(name);
            // A missing box is reported by name and then skipped, so the rest of the group is
            // still read.
            EXPECT_NE(b, nullptr) << name;
            if (b && b->isSelected()) on.push_back(name);
        }
        return on;
    }
    static engine::ui::Button* soundButton() {
        return engine::ui::seekWidget<engine::ui::Button>(dialog("settinglayer"), "Button_Sound");
    }
    void backKeyOrCancel(bool back) {
        if (back) {
            keyBack();
        } else {
            // The cross of the case labels.
            click("Button_Cancel");
        }
    }

    // A plain pointer to a layer that its scene keeps alive. It has to be set again after each
    // startKlondike, and must not be used once a replay or a new deal has replaced the scene; from
    // then on the screen is looked up through screen().
    ProbeKlondikeScene* game = nullptr;
};

}  // namespace

TEST_F(SettingsTest, OpeningPausesHidesTheBannerAndReusesTheDialog) {
    Node* settings = openSettings();
    ASSERT_NE(dynamic_cast<SettingLayer*>(settings), nullptr);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(settings->getLocalZOrder(), 9999);
    EXPECT_TRUE(data()->isGamePause());
    // startKlondike has already taken the calls and sounds of the deal, so these lists hold only
    // what the opening caused.
    EXPECT_EQ(host(), (Strings{"hideAd"}));
    EXPECT_EQ(sounds(), (Strings{"Sounds/click.mp3"}));
    click("Button_Cancel");
    // The cross hides the dialog without removing it: the second opening gives back the same node.
    EXPECT_EQ(openSettings(), settings);
}

namespace {

struct StartCase {
    int draw;
    GameData::ScoringType scoring;
    int face, back, bg;
    Strings draws, scorings, faces, backs, bgs;  // the boxes shown selected
};

// The first row holds the settings of a first start. The second differs from it in every setting,
// and the third changes all but the card face again, so a box that kept an earlier row's state
// would show up as a wrong name.
const StartCase kStartCases[] = {
    {1,
     GameData::ScoringType::Standard,
     1,
     1,
     3,
     {"CheckBox_1Draw"},
     {"CheckBox_Standard"},
     {"CheckBox_CardFace1"},
     {"CheckBox_CardBack_1"},
     {"CheckBox_Bg3"}},
    {3,
     GameData::ScoringType::Vegas,
     2,
     3,
     6,
     {"CheckBox_3Draw"},
     {"CheckBox_Vegas"},
     {"CheckBox_CardFace2"},
     {"CheckBox_CardBack_3"},
     {"CheckBox_Bg6"}},
    {1,
     GameData::ScoringType::None,
     2,
     2,
     1,
     {"CheckBox_1Draw"},
     {"CheckBox_None"},
     {"CheckBox_CardFace2"},
     {"CheckBox_CardBack_2"},
     {"CheckBox_Bg1"}},
};

}  // namespace

TEST_F(SettingsTest, TheBoxesShowTheSettingsInForce) {
    for (const StartCase& c : kStartCases) {
        SCOPED_TRACE("draw " + std::to_string(c.draw) + " face " + std::to_string(c.face));
        data()->setDropCount(c.draw);
        data()->setScoringType(c.scoring);
        data()->setSkinCardFace(c.face);
        data()->setSkinCardBack(c.back);
        data()->setSkinBackground(c.bg);
        // The settings are stored first and the screen is made after them, so the dialog opened
        // here is a new one and not the previous row's, which went with its scene.
        game = startKlondike();
        openSettings();
        EXPECT_EQ(selected(kDrawBoxes), c.draws);
        EXPECT_EQ(selected(kScoringBoxes), c.scorings);
        EXPECT_EQ(selected(kFaceBoxes), c.faces);
        EXPECT_EQ(selected(kBackBoxes), c.backs);
        EXPECT_EQ(selected(kBgBoxes), c.bgs);
    }
}

namespace {

struct BoxCase {
    const char* press;
    const Strings* group;
    // A function and not a value or a pointer, because forgetProcessState destroys the GameData
    // instance for each row; the instance must be looked up when the check is made.
    std::function<int()> stored;
    int value;
    int refreshes;          // card redraws asked of the play screen
    int backgroundChanges;  // background redraws asked of the play screen
};

}  // namespace

// From the first start's settings: draw one, standard scoring, skins 1, 1 and 3. A box that
// is already chosen stays chosen when pressed and stores (and redraws) its value again.
const BoxCase kBoxCases[] = {
    {"CheckBox_3Draw", &kDrawBoxes, [] { return GameData::getInstance()->getDropCount(); }, 3, 0,
     0},
    {"CheckBox_1Draw", &kDrawBoxes, [] { return GameData::getInstance()->getDropCount(); }, 1, 0,
     0},
    {"CheckBox_None", &kScoringBoxes,
     [] { return static_cast<int>(GameData::getInstance()->getScoringType()); }, 0, 0, 0},
    {"CheckBox_Vegas", &kScoringBoxes,
     [] { return static_cast<int>(GameData::getInstance()->getScoringType()); }, 2, 0, 0},
    {"CheckBox_Standard", &kScoringBoxes,
     [] { return static_cast<int>(GameData::getInstance()->getScoringType()); }, 1, 0, 0},
    {"CheckBox_CardFace2", &kFaceBoxes, [] { return GameData::getInstance()->getSkinCardFace(); },
     2, 1, 0},
    {"CheckBox_CardFace1", &kFaceBoxes, [] { return GameData::getInstance()->getSkinCardFace(); },
     1, 1, 0},
    {"CheckBox_CardBack_3", &kBackBoxes, [] { return GameData::getInstance()->getSkinCardBack(); },
     3, 1, 0},
    {"CheckBox_CardBack_1", &kBackBoxes, [] { return GameData::getInstance()->getSkinCardBack(); },
     1, 1, 0},
    {"CheckBox_Bg6", &kBgBoxes, [] { return GameData::getInstance()->getSkinBackground(); }, 6, 0,
     1},
    {"CheckBox_Bg3", &kBgBoxes, [] { return GameData::getInstance()->getSkinBackground(); }, 3, 0,
     1},
};

TEST_F(SettingsTest, EachBoxChoosesItsValueAsARadioGroup) {
    for (const BoxCase& c : kBoxCases) {
        SCOPED_TRACE(c.press);
        // Only the singletons go; the store's file stays. A row therefore starts from what the
        // rows before it chose: the first leaves draw three, and the second has to bring it back
        // to 1.
        forgetProcessState();
        game = startKlondike();
        openSettings();
        // Takes the calls and sounds of the opening, so that the empty lists expected below speak
        // of the box press alone.
        host();
        sounds();
        // Several boxes selected at once must end with the pressed one alone.
        for (const std::string& name : *c.group) box(name)->setSelected(true);
        click(c.press);
        EXPECT_EQ(selected(*c.group), (Strings{c.press}));
        EXPECT_EQ(c.stored(), c.value);
        // The counts belong to this row only, since the probe screen made above starts them at
        // zero. A card face or back asks for one redraw of the cards, a background for one of its
        // own, and a rule for neither.
        EXPECT_EQ(game->refreshes, c.refreshes);
        EXPECT_EQ(game->backgroundChanges, c.backgroundChanges);
        EXPECT_TRUE(host().empty());
        EXPECT_TRUE(sounds().empty());
        EXPECT_TRUE(dialog("settinglayer")->isVisible());
    }
}

TEST_F(SettingsTest, PressingTheChosenBoxAgainKeepsItAndRedrawsAgain) {
    openSettings();
    click("CheckBox_CardFace1");
    // A plain check box would go off when pressed while on; here it must end selected. Each press
    // asks for a redraw even though the value stays 1, hence the two refreshes.
    click("CheckBox_CardFace1");
    EXPECT_EQ(selected(kFaceBoxes), (Strings{"CheckBox_CardFace1"}));
    EXPECT_EQ(game->refreshes, 2);
    click("CheckBox_1Draw");
    EXPECT_EQ(selected(kDrawBoxes), (Strings{"CheckBox_1Draw"}));
}

TEST_F(SettingsTest, AnUnknownScoringLeavesTheScoringBoxesAsTheLayoutHasThem) {
    // The Setting button copies the store's scoring into the screen, which the dialog reads.
    data()->setScoringType(static_cast<GameData::ScoringType>(7));
    openSettings();
    ASSERT_EQ(game->getScoreType(), 7);
    // A second copy of the layout, never attached to a screen, tells which boxes are selected
    // before any dialog code has run. The value 7 lies outside the 0 to 2 of the known scorings,
    // so the opened dialog must look the same.
    auto fresh = engine::ui::LayoutLoader::createNode("SettingLayer.csb");
    Strings asLayout;
    for (const std::string& name : kScoringBoxes)
        if (engine::ui::seekWidget<CheckBox>(fresh, name)->isSelected()) asLayout.push_back(name);
    EXPECT_EQ(selected(kScoringBoxes), asLayout);
}

namespace {

struct CloseCase {
    const char* label;
    Strings presses;
    bool back;  // close with the back key instead of the cross
    bool replays;
};

}  // namespace

// What counts is the difference between opening and closing, not the presses: from draw one,
// pressing three and then one ends where it began and does not replay. Skins are no rule and never
// cause a replay, and with the back key even a changed rule does not.
const CloseCase kCloseCases[] = {
    {"draw three, cross", {"CheckBox_3Draw"}, false, true},
    {"three and back to one, cross", {"CheckBox_3Draw", "CheckBox_1Draw"}, false, false},
    {"Vegas, cross", {"CheckBox_Vegas"}, false, true},
    {"None, cross", {"CheckBox_None"}, false, true},
    {"Vegas and back to standard, cross", {"CheckBox_Vegas", "CheckBox_Standard"}, false, false},
    {"skins only, cross", {"CheckBox_CardFace2", "CheckBox_Bg5"}, false, false},
    {"nothing, cross", {}, false, false},
    {"draw three, back key", {"CheckBox_3Draw"}, true, false},
    {"Vegas, back key", {"CheckBox_Vegas"}, true, false},
};

TEST_F(SettingsTest, OnlyTheCrossAfterARuleChangeReplays) {
    for (const CloseCase& c : kCloseCases) {
        SCOPED_TRACE(c.label);
        // Dropped before the file is removed, because a store instance still in memory would go on
        // holding the old values.
        forgetProcessState();
        // The rules chosen in one case are kept in the store; each case starts from none.
        std::filesystem::remove(engine::UserDefault::getStorePath());
        game = startKlondike();
        Node* settings = openSettings();
        for (const std::string& press : c.presses) click(press);
        // Takes the hideAd of the opening, leaving only the calls made by the closing.
        host();
        backKeyOrCancel(c.back);
        EXPECT_FALSE(data()->isGamePause());
        // Checked before the clock runs on: the replay puts another scene in place, and the old
        // screen and its dialog go with the old one.
        EXPECT_EQ(game->replays, c.replays ? 1 : 0);
        // On a replay the probe has already taken the host's calls, at the moment replayGame was
        // entered. Finding showAd in its list proves the order, and host() would come back empty
        // of it here.
        if (c.replays) {
            // The banner comes back before the replay; the dialog goes with the old scene.
            EXPECT_EQ(game->hostBeforeSceneChange, (Strings{"showAd"}));
            EXPECT_TRUE(settings->isVisible());
            run(1.6);
            EXPECT_EQ(screenName(), SolitaireKlondikeScene::kName);
            EXPECT_EQ(data()->getGameType(), GameData::GameType::Replay);
        } else {
            EXPECT_EQ(host(), (Strings{"showAd"}));
            EXPECT_FALSE(settings->isVisible());
            // No scene waits to be shown, so the same game goes on.
            EXPECT_EQ(director()->getPendingScene(), nullptr);
        }
    }
}

TEST_F(SettingsTest, ARuleChangeClosedByBackIsTheNewBaseAtTheNextOpening) {
    openSettings();
    click("CheckBox_Vegas");
    keyBack();
    EXPECT_EQ(data()->getScoringType(), GameData::ScoringType::Vegas);
    openSettings();  // copies Vegas into the screen
    EXPECT_EQ(game->getScoreType(), 2);
    EXPECT_EQ(selected(kScoringBoxes), (Strings{"CheckBox_Vegas"}));
    // The screen's copy is Vegas since the second opening, so the cross finds no change and does
    // not replay, although this game was dealt under standard scoring.
    click("Button_Cancel");
    EXPECT_EQ(game->replays, 0);
    openSettings();
    // Now the draw count differs from the copy made at this opening, 3 against 1, and the cross
    // replays.
    click("CheckBox_3Draw");
    click("Button_Cancel");
    EXPECT_EQ(game->replays, 1);
}

// A game dealt for one card at a time goes on so after draw three was chosen and the dialog
// left by the back key; the next deal, and a replay through the cross, deal three.
TEST_F(SettingsTest, ADrawCountClosedByBackWaitsForTheNextDeal) {
    // Looked up anew at each use, because the new game and the replay below each put another
    // screen in place of the one that game points to.
    auto playScreen = [] { return dynamic_cast<SolitaireKlondikeScene*>(screen()); };
    auto stockTap = [this, playScreen] {
        const std::size_t before = playScreen()->getModel()->getCloseStockCards().size();
        runner.tap({780, 1010});
        run(1);
        // The number of cards the tap took off the stock. The sizes are unsigned, so this holds
        // only while the stock shrinks; the few taps made here do not use it up.
        return before - playScreen()->getModel()->getCloseStockCards().size();
    };
    openSettings();
    click("CheckBox_3Draw");
    keyBack();
    EXPECT_EQ(data()->getDropCount(), 3);
    // The table keeps the count it was dealt with, apart from the stored one: the store says 3 and
    // a tap still turns one card.
    EXPECT_EQ(game->getTableDropCount(), 1);
    EXPECT_EQ(stockTap(), 1u);
    openSettings();
    click("Button_Cancel");  // nothing changed in this opening: no replay
    EXPECT_EQ(game->replays, 0);
    EXPECT_EQ(stockTap(), 1u);
    click("Button_Menu");
    click("Button_NewGame");
    run(3.5);
    ASSERT_NE(playScreen(), nullptr);
    EXPECT_EQ(playScreen()->getTableDropCount(), 3);
    EXPECT_EQ(stockTap(), 3u);

    // Back to one, closed by the cross: the same deal again, one card at a time.
    click("Button_Setting");
    click("CheckBox_1Draw");
    // The copy made at this opening is 3 and the store now says 1, so the cross replays, and the
    // replayed table takes the new count.
    click("Button_Cancel");
    run(3.5);
    EXPECT_EQ(data()->getGameType(), GameData::GameType::Replay);
    EXPECT_EQ(playScreen()->getTableDropCount(), 1);
    EXPECT_EQ(stockTap(), 1u);
}

namespace {

// The music follows the sound switch, whatever the music switch says. With sound on and music off,
// a press gives sound off, music on and a paused track; the next press would resume it.
struct SoundCase {
    bool soundBefore, musicBefore;
    bool musicPlaying;  // whether music.ogg was started before the press
    bool soundAfter, musicAfter;
    MusicState stateAfter;
    const char* imageBefore;
    const char* imageAfter;
};

const char* kOn = "otherScreen/setting/btnOn.png";
const char* kOff = "otherScreen/setting/btnOff.png";

// The two switches flip each by itself; the sound switch decides the music and the picture.
const SoundCase kSoundCases[] = {
    {true, true, true, false, false, MusicState::Paused, kOn, kOff},
    {true, false, true, false, true, MusicState::Paused, kOn, kOff},
    {false, false, true, true, true, MusicState::Playing, kOff, kOn},
    {false, true, true, true, false, MusicState::Playing, kOff, kOn},
    // Nothing was playing: turning the sound on has nothing to resume.
    {false, true, false, true, false, MusicState::Stopped, kOff, kOn},
};

}  // namespace

TEST_F(SettingsTest, TheSoundButtonFlipsBothSwitchesAndPausesOrResumesTheMusic) {
    for (const SoundCase& c : kSoundCases) {
        SCOPED_TRACE(std::string("sound ") + (c.soundBefore ? "on" : "off") + ", music " +
                     (c.musicBefore ? "on" : "off") + (c.musicPlaying ? ", playing" : ""));
        forgetProcessState();
        // Ends any track left by the row before, without which the last row could not expect
        // Stopped.
        engine::AudioEngine::reset();
        SoundGame::getInstance()->setSoundOn(c.soundBefore);
        SoundGame::getInstance()->setMusicOn(c.musicBefore);
        if (c.musicPlaying) {
            engine::AudioEngine::playBackgroundMusic("music.ogg", true);
            // With the sound off, a started track has to be at rest before the press; otherwise
            // the rows that expect Playing would pass without anything having been resumed.
            if (!c.soundBefore) engine::AudioEngine::pauseBackgroundMusic();
        }
        // Made after the switches are set, so the button's first picture shows this row's state.
        game = startKlondike();
        openSettings();
        sounds();
        EXPECT_FALSE(soundButton()->isPressedActionEnabled());
        EXPECT_EQ(soundButton()->getNormalFile(), c.imageBefore);
        click("Button_Sound");
        EXPECT_EQ(SoundGame::getInstance()->isSoundOn(), c.soundAfter);
        EXPECT_EQ(SoundGame::getInstance()->isMusicOn(), c.musicAfter);
        EXPECT_EQ(audio()->getMusicState(), c.stateAfter);
        EXPECT_EQ(soundButton()->getNormalFile(), c.imageAfter);
        EXPECT_TRUE(sounds().empty());
        EXPECT_TRUE(dialog("settinglayer")->isVisible());
        // Both switches outlive the run.
        forgetProcessState();
        EXPECT_EQ(SoundGame::getInstance()->isSoundOn(), c.soundAfter);
        EXPECT_EQ(SoundGame::getInstance()->isMusicOn(), c.musicAfter);
    }
}

TEST_F(SettingsTest, ASkinChoiceRedrawsEveryCardAtOnceAndSurvivesARestart) {
    // A sprite without a texture gives an empty path, so it fails the comparison instead of being
    // followed through null.
    auto imageOf = [](const engine::Sprite* sprite) {
        return sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
    };
    // Only the tail is compared, as the texture's path may begin with the resource directory. The
    // length test comes first because the subtraction is unsigned and would wrap for a short path.
    auto endsWith = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    // Checks each of the 52 cards against the picture for the side it shows. Both counts must be
    // above zero, or one of the two pictures would never have been compared. A failed ASSERT
    // leaves only this lambda, and the test goes on.
    auto expectCards = [&](const char* face, const char* back) {
        ASSERT_NE(game->getModel(), nullptr);
        ASSERT_EQ(game->getModel()->getAllCards().size(), 52u);
        int up = 0, down = 0;
        for (Trump* card : game->getModel()->getAllCards()) {
            const bool faceDown = card->getData()->isReverse();
            (faceDown ? down : up) += 1;
            EXPECT_TRUE(endsWith(imageOf(card), faceDown ? back : face)) << imageOf(card);
        }
        EXPECT_GT(up, 0);
        EXPECT_GT(down, 0);
    };
    expectCards("cards/skin1.png", "cards/skin1Hidden.png");
    openSettings();

    click("CheckBox_CardFace2");
    // No time is run between the press and this check, so the redraw has to happen within the
    // press. The backs must still be skin 1.
    expectCards("cards/skin2.png", "cards/skin1Hidden.png");
    click("CheckBox_CardBack_3");
    expectCards("cards/skin2.png", "cards/skin3Hidden.png");
    click("CheckBox_Bg5");
    EXPECT_TRUE(endsWith(imageOf(game->getBackground()), "backgrounds/bg5.jpg"));
    EXPECT_TRUE(dialog("settinglayer")->isVisible());

    // From here the values can come only from the store's file. The numbers are checked first,
    // then the picture paths derived from them.
    forgetProcessState();
    EXPECT_EQ(data()->getSkinCardFace(), 2);
    EXPECT_EQ(data()->getSkinCardBack(), 3);
    EXPECT_EQ(data()->getSkinBackground(), 5);
    EXPECT_EQ(data()->getCardFace(), "cards/skin2.png");
    EXPECT_EQ(data()->getCardBack(), "cards/skin3Hidden.png");
    EXPECT_EQ(data()->getBgTexture(), "backgrounds/bg5.jpg");

    // A new screen after the restart deals in the chosen skins and shows them as chosen.
    game = startKlondike();
    expectCards("cards/skin2.png", "cards/skin3Hidden.png");
    EXPECT_TRUE(endsWith(imageOf(game->getBackground()), "backgrounds/bg5.jpg"));
    openSettings();
    EXPECT_EQ(selected(kFaceBoxes), (Strings{"CheckBox_CardFace2"}));
    EXPECT_EQ(selected(kBackBoxes), (Strings{"CheckBox_CardBack_3"}));
    EXPECT_EQ(selected(kBgBoxes), (Strings{"CheckBox_Bg5"}));
}

TEST_F(SettingsTest, TheSpiderDialogHasNoRulesAndNeverReplays) {
    for (bool back : {false, true}) {
        SCOPED_TRACE(back ? "back key" : "cross");
        forgetProcessState();
        game = startKlondike();
        Node* settings = openSpiderSettings();
        ASSERT_NE(dynamic_cast<SettingLayerSpider*>(settings), nullptr);
        for (const Strings* group : {&kDrawBoxes, &kScoringBoxes})
            for (const std::string& name : *group) EXPECT_EQ(box(name), nullptr) << name;
        click("CheckBox_CardFace2");
        EXPECT_EQ(game->refreshes, 1);
        click("CheckBox_Bg2");
        EXPECT_EQ(game->backgroundChanges, 1);
        // Read and not assumed to be on: the switch is kept in the store, so the second pass
        // starts with what the first one left.
        const bool soundBefore = SoundGame::getInstance()->isSoundOn();
        click("Button_Sound");
        EXPECT_NE(SoundGame::getInstance()->isSoundOn(), soundBefore);
        // A rule that differs from the screen's copy changes nothing here.
        data()->setDropCount(3);
        // Takes the hideAd of the opening, so that showAd alone is expected after the closing.
        host();
        backKeyOrCancel(back);
        EXPECT_EQ(game->replays, 0);
        EXPECT_FALSE(settings->isVisible());
        EXPECT_FALSE(data()->isGamePause());
        EXPECT_EQ(host(), (Strings{"showAd"}));
        EXPECT_EQ(director()->getPendingScene(), nullptr);
    }
}
