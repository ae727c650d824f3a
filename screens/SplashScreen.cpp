/*
 * Shows a picture for a fixed time and then replaces the running scene with the main menu. Two
 * timers start together in init: one leaves for the menu, the other opens the way for skipping.
 * Touch, key and mouse input all pass through skip(), which cancels the first timer, and both ways
 * out meet in goToMainMenu(), where a flag lets the change happen once.
 */
#include "screens/SplashScreen.h"

#include "engine/actions/FadeIn.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerMouse.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/core/TransitionFade.h"
#include "host/AdMob.h"
#include "screens/MainMenuScene.h"
#include "settings/GameData.h"

using engine::Director;

engine::RefPtr<engine::Scene> SplashScreen::createScene() {
    auto scene = engine::Scene::create();
    // The scene is returned even when the layer could not be made, so it may be empty.
    if (auto layer = create()) scene->addChild(layer);
    return scene;
}

engine::RefPtr<SplashScreen> SplashScreen::create() {
    engine::RefPtr<SplashScreen> layer(new SplashScreen());
    return layer->init() ? layer : nullptr;
}

bool SplashScreen::init() {
    if (!Layer::init()) return false;
    setName("SplashScreen");
    auto* director = Director::getInstance();
    auto picture = engine::Sprite::create("unspecified.png");
    if (picture) {
        addChild(picture);
        picture->setPosition(480, 640);
        // The scale follows the visible width: 720 gives 1, and 960 gives about 1.33.
        picture->setScale(director->getVisibleSize().width / 720.0f);
        // Starts fully transparent, so that the fade has something to bring in.
        picture->setOpacity(0);
        picture->runAction(engine::FadeIn::create(1.0f));
    }
    // Warm the cache so the first play screen finds the faces ready.
    director->getTextureCache()->addImage(GameData::getInstance()->getCardFace());
    // The name is the handle by which skip() cancels this timer; both strings must stay the same.
    scheduleOnce([this](float) { goToMainMenu(); }, kShowTime, "GamePlay");
    scheduleOnce([this](float) { skippable = true; }, kUnskippableTime, "skippable");
    listenForSkip();
    return true;
}

void SplashScreen::listenForSkip() {
    auto* events = Director::getInstance()->getEventDispatcher();
    auto touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        skip();
        // False leaves the touch unclaimed; its beginning is all that is needed here.
        return false;
    };
    // All three listeners are bound to this layer through the scene graph, so no member keeps them
    // for removal.
    events->addEventListenerWithSceneGraphPriority(touches, this);
    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int, engine::Event*) { skip(); };
    events->addEventListenerWithSceneGraphPriority(keys, this);
    auto mouse = engine::EventListenerMouse::create();
    mouse->onMouseDown = [this](engine::EventMouse*) { skip(); };
    events->addEventListenerWithSceneGraphPriority(mouse, this);
}

void SplashScreen::skip() {
    // An input after half a second is dropped, not remembered; one after 1.2 seconds leaves at
    // once.
    if (!skippable) return;
    unschedule("GamePlay");
    goToMainMenu();
}

void SplashScreen::goToMainMenu() {
    // Two inputs between frames would otherwise ask for the advertisement twice.
    if (leaving) return;
    auto menu = MainMenuScene::createScene();
    auto transition = menu ? engine::TransitionFade::create(1.5f, menu) : nullptr;
    if (!transition) return;
    // Set only once a transition exists, so an attempt that failed above does not block a later
    // one.
    leaving = true;
    AdMob::showFullStart();
    Director::getInstance()->replaceScene(transition);
}
