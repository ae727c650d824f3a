#include "screens/SplashScreen.h"

#include "engine/actions/FadeIn.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/core/TransitionFade.h"
#include "host/AdMob.h"
#include "screens/MainMenuScene.h"
#include "settings/GameData.h"

using engine::Director;

engine::RefPtr<engine::Scene> SplashScreen::createScene() {
    auto scene = engine::Scene::create();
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
        picture->setScale(director->getVisibleSize().width / 720.0f);
        picture->setOpacity(0);
        picture->runAction(engine::FadeIn::create(1.0f));
    }
    // Warm the cache so the first play screen finds the faces ready.
    director->getTextureCache()->preloadImage(GameData::getInstance()->getCardFace());
    scheduleOnce([this](float) { goToMainMenu(); }, 7.0f, "GamePlay");
    return true;
}

void SplashScreen::goToMainMenu() {
    auto menu = MainMenuScene::createScene();
    auto transition = menu ? engine::TransitionFade::create(1.5f, menu) : nullptr;
    if (!transition) return;
    AdMob::showFullStart();
    Director::getInstance()->replaceScene(transition);
}
