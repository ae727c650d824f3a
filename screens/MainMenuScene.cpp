#include "screens/MainMenuScene.h"

#include "engine/ui/LayoutLoader.h"
#include "host/AdMob.h"
#include "settings/GameData.h"
#include "settings/SoundGame.h"

engine::RefPtr<engine::Scene> MainMenuScene::createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = create()) scene->addChild(layer);
    return scene;
}

engine::RefPtr<MainMenuScene> MainMenuScene::create() {
    engine::RefPtr<MainMenuScene> layer(new MainMenuScene());
    return layer->init() ? layer : nullptr;
}

bool MainMenuScene::init() {
    if (!Layer::init()) return false;
    setName("MainMenuScene");
    AdMob::hideBanner();
    SoundGame::getInstance()->playBackgroundMusic("music.ogg", true);
    if (auto root = engine::ui::LayoutLoader::createNode("MainMenuScene.csb")) addChild(root);
    GameData::getInstance()->setGameType(GameData::GameType::Normal);
    return true;
}
