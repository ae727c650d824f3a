#include "engine/backend/sdl/InputTranslator.h"

#include <SDL.h>

#include "engine/core/EventListenerKeyboard.h"

namespace engine {

void InputTranslator::setGeometry(int windowWidth, int windowHeight, const Viewport& viewport) {
    windowWidth_ = windowWidth > 0 ? windowWidth : 1;
    windowHeight_ = windowHeight > 0 ? windowHeight : 1;
    viewport_ = viewport;
}

bool InputTranslator::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            return handleWindowEvent(event);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            return handleMouse(event);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return handleFinger(event);
        case SDL_KEYUP:
            return handleKey(event);
        default:
            return false;
    }
}

void InputTranslator::cancelAll() {
    if (mouseHeld_) {
        mouseHeld_ = false;
        sink_.touchCancelled(kMouseTouchId, mouseLast_);
    }
    auto fingers = std::move(fingers_);
    fingers_.clear();
    for (const auto& [sdlId, finger] : fingers) sink_.touchCancelled(finger.id, finger.last);
}

bool InputTranslator::handleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!hasTouchInProgress()) return false;
            cancelAll();
            return true;
        case SDL_WINDOWEVENT_LEAVE:
            if (!mouseHeld_) return false;
            mouseHeld_ = false;
            sink_.touchCancelled(kMouseTouchId, mouseLast_);
            return true;
        default:
            return false;
    }
}

bool InputTranslator::handleMouse(const SDL_Event& event) {
    // Touch screens also send mouse events made from the fingers; the fingers count.
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) return false;
        if (!insideWindow(event.motion.x, event.motion.y)) {
            mouseHeld_ = false;
            sink_.touchCancelled(kMouseTouchId, mouseLast_);
            return true;
        }
        mouseLast_ =
            fromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        sink_.touchMoved(kMouseTouchId, mouseLast_);
        return true;
    }
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return false;
    const Vec2 at = fromWindow(static_cast<float>(button.x), static_cast<float>(button.y));
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (mouseHeld_) return false;
        mouseHeld_ = true;
        mouseLast_ = at;
        sink_.touchBegan(kMouseTouchId, at);
        return true;
    }
    if (!mouseHeld_) return false;  // cancelled earlier: this release ends nothing
    mouseHeld_ = false;
    mouseLast_ = at;
    sink_.touchEnded(kMouseTouchId, at);
    return true;
}

bool InputTranslator::handleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    const Vec2 at =
        fromWindow(f.x * static_cast<float>(windowWidth_), f.y * static_cast<float>(windowHeight_));
    auto it = fingers_.find(f.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) return false;
        const int id = freeFingerId();
        fingers_[f.fingerId] = Finger{id, at};
        sink_.touchBegan(id, at);
        return true;
    }
    if (it == fingers_.end()) return false;
    const int id = it->second.id;
    if (event.type == SDL_FINGERMOTION) {
        it->second.last = at;
        sink_.touchMoved(id, at);
        return true;
    }
    fingers_.erase(it);
    sink_.touchEnded(id, at);
    return true;
}

bool InputTranslator::handleKey(const SDL_Event& event) {
    const SDL_Keycode key = event.key.keysym.sym;
    if (key != SDLK_ESCAPE && key != SDLK_AC_BACK) return false;
    sink_.keyReleased(kKeyBack);
    return true;
}

Vec2 InputTranslator::fromWindow(float x, float y) const {
    const float toPixelX = static_cast<float>(viewport_.pixelWidth()) / windowWidth_;
    const float toPixelY = static_cast<float>(viewport_.pixelHeight()) / windowHeight_;
    return viewport_.toDesign({x * toPixelX, y * toPixelY});
}

bool InputTranslator::insideWindow(int x, int y) const {
    return x >= 0 && y >= 0 && x < windowWidth_ && y < windowHeight_;
}

int InputTranslator::freeFingerId() const {
    for (int id = 1;; ++id) {
        bool taken = false;
        for (const auto& [sdlId, finger] : fingers_) taken = taken || finger.id == id;
        if (!taken) return id;
    }
}

}  // namespace engine
