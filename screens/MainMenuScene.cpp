#include "screens/MainMenuScene.h"

#include <functional>
#include <utility>

#include "daily/Calendar.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBounceOut.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "host/AdMob.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "screens/WaitLayer.h"
#include "settings/GameData.h"
#include "settings/SoundGame.h"

using engine::Node;
using engine::RefPtr;
using engine::Vec2;

namespace {

constexpr const char* kClick = "Sounds/click.mp3";

engine::ui::Button* buttonIn(Node* root, const char* name) {
    return root ? dynamic_cast<engine::ui::Button*>(root->getChildByName(name)) : nullptr;
}

void onClick(Node* root, const char* name, std::function<void()> action) {
    if (auto* button = buttonIn(root, name)) {
        button->addClickEventListener([action = std::move(action)](engine::Ref*) { action(); });
    }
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

bool MainMenuScene::init() {
    if (!Layer::init()) return false;
    setName(kName);
    AdMob::hideBanner();
    SoundGame::getInstance()->playBackgroundMusic("music.ogg", true);
    RefPtr<Node> root = engine::ui::LayoutLoader::createNode("MainMenuScene.csb");
    if (root) addChild(root);
    layoutRoot = root;
    // A finished daily game (or a replay) must not leak into the next start from here.
    GameData::getInstance()->setGameType(GameData::GameType::Normal);
    bindButtons();
    animateEntrance();
    addWaitLayer();
    return true;
}

void MainMenuScene::bindButtons() {
    onClick(layoutRoot, "Button_Solitaire", [this] { startSolitaire(); });
    onClick(layoutRoot, "Button_Spider", [this] { openSpider(); });
    onClick(layoutRoot, "Button_Daily", [this] { openDaily(); });
    // Online and Rank are shown and animated, but there is nothing behind them yet.
    onClick(layoutRoot, "Button_Online", [] {});
    onClick(layoutRoot, "Button_Rank", [] {});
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
    title->setPositionY(title->getPosition().y + kTitleDrop);
    title->setVisible(true);
    title->runAction(afterEntranceDelay(engine::EaseBounceOut::create(
        engine::MoveBy::create(kEntranceTime, Vec2{0, -kTitleDrop}))));
}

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
    auto game = SolitaireKlondikeScene::createScene();
    auto transition = engine::TransitionFade::create(kSceneFade, game);
    if (transition) engine::Director::getInstance()->replaceScene(transition);
}

void MainMenuScene::openSpider() {
    AdMob::sendScreen("Spider");
    SoundGame::getInstance()->playEffect(kClick, false);
    // SUIT DIALOG: show the child "selectsuit" if there is one, else create
    // SelectSuitLayer::create(), name it "selectsuit" and add it at kDialogZ. Until the
    // Spider screen exists the press only reports the screen and clicks.
}

void MainMenuScene::openDaily() {
    if (Node* calendar = getChildByName("layercalendar")) {
        calendar->setVisible(true);
        if (auto* view = dynamic_cast<Calendar*>(calendar)) view->selectThisDay();
        return;
    }
    GameData* data = GameData::getInstance();
    if (data->getYear() == 0) {
        data->displayError("You are not connected to the internet");
        return;
    }
    RefPtr<Calendar> view = Calendar::create(data->getMonth(), data->getYear());
    if (!view) return;
    view->setFirstDay();
    view->print();
    addChild(view, kDialogZ, "layercalendar");
    view->selectThisDay();
}
