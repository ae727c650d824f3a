/*
 * Builds the hub from its layout, starts the entrance animation and turns button presses into
 * scene changes or dialogs. The layout root is stored before anything else in init uses it,
 * because binding, animation and fitting all look their nodes up in it. Dialogs are made on first
 * use, added at one shared z order and found again by name, which is also how the back key learns
 * whether one is showing. The design and back-key listeners capture this, so they are removed on
 * exit and again in the destructor.
 */
#include "screens/MainMenuScene.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "daily/Calendar.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBounceOut.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "host/AdMob.h"
#include "klondike/SavedGame.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "screens/GameApplication.h"
#include "screens/MenuLayer.h"
#include "screens/PortraitFit.h"
#include "screens/SelectSuitLayer.h"
#include "screens/StatsLayer.h"
#include "screens/WaitLayer.h"
#include "settings/GameData.h"
#include "settings/SoundGame.h"
#include "spider/SolitaireSpiderScene.h"

using engine::Node;
using engine::RefPtr;
using engine::Vec2;

namespace {

constexpr const char* kClick = "Sounds/click.mp3";

// Searches direct children only. A null root, an unknown name or a node of another type all give
// null, which the callers take as nothing to do.
engine::ui::Button* buttonIn(Node* root, const char* name) {
    return root ? dynamic_cast<engine::ui::Button*>(root->getChildByName(name)) : nullptr;
}

void onClick(Node* root, const char* name, std::function<void()> action) {
    if (auto* button = buttonIn(root, name)) {
        button->addClickEventListener([action = std::move(action)](engine::Ref*) { action(); });
    }
}

// A null scene is accepted: when the next screen could not be made, nothing is replaced and the
// menu stays usable.
void fadeTo(RefPtr<engine::Scene> next) {
    auto transition =
        next ? engine::TransitionFade::create(MainMenuScene::kSceneFade, next) : nullptr;
    if (transition) engine::Director::getInstance()->replaceScene(transition);
}

// Every entrance move waits for the screen's fade to settle before it starts.
RefPtr<engine::Action> afterEntranceDelay(RefPtr<engine::Action> move) {
    return engine::Sequence::create(
        {engine::DelayTime::create(MainMenuScene::kEntranceDelay), std::move(move)});
}

}  // namespace

RefPtr<engine::Scene> MainMenuScene::createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = create()) scene->addChild(layer);
    return scene;
}

RefPtr<MainMenuScene> MainMenuScene::create() {
    RefPtr<MainMenuScene> layer(new MainMenuScene());
    return layer->init() ? layer : nullptr;
}

MainMenuScene::~MainMenuScene() {
    // Covers a layer destroyed without an exit. Both calls clear their field, so running them a
    // second time after onExit is harmless.
    MenuLayer::stopListening(keyListener);
    stopFollowingDesign();
}

void MainMenuScene::onExit() {
    Layer::onExit();
    MenuLayer::stopListening(keyListener);
    stopFollowingDesign();
}

bool MainMenuScene::init() {
    if (!Layer::init()) return false;
    setName(kName);
    AdMob::hideBanner();
    SoundGame::getInstance()->playBackgroundMusic("music.ogg", true);
    RefPtr<Node> root = engine::ui::LayoutLoader::createNode("MainMenuScene.csb");
    if (root) addChild(root);
    // A plain pointer: the node tree keeps the root alive, so the root must stay a child of this
    // layer for as long as the layer is used.
    layoutRoot = root;
    followDesign();
    // A finished daily game (or a replay) must not leak into the next start from here.
    GameData::getInstance()->setGameType(GameData::GameType::Normal);
    bindButtons();
    animateEntrance();
    addWaitLayer();
    keyListener = MenuLayer::listenForBackKey(kKeyPriority, [this] { onBackKey(); });
    return true;
}

void MainMenuScene::stopFollowingDesign() {
    if (designListener)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(designListener);
    designListener = nullptr;
}

