/*
 * Gives sprite tests a table on a running scene and cards to lay on it. card() builds a record
 * first, then the sprite over it, and send() raises the custom events that cards record and undo
 * moves on. The static helpers turn an image path or a turn angle into something a test can
 * compare.
 */
#pragma once

#include <cmath>
#include <string>

#include "cards/support/CardsTestEnv.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "sprites/Trump.h"

// A running scene with one layer to put cards on, and helpers to look at a card.
class SpriteTest : public cardstest::CardsTest {
  protected:
    void SetUp() override {
        CardsTest::SetUp();
        scene = engine::Scene::create();
        table = engine::Node::create();
        // The name has an effect: an undo out of pile 13 is immediate on a table of this name and
        // slides on one named "Spider".
        table->setName("Klondike");
        scene->addChild(table);
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        table = nullptr;
        scene = nullptr;
        CardsTest::TearDown();
    }

    engine::RefPtr<Trump> card(int suit, int value, bool down, int pile, int place,
                               engine::Vec2 at = {0, 0}) {
        auto record = TrumpData::create(suit, value, down);
        record->setFieldX(pile);
        record->setFieldY(place);
        auto sprite = Trump::create(record);
        sprite->setPosition(at);
        table->addChild(sprite, pile + place);
        return sprite;
    }

    static std::string imageOf(const engine::Sprite* sprite) {
        if (!sprite->getTexture()) return "";
        const std::string& path = sprite->getTexture()->getPath();
        // Cuts at the last slash but one, so "x/cards/a.png" gives "cards/a.png". With a single
        // slash the outer search yields npos, and npos + 1 wraps to 0, which keeps the whole path.
        const size_t cut = path.rfind("/", path.rfind("/") - 1);
        return path.substr(cut + 1);
    }
    static bool edgeOn(const engine::Node* node) {
        // The cosine is near 0 at 90 and at 270 degrees, so either direction of turn passes.
        return std::fabs(std::cos(node->getCameraTurn() * 3.14159265f / 180)) < 1e-3f;
    }
    static bool flat(const engine::Node* node) {
        return std::fabs(std::cos(node->getCameraTurn() * 3.14159265f / 180)) > 1 - 1e-4f;
    }
    static void send(const char* event) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
    }

    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<engine::Node> table;
};
