#pragma once

// What the randomised table tests (Klondike and Spider) share: their knobs from the
// environment and the touches that do not depend on the game's rules. A game G gives
// anyFaceUp(), gripOf(card), somePlace(), pick(n), pickFloat(lo, hi), where(), a field
// lastAction and its table t (tapAt, run, screen); it names fuzz::Gestures its friend.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "support/TableFixture.h"

namespace fuzz {

inline int envInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

inline engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

struct Gestures {
    // A tap on a face-up card, and now and then at once another while the first may still
    // be moving.
    template <class Game>
    static void tapSomething(Game& g) {
        auto* card = g.anyFaceUp();
        if (!card) return;
        g.lastAction = std::string("tap ").append(testing_support::codeOf(card));
        g.t.tapAt(g.gripOf(card));
        if (g.pick(4) == 0) {
            auto* other = g.anyFaceUp();
            if (other) g.t.tapAt(g.gripOf(other));
        }
    }

    // A second finger comes and goes while the first drags: only the first may count.
    template <class Game>
    static void twoFingers(Game& g) {
        auto* first = g.anyFaceUp();
        auto* second = g.anyFaceUp();
        if (!first || !second) return;
        g.lastAction = "two fingers";
        engine::Vec2 from = g.gripOf(first);
        dispatcher()->dispatchTouchBegan(100, from);
        g.t.run.frames(1);
        dispatcher()->dispatchTouchBegan(101, g.gripOf(second));
        dispatcher()->dispatchTouchMoved(101, g.somePlace());
        g.t.run.frames(1);
        dispatcher()->dispatchTouchEnded(101, g.somePlace());
        engine::Vec2 to = g.somePlace();
        dispatcher()->dispatchTouchMoved(100, from + (to - from) * 0.5f);
        g.t.run.frames(1);
        dispatcher()->dispatchTouchMoved(100, to);
        dispatcher()->dispatchTouchEnded(100, to);
    }

    // A drag the system takes away: the screen must let go of the touch.
    template <class Game>
    static void cancelledDrag(Game& g) {
        auto* card = g.anyFaceUp();
        if (!card) return;
        g.lastAction = "cancelled drag";
        engine::Vec2 from = g.gripOf(card);
        dispatcher()->dispatchTouchBegan(200, from);
        g.t.run.frames(1);
        dispatcher()->dispatchTouchMoved(200, from + engine::Vec2(g.pickFloat(-200, 200), -120));
        g.t.run.frames(1);
        dispatcher()->dispatchTouchCancelled(200, from);
        EXPECT_EQ(g.t.screen->getTouchId(), -1) << g.where();
    }
};

}  // namespace fuzz
