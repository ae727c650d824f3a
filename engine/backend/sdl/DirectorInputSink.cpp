#include "engine/backend/sdl/DirectorInputSink.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace engine {

namespace {
EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}
}  // namespace

void DirectorInputSink::touchBegan(int id, Vec2 point) {
    dispatcher()->dispatchTouchBegan(id, point);
}

void DirectorInputSink::touchMoved(int id, Vec2 point) {
    dispatcher()->dispatchTouchMoved(id, point);
}

void DirectorInputSink::touchEnded(int id, Vec2 point) {
    dispatcher()->dispatchTouchEnded(id, point);
}

void DirectorInputSink::touchCancelled(int id, Vec2 point) {
    dispatcher()->dispatchTouchCancelled(id, point);
}

void DirectorInputSink::keyReleased(int keyCode) {
    dispatcher()->dispatchKeyReleased(keyCode);
}

}  // namespace engine
