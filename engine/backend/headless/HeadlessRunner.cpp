/*
 * Steps the director in fixed frames and feeds it made-up input, so the caller decides when time
 * passes. Tap and drag are built from the touch calls with frames run between them, while keys,
 * clicks and wheel turns are dispatched without running a frame.
 */
#include "engine/backend/headless/HeadlessRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventMouse.h"
#include "engine/core/KeyCode.h"

namespace engine {

unsigned long HeadlessRunner::advance(double seconds) {
    if (seconds <= 0) return 0;
    owed_ += seconds;
    // Rounding to the nearest frame can run ahead and leave owed_ negative. A first call of 0.01 s
    // is 0.6 of a frame and runs one; a second brings the debt to about 0.2 of a frame and runs
    // none.
    long n = std::lround(owed_ / kFrame);
    if (n <= 0) return 0;
    owed_ -= static_cast<double>(n) * kFrame;
    frames(static_cast<unsigned long>(n));
    return static_cast<unsigned long>(n);
}

void HeadlessRunner::frames(unsigned long n) {
    for (unsigned long i = 0; i < n; ++i) {
        Director::getInstance()->tick(kFrame);
        ++frames_;
    }
}

void HeadlessRunner::touchDown(Vec2 point) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(touchId_, point);
}

void HeadlessRunner::touchMove(Vec2 point) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(touchId_, point);
}

void HeadlessRunner::touchUp(Vec2 point) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(touchId_, point);
    // The id moves on only after the release, so down, moves and up share one id and the next
    // gesture counts as a new touch.
    ++touchId_;
}

void HeadlessRunner::tap(Vec2 point) {
    touchDown(point);
    frames(1);
    touchUp(point);
}

void HeadlessRunner::drag(Vec2 from, Vec2 to, double seconds) {
    touchDown(from);
    // At least one step, so a zero duration still sends a move and the division below has no zero
    // divisor. The default 0.3 s gives 18 steps.
    auto steps = static_cast<unsigned long>(std::max(1.0, std::round(seconds / kFrame)));
    for (unsigned long i = 1; i <= steps; ++i) {
        frames(1);
        // On the last step the fraction is 1, which brings the touch to the end point; one more
        // frame then runs before the release.
        touchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    frames(1);
    touchUp(to);
}

void HeadlessRunner::keyBack() {
    Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(kKeyBack);
}

void HeadlessRunner::key(int keyCode, int modifiers) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    if (keyCode != kKeyBack) events->dispatchKeyPressed(keyCode, modifiers);
    events->dispatchKeyReleased(keyCode, modifiers);
}

void HeadlessRunner::rightClick(Vec2 point) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    events->dispatchMouseDown(EventMouse::kButtonRight, point);
    events->dispatchMouseUp(EventMouse::kButtonRight, point);
}

void HeadlessRunner::wheel(Vec2 point, float steps) {
    Director::getInstance()->getEventDispatcher()->dispatchMouseScroll(point, steps);
}

}  // namespace engine
