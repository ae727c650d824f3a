/*
 * Picks a handler by the type of an SDL event, turns the position into design points and passes
 * the result to the sink. The handlers share the held state of the mouse and the map of fingers
 * that are down; while a two-finger tap is open, finger events go to the tap instead of the map.
 * Positions depend on the sizes last given to setGeometry, so it has to be called again whenever
 * the window or the viewport changes. The sink is called directly, on the thread that calls handle
 * or cancelAll.
 */
#include "engine/backend/sdl/InputTranslator.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/EventMouse.h"
#include "engine/core/KeyCode.h"

namespace engine {

void InputTranslator::setGeometry(int windowWidth, int windowHeight, const Viewport& viewport) {
    // fromWindow divides by both sizes, so a zero or negative one (a window not laid out yet)
    // becomes 1.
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
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return handleKey(event);
        case SDL_MOUSEWHEEL:
            return handleWheel(event);
        default:
            return false;
    }
}

// Ends every touch the sink has been told of. An open two-finger tap is dropped without a call,
// because its first finger's touch was cancelled when the tap began and its second never had one.
void InputTranslator::cancelAll() {
    if (mouseHeld_) {
        mouseHeld_ = false;
        sink_.touchCancelled(kMouseTouchId, mouseLast_);
    }
    twoFingerTap_.reset();
    // The map is emptied before the sink hears of the fingers, so a callback that asks
    // hasTouchInProgress gets false. Later motion or lifting of these fingers finds no entry and
    // is ignored.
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
            // The pointer leaving ends only the mouse's touch; fingers on the glass carry on.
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
        if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
        if (!mouseHeld_) return false;
        // The cancel is sent with the last point inside the window, not the one outside. The
        // button may still be down, but with mouseHeld_ cleared, nothing more is sent until the
        // next press.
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
    if (button.which == SDL_TOUCH_MOUSEID) return false;
    const Vec2 at = fromWindow(static_cast<float>(button.x), static_cast<float>(button.y));
    // These buttons bypass mouseHeld_: press and release are each passed on as they come, even
    // during a left-button touch.
    if (button.button == SDL_BUTTON_RIGHT || button.button == SDL_BUTTON_MIDDLE) {
        sink_.mouseButton(button.button == SDL_BUTTON_RIGHT ? EventMouse::kButtonRight
                                                            : EventMouse::kButtonMiddle,
                          event.type == SDL_MOUSEBUTTONDOWN, at);
        return true;
    }
    if (button.button != SDL_BUTTON_LEFT) return false;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        // A second press without a release between would begin touch 0 twice.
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
    // SDL gives finger positions as fractions of the window, 0 to 1, so they are scaled to window
    // coordinates first and then take the same way as the mouse: 0.5 in a window 800 wide is 400.
    const Vec2 at =
        fromWindow(f.x * static_cast<float>(windowWidth_), f.y * static_cast<float>(windowHeight_));
    if (twoFingerTap_) return followTwoFingerTap(event, at);
    auto it = fingers_.find(f.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) return false;
        // The finger that completes a tap is not entered in the map and gets no touchBegan.
        if (startTwoFingerTap(f.fingerId, f.timestamp)) return true;
        const int id = freeFingerId();
        fingers_[f.fingerId] = Finger{id, at, at, f.timestamp};
        sink_.touchBegan(id, at);
        return true;
    }
    // A finger can be unknown here because cancelAll dropped it, or because it came down as a
    // third one during a tap.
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

// Opens a tap when exactly one finger is down, came down at most kTwoFingerWindowMs ago and is
// still within the slop of its start. With the first finger down at 1000 ms, a second at 1300
// makes a tap and one at 1301 becomes an ordinary touch. The unsigned subtraction stays right when
// SDL's millisecond clock wraps round.
bool InputTranslator::startTwoFingerTap(std::int64_t sdlId, unsigned time) {
    if (fingers_.size() != 1) return false;
    auto first = fingers_.begin();
    const Finger& one = first->second;
    if (time - one.downAt > kTwoFingerWindowMs || one.start.distance(one.last) > kTwoFingerSlop)
        return false;
    // The reference to the first finger points into the map, so the cancel and the copy of its
    // start come before the erase.
    sink_.touchCancelled(one.id, one.last);
    twoFingerTap_ = TwoFingerTap{{first->first, sdlId}, one.start, false};
    fingers_.erase(first);
    return true;
}