void MainMenuScene::followDesign() {
    // The layout's own background is drawn for the portrait screen; a wide screen gets it
    // once more, covering the whole window behind the centred menu.
    auto* art = layoutRoot
                    ? dynamic_cast<engine::ui::ImageView*>(layoutRoot->getChildByName("background"))
                    : nullptr;
    if (art) {
        if (RefPtr<engine::Sprite> cover = engine::Sprite::create(art->getTextureFile())) {
            addChild(cover, kCoverZ);
            background = cover;
        }
    }
    // The listener below hears only later changes, so the design already in use is applied here.
    fitToDesign();
    designListener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        engine::Director::kDesignChangedEvent, [this](engine::EventCustom*) { fitToDesign(); });
}

void MainMenuScene::fitToDesign() {
    const engine::Size design = engine::Director::getInstance()->getDesignResolutionSize();
    if (background) {
        const bool wide = design.width > design.height;
        // The two pictures take turns: the cover shows on a wide design, the layout's own on a
        // portrait or square one. A cover exists only if it was made from a child of layoutRoot,
        // so the root needs no null check in this block.
        background->setVisible(wide);
        if (Node* art = layoutRoot->getChildByName("background")) art->setVisible(!wide);
        background->setPosition({design.width / 2, design.height / 2});
        const engine::Size art = background->getContentSize();
        if (art.width > 0 && art.height > 0) {
            // The larger ratio fills the window and lets the other side overflow. For a 960 x 1280
            // picture on a 1920 x 1080 design the ratios are 2 and about 0.84; scaling by 2 gives
            // 1920 x 2560, while the smaller ratio would leave bare strips at the sides.
            background->setScale(std::max(design.width / art.width, design.height / art.height));
        }
    }
    PortraitFit::fit(layoutRoot);
    // Dialogs are recognised by their z order alone, so a new one must be added at kDialogZ to
    // follow a design change. The wait layer, at 9, is passed over.
    for (Node* child : getChildren()) {
        if (child->getLocalZOrder() == kDialogZ) PortraitFit::fit(child);
    }
}

void MainMenuScene::bindButtons() {
    onClick(layoutRoot, "Button_Solitaire", [this] { startSolitaire(); });
    onClick(layoutRoot, "Button_Spider", [this] { openSpider(); });
    onClick(layoutRoot, "Button_Daily", [this] { openDaily(); });
    // Online is shown and animated, but there is nothing behind it yet.
    onClick(layoutRoot, "Button_Online", [] {});
    onClick(layoutRoot, "Button_Rank", [this] { StatsLayer::open(this); });
}

void MainMenuScene::animateEntrance() {
    dropTitle();
    swingIn("Button_Solitaire", kLeftStartX, kButtonSwing);
    swingIn("Button_Spider", kRightStartX, -kButtonSwing);
    swingIn("Button_Daily", kRightStartX, -kButtonSwing);
    swingIn("Button_Online", kLeftStartX, kButtonSwing);
    // "Button_Rank" stays where the layout puts it.
}

void MainMenuScene::dropTitle() {
    Node* title = layoutRoot ? layoutRoot->getChildByName("title") : nullptr;
    if (!title) return;
    // Raised by exactly the distance the move takes back, so the title lands where the layout put
    // it: a y of 1000 becomes 1680 and ends at 1000 again. It is raised before being shown, so it
    // does not appear at its resting place first.
    title->setPositionY(title->getPosition().y + kTitleDrop);
    title->setVisible(true);
    title->runAction(afterEntranceDelay(engine::EaseBounceOut::create(
        engine::MoveBy::create(kEntranceTime, Vec2{0, -kTitleDrop}))));
}

// The start replaces the layout's x, and the end is start plus dx, so the two must be changed
// together. From the left, -200 + 680 = 480; from the right, 1160 - 680 = 480. Both sides meet on
// the same column, and y stays as laid out. The button waits at its start through the entrance
// delay.
void MainMenuScene::swingIn(const char* name, float startX, float dx) {
    Node* button = buttonIn(layoutRoot, name);
    if (!button) return;
    button->setPositionX(startX);
    button->runAction(afterEntranceDelay(engine::EaseElasticOut::create(
        engine::MoveBy::create(kEntranceTime, Vec2{dx, 0}), kElasticPeriod)));
}

