/*
 * Maps a start name to a function that builds the scene only when called, so choosing a scene
 * creates nothing yet, and passes the seed on to the game's random generator.
 */
#include "app/StartScenes.h"

#include "cards/GameRandom.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "screens/MainMenuScene.h"
#include "spider/SolitaireSpiderScene.h"

SceneMaker startScene(const std::string& name, std::string& error) {
    // Leaves error untouched, which is how prepareLaunch knows this empty maker from the failing
    // one below.
    if (name == "splash") return {};
    if (name == "menu") return [] { return MainMenuScene::createScene(); };
    if (name == "klondike") return [] { return SolitaireKlondikeScene::createScene(); };
    if (name == "spider") return [] { return SolitaireSpiderScene::createScene(); };
    error = "--start " + name + " is not available in this version";
    return {};
}

void seedGameRandom(long seed) {
    GameRandom::setSeed(seed);
}
