/*
 * Sizes a new layer to the director's window size during init(); create() returns null if init()
 * fails.
 */
#include "engine/core/Layer.h"

#include "engine/core/Director.h"

namespace engine {

RefPtr<Layer> Layer::create() {
    RefPtr<Layer> layer(new Layer());
    return layer->init() ? layer : nullptr;
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
