/*
 * Passes input on to the event dispatcher as it arrives, without queueing or changing it. Each
 * method makes one dispatcher call before returning, so handlers run inside the caller's event
 * handling. Most events are logged before they are dispatched, which puts the log line ahead of
 * whatever the handlers log; touch moves, key presses and scrolling go unlogged.
 */
#include "engine/backend/sdl/DirectorInputSink.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// Looked up anew for each event, so the sink keeps no pointer and can be constructed without
// touching the director.
EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}
}  // namespace

void DirectorInputSink::touchBegan(int id, Vec2 point) {
    logDebug("input", "touch %d began at %.1f, %.1f", id, point.x, point.y);
    dispatcher()->dispatchTouchBegan(id, point);
}

void DirectorInputSink::touchMoved(int id, Vec2 point) {
    dispatcher()->dispatchTouchMoved(id, point);
}

void DirectorInputSink::touchEnded(int id, Vec2 point) {
    logDebug("input", "touch %d ended at %.1f, %.1f", id, point.x, point.y);
    dispatcher()->dispatchTouchEnded(id, point);
}

void DirectorInputSink::touchCancelled(int id, Vec2 point) {
    logDebug("input", "touch %d cancelled at %.1f, %.1f", id, point.x, point.y);
    dispatcher()->dispatchTouchCancelled(id, point);
}

void DirectorInputSink::keyPressed(int keyCode, int modifiers) {
    dispatcher()->dispatchKeyPressed(keyCode, modifiers);
}

void DirectorInputSink::keyReleased(int keyCode, int modifiers) {
    logDebug("input", "key %d released", keyCode);
    dispatcher()->dispatchKeyReleased(keyCode, modifiers);
}

void DirectorInputSink::mouseButton(int button, bool down, Vec2 point) {
    logDebug("input", "mouse button %d %s at %.1f, %.1f", button, down ? "down" : "up", point.x,
             point.y);
    // The dispatcher has separate calls for press and release, so the flag picks one.
    if (down) {
        dispatcher()->dispatchMouseDown(button, point);
    } else {
        dispatcher()->dispatchMouseUp(button, point);
    }
}

void DirectorInputSink::mouseScroll(Vec2 point, float steps) {
    dispatcher()->dispatchMouseScroll(point, steps);
}

}  // namespace engine