// Follows the pair until both have lifted. Motion within the slop is allowed, since a resting
// finger trembles; once moved is set it stays set, and the tap ends without a click even if the
// finger returns.
bool InputTranslator::followTwoFingerTap(const SDL_Event& event, Vec2 at) {
    TwoFingerTap& tap = *twoFingerTap_;
    const SDL_TouchFingerEvent& f = event.tfinger;
    auto it = std::find(tap.fingers.begin(), tap.fingers.end(), f.fingerId);
    if (it == tap.fingers.end()) return false;  // a third finger plays no part
    if (event.type == SDL_FINGERMOTION) {
        // Both fingers came down apart; only the first one's way counts as a move.
        if (it == tap.fingers.begin() && at.distance(tap.at) > kTwoFingerSlop) tap.moved = true;
        return true;
    }
    if (event.type != SDL_FINGERUP) return false;
    tap.fingers.erase(it);
    // The first finger to lift decides nothing; the click waits for the other.
    if (!tap.fingers.empty()) return true;
    // The reference tap dies with the reset, so what is needed of it is copied out. The reset
    // comes before the sink calls, so the next finger starts afresh.
    const bool click = !tap.moved;
    const Vec2 point = tap.at;
    twoFingerTap_.reset();
    if (click) {
        sink_.mouseButton(EventMouse::kButtonRight, true, point);
        sink_.mouseButton(EventMouse::kButtonRight, false, point);
    }
    return true;
}

namespace {

// Maps an SDL key to the engine's code, kKeyNone for a key the game has no code for. Several keys
// may share a code: the back key of a phone acts as Escape, and the keypad's Enter as Return.
int engineKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return kKeyBack;
        case SDLK_BACKSPACE:
            return kKeyBackspace;
        case SDLK_TAB:
            return kKeyTab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return kKeyEnter;
        case SDLK_SPACE:
            return kKeySpace;
        case SDLK_DELETE:
            return kKeyDelete;
        case SDLK_HOME:
            return kKeyHome;
        case SDLK_END:
            return kKeyEnd;
        case SDLK_PAGEUP:
            return kKeyPageUp;
        case SDLK_PAGEDOWN:
            return kKeyPageDown;
        case SDLK_LEFT:
            return kKeyLeft;
        case SDLK_RIGHT:
            return kKeyRight;
        case SDLK_UP:
            return kKeyUp;
        case SDLK_DOWN:
            return kKeyDown;
        default:
            break;
    }
    if (key >= SDLK_a && key <= SDLK_z) return letterKey(static_cast<char>(key));
    // The digits and the function keys are mapped by their distance from the first, so the
    // engine's codes must run without gaps in the same order: SDLK_5 gives kKey0 + 5.
    if (key >= SDLK_0 && key <= SDLK_9) return kKey0 + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return kKeyF1 + (key - SDLK_F1);
    return kKeyNone;
}

int engineModifiers(Uint16 mod) {
    int bits = 0;
    if (mod & KMOD_SHIFT) bits |= kModShift;
    // The command key plays the part of Ctrl on a Mac keyboard.
    if (mod & (KMOD_CTRL | KMOD_GUI)) bits |= kModCtrl;
    if (mod & KMOD_ALT) bits |= kModAlt;
    return bits;
}

}  // namespace

bool InputTranslator::handleKey(const SDL_Event& event) {
    // The repeat flag is not looked at, so a held key calls keyPressed again for each repeat SDL
    // sends.
    const int code = engineKey(event.key.keysym.sym);
    if (code == kKeyNone) return false;
    const int modifiers = engineModifiers(event.key.keysym.mod);
    if (event.type == SDL_KEYDOWN) {
        sink_.keyPressed(code, modifiers);
    } else {
        sink_.keyReleased(code, modifiers);
    }
    return true;
}

bool InputTranslator::handleWheel(const SDL_Event& event) {
    const SDL_MouseWheelEvent& wheel = event.wheel;
    if (wheel.which == SDL_TOUCH_MOUSEID) return false;
    float steps = wheel.preciseY;
    // With natural scrolling SDL reports the direction flipped; negating it gives the same sign
    // for either setting.
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
    // A purely sideways scroll has no vertical part and is not used.
    if (steps == 0) return false;
    const Vec2 at = fromWindow(static_cast<float>(wheel.mouseX), static_cast<float>(wheel.mouseY));
    sink_.mouseScroll(at, steps);
    return true;
}

// Goes from window coordinates to pixels and from there to design points. On a high-DPI screen
// with a window 800 wide and 1600 pixels across, x = 100 becomes pixel 200 before the viewport
// maps it.
Vec2 InputTranslator::fromWindow(float x, float y) const {
    const float toPixelX = static_cast<float>(viewport_.pixelWidth()) / windowWidth_;
    const float toPixelY = static_cast<float>(viewport_.pixelHeight()) / windowHeight_;
    return viewport_.toDesign({x * toPixelX, y * toPixelY});
}

bool InputTranslator::insideWindow(int x, int y) const {
    // The far edges are outside: a window 800 wide holds x from 0 to 799.
    return x >= 0 && y >= 0 && x < windowWidth_ && y < windowHeight_;
}

// The lowest id from 1 up that no finger holds, so ids stay small whatever SDL's own are. With 1
// and 2 down and 1 lifted, the next finger gets 1 again.
int InputTranslator::freeFingerId() const {
    for (int id = 1;; ++id) {
        bool taken = false;
        for (const auto& [sdlId, finger] : fingers_) taken = taken || finger.id == id;
        if (!taken) return id;
    }
}

}  // namespace engine
