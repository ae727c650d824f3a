/*
 * Runs a delay followed by a move on a sprite in a headless scene, with the shared Director reset
 * before and after so no state passes between tests.
 */
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Core.h"

using namespace engine;

TEST(Smoke, SceneRunsAnAction) {
    Director* director = Director::getInstance();
    director->reset();
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Sprite> sprite = Sprite::create();
    scene->addChild(sprite);
    director->runWithScene(scene);
    sprite->runAction(Sequence::create({DelayTime::create(0.1f), MoveBy::create(0.2f, {10, 0})}));
    HeadlessRunner runner;
    // The sequence takes 0.3 seconds, so 0.5 leaves time for it to finish.
    runner.advance(0.5);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 10);
    director->reset();
}