void MainMenuScene::addWaitLayer() {
    auto wait = WaitLayer::create();
    if (!wait) return;
    addChild(wait, kWaitLayerZ, kWaitLayerName);
    wait->setVisible(false);
}

void MainMenuScene::startSolitaire() {
    AdMob::sendScreen("Solitaire");
    SoundGame::getInstance()->playEffect(kClick, false);
    // The kept Klondike game (a daily one too) goes on; without one, a fresh deal.
    std::optional<SavedGame> kept = SavedGame::load(SavedGame::Kind::Klondike);
    fadeTo(kept ? SolitaireKlondikeScene::createResumedScene(std::move(*kept))
                : SolitaireKlondikeScene::createScene());
}

void MainMenuScene::openSpider() {
    AdMob::sendScreen("Spider");
    SoundGame::getInstance()->playEffect(kClick, false);
    // The kept Spider game goes on with its own suits: there is nothing to choose.
    if (std::optional<SavedGame> kept = SavedGame::load(SavedGame::Kind::Spider)) {
        fadeTo(SolitaireSpiderScene::createResumedScene(std::move(*kept)));
        return;
    }
    // Built once; a later press shows the same dialog again.
    if (Node* dialog = getChildByName("selectsuit")) {
        dialog->setVisible(true);
        return;
    }
    if (RefPtr<SelectSuitLayer> dialog = SelectSuitLayer::create()) {
        // Fitted by hand before it is added, since fitToDesign reaches only dialogs that are
        // already children, and runs again only when the design changes.
        PortraitFit::fit(dialog);
        addChild(dialog, kDialogZ, "selectsuit");
    }
}

void MainMenuScene::openDaily() {
    // The calendar is made once, from the month and year known at that moment. Later presses show
    // the same one and call selectThisDay again.
    if (Node* calendar = getChildByName("layercalendar")) {
        calendar->setVisible(true);
        if (auto* view = dynamic_cast<Calendar*>(calendar)) view->selectThisDay();
        return;
    }
    GameData* data = GameData::getInstance();
    // A year of 0 stands for a date not yet known. No calendar is made then, so a later press
    // tries afresh once the year is set.
    if (data->getYear() == 0) {
        data->displayError("You are not connected to the internet");
        return;
    }
    RefPtr<Calendar> view = Calendar::create(data->getMonth(), data->getYear());
    if (!view) return;
    view->setFirstDay();
    view->print();
    PortraitFit::fit(view);
    addChild(view, kDialogZ, "layercalendar");
    view->selectThisDay();
}

// Closes the quit question when it is shown, asks it when nothing else is: a shown dialog
// takes this press itself.
void MainMenuScene::onBackKey() {
    // A closed dialog stays a child, so finding its name is not enough and its visibility decides.
    // The quit question is left out of the list because toggleQuitDialog handles it both open and
    // closed.
    for (const char* dialog : {"selectsuit", "layercalendar", StatsLayer::kName}) {
        Node* shown = getChildByName(dialog);
        if (shown && shown->isVisible()) return;
    }
    toggleQuitDialog();
}

void MainMenuScene::toggleQuitDialog() {
    // The first call builds the question, the second hides it, the third shows it again.
    if (Node* quit = getChildByName(kQuitDialogName)) {
        quit->setVisible(!quit->isVisible());
        return;
    }
    RefPtr<Node> quit = engine::ui::LayoutLoader::createNode("dialogQuit.csb");
    if (!quit) return;
    // The layout asks about a match; here it asks about the program.
    if (auto* title = engine::ui::seekWidget<engine::ui::Text>(quit, "Text_Title"))
        title->setString("Quit Solitaire?");
    if (auto* question = engine::ui::seekWidget<engine::ui::Text>(quit, "Text_Question"))
        question->setString("Any game in progress is kept.");
    onClick(quit, "Button_Quit", [] { GameApplication::getInstance()->quit(); });
    // The handler is stored in a button inside this very dialog. A counted pointer there would
    // make the dialog hold itself and never be freed.
    Node* raw = quit.get();
    onClick(quit, "Button_Cancel", [raw] { raw->setVisible(false); });
    addChild(quit, kDialogZ, kQuitDialogName);
}
