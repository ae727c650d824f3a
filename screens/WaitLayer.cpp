/*
 * Builds the cover from its layout; when no layout is loaded, init still succeeds and the layer
 * stays empty.
 */
#include "screens/WaitLayer.h"

#include "engine/ui/LayoutLoader.h"

engine::RefPtr<WaitLayer> WaitLayer::create() {
    engine::RefPtr<WaitLayer> layer(new WaitLayer());
    return layer->init() ? layer : nullptr;
}

bool WaitLayer::init() {
    if (!Layer::init()) return false;
    if (auto root = engine::ui::LayoutLoader::createNode("WaitLayer.csb")) addChild(root);
    return true;
}
