#pragma once

// What the randomised table tests (Klondike and Spider) share: their knobs from the
// environment and the touches that do not depend on the game's rules. A game G gives
// anyFaceUp(), gripOf(card), somePlace(), layout(), pick(n), pickFloat(lo, hi), where(), a field
// lastAction and its table t (tapAt, run, screen); it names fuzz::Gestures its friend.
// Both games end a game by undoing every move back to the deal and redoing every one,
// which must give back the table the game came to, with two moves and two points of
// penalty more for each move (an undo and a redo each count a move; an undo costs 2).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/KeyCode.h"
#include "support/ScreenShape.h"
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

    // A key of the keyboard play (the ring, pick-ups, hint, stock, undo, redo, help), or
    // the right button on a card or anywhere.
    template <class Game>
    static void keyOrRightClick(Game& g) {
        struct Key {
            const char* name;
            int code, modifiers;
        };
        static const Key keys[] = {
            {"tab", engine::kKeyTab, 0},
            {"shift+tab", engine::kKeyTab, engine::kModShift},
            {"left", engine::kKeyLeft, 0},
            {"right", engine::kKeyRight, 0},
            {"up", engine::kKeyUp, 0},
            {"down", engine::kKeyDown, 0},
            {"enter", engine::kKeyEnter, 0},
            {"space", engine::kKeySpace, 0},
            {"enter", engine::kKeyEnter, 0},
            {"escape", engine::kKeyBack, 0},
            {"h", engine::letterKey('h'), 0},
            {"s", engine::letterKey('s'), 0},
            {"ctrl+z", engine::letterKey('z'), engine::kModCtrl},
            {"ctrl+y", engine::letterKey('y'), engine::kModCtrl},
            {"ctrl+shift+z", engine::letterKey('z'), engine::kModCtrl | engine::kModShift},
            {"f1", engine::kKeyF1, 0},
        };
        const int n = static_cast<int>(sizeof keys / sizeof keys[0]);
        const int roll = g.pick(n + 2);
        if (roll < n) {
            const Key& k = keys[roll];
            g.lastAction = std::string("key ").append(k.name);
            g.t.run.key(k.code, k.modifiers);
            return;
        }
        auto* card = g.anyFaceUp();
        engine::Vec2 at = roll == n && card ? g.gripOf(card) : g.somePlace();
        g.lastAction = std::string("right click ") + (roll == n && card ? "a card" : "somewhere");
        g.t.run.rightClick(at);
    }

    // The table and counters a game came to, before it is undone to the deal.
    struct End {
        std::vector<testing_support::CardState> cards;
        int moves, penalty;
        std::size_t history;
        // What could be redone already (an undo not followed by a move).
        std::size_t redoable;
    };
    template <class Game>
    static End endOf(Game& g, std::size_t history) {
        return {g.t.snapshot(), g.t.screen->getMoves(), g.t.screen->getPenalty(), history,
                g.t.screen->getRedoCount()};
    }
    // Undo every move back to the deal, which must give back the dealt table `dealt`, then
    // redo every one. Cards held by key and an open dialog are let go first.
    template <class Game, class Cards>
    static void undoEverything(Game& g, const Cards& dealt) {
        g.lastAction = "undo everything";
        g.dismissPrompt();
        dispatcher()->dispatchKeyReleased(engine::kKeyBack);  // an open dialog covers the bar
        g.t.data()->setGamePause(false);
        g.frames(1);
        g.t.run.key(engine::kKeyBack);  // cards held by key go back
        if (!g.t.screen->isBarShown()) g.t.press("Button_Show");
        g.settle();
        // The deal was taken on the portrait table: the end is taken there too, after the
        // table has followed every turn of the screen.
        testing_support::useScreen(testing_support::kPortraitScreen);
        g.settle();
        g.frames(2);
        auto* first = g.t.model()->getAllCards().front();
        const End end = endOf(g, first->getStates().size());
        for (int guard = 0; !first->getStates().empty() && guard < 3000; ++guard) {
            g.t.press("Button_Undo");
            g.settle();
        }
        g.frames(30);
        engine::Node* menu = g.t.find("menulayer");
        ASSERT_TRUE(first->getStates().empty())
            << g.where() << " touch " << g.t.screen->getTouchId() << " moving "
            << g.t.screen->isCardMove() << " paused " << g.t.data()->isGamePause() << " menu "
            << (menu ? menu->isVisible() : -1) << " running "
            << (engine::Director::getInstance()->getRunningScene() == g.t.sceneRoot.get());
        const std::vector<testing_support::CardState> back = g.t.snapshot();
        for (std::size_t i = 0; i < back.size(); ++i) {
            ASSERT_EQ(back[i], dealt[i]) << "card " << i << ", " << g.where();
        }
        redoEverything(g, end);
    }

    // After undoing to the deal: redo every move with Ctrl+Y and expect the end back. A game
    // G gives dismissPrompt() for a dialog that may come up on the way.
    template <class Game>
    static void redoEverything(Game& g, const End& end) {
        g.lastAction = "redo everything";
        for (std::size_t i = 0; i < end.history && !::testing::Test::HasFatalFailure(); ++i) {
            g.dismissPrompt();
            g.t.run.key(engine::letterKey('y'), engine::kModCtrl);
            g.settle();
        }
        g.frames(30);
        ASSERT_EQ(g.t.screen->getRedoCount(), end.redoable) << g.where();
        std::vector<testing_support::CardState> now = g.t.snapshot();
        for (std::size_t i = 0; i < now.size(); ++i) {
            ASSERT_EQ(now[i], end.cards[i]) << "card " << i << ", " << g.where();
        }
        const int n = static_cast<int>(end.history);
        EXPECT_EQ(g.t.screen->getMoves(), end.moves + 2 * n) << g.where();
        EXPECT_EQ(g.t.screen->getPenalty(), end.penalty - 2 * n) << g.where();
    }

    // The program stops and starts again with the game it kept, which must come back exactly.
    // Cards held by key are put down first: a kept game comes back with every card at rest.
    template <class Game>
    static void restartWithKeptGame(Game& g) {
        g.lastAction = "restart with the kept game";
        if (!g.t.screen->getKeyHeld().empty()) g.t.run.key(engine::kKeyBack);
        g.settle();
        if (g.t.screen->isCardMove() || g.t.screen->getTouchId() != -1 || g.won() ||
            g.t.screen->getMoves() == 0) {
            return;
        }
        g.t.restartAndExpectTheSameGame(g.where());
        ++g.restarts;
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

    // The window changes shape (turned, resized, full screen), at rest or mid-move, now and
    // then with a finger down that goes on dragging on the new layout. The game gives
    // layout() too and makes a ScopedScreen before its table.
    template <class Game>
    static void turnScreen(Game& g) {
        static constexpr testing_support::ScreenShape kShapes[] = {testing_support::kPortraitScreen,
                                                                   testing_support::kWideScreen,
                                                                   {"Laptop", 1600, 900},
                                                                   {"FourByThree", 1440, 1080}};
        const testing_support::ScreenShape& next = kShapes[g.pick(4)];
        g.lastAction = std::string("turn the screen ") + next.name;
        auto* card = g.pick(2) ? g.anyFaceUp() : nullptr;
        if (!card) {
            testing_support::useScreen(next);
            return;
        }
        const engine::Size before = g.layout().design;
        engine::Vec2 finger = g.gripOf(card);
        dispatcher()->dispatchTouchBegan(300, finger);
        g.t.run.frames(1);
        finger += engine::Vec2(g.pickFloat(-200, 200), g.pickFloat(-200, 200));
        dispatcher()->dispatchTouchMoved(300, finger);
        g.t.run.frames(1);
        testing_support::useScreen(next);
        g.t.run.frames(1);
        // The finger stays on its spot of the screen, whose design points have changed.
        const engine::Size after = g.layout().design;
        finger = {finger.x / before.width * after.width, finger.y / before.height * after.height};
        const engine::Vec2 to = g.somePlace();
        dispatcher()->dispatchTouchMoved(300, finger + (to - finger) * 0.5f);
        g.t.run.frames(1);
        dispatcher()->dispatchTouchEnded(300, to);
    }
};

}  // namespace fuzz
