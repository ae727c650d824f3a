/*
 * Sizes a new scene to the director's window once; a failed init returns null, releasing it.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

RefPtr<Scene> Scene::create() {
    RefPtr<Scene> scene(new Scene());
    return scene->init() ? scene : nullptr;
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
