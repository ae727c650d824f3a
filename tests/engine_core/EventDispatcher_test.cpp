/*
 * Sends touches, keys and custom events through the director's EventDispatcher and checks who
 * hears them and in which order. EventTest builds touch listeners that append to one log, which
 * the tests compare with the expected sequence. A touch runs from began through moved to ended or
 * cancelled under one id, and the later phases go only to listeners whose began callback returned
 * true. Scene graph listeners also depend on their node being on stage and not paused, while fixed
 * priority listeners have no node.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Node.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class EventTest : public EngineTest {
  protected:
    EventDispatcher* events() { return director()->getEventDispatcher(); }

    // A touch listener that logs "<name>.<phase>" and claims when told to.
    RefPtr<EventListenerTouchOneByOne> touchListener(const std::string& name, bool claim,
                                                     bool swallow = false) {
        RefPtr<EventListenerTouchOneByOne> l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // Name and claim are captured by value, as the arguments are gone by the time a touch
        // arrives. The fixture itself is captured as a plain pointer, so these listeners must not
        // be called after it is destroyed.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ".began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch* t, Event*) {
            log.push_back(name + ".moved");
            // Overwritten by each moved call, so with several claimers it holds what the last one
            // saw.
            lastDelta = t->getDelta();
        };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ".ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ".cancelled"); };
        return l;
    }

    RefPtr<Node> onStage(int z) {
        RefPtr<Node> n = Node::create();
        scene->addChild(n, z);
        return n;
    }

    std::vector<std::string> log;
    Vec2 lastDelta;
};

// Fixed priorities below zero come first, then the scene graph from the top-most node
// down, then fixed priorities from zero up.
TEST_F(EventTest, ListenersAreAskedInPriorityAndDrawingOrder) {
    RefPtr<Node> low = onStage(1);
    RefPtr<Node> high = onStage(5);
    RefPtr<Node> child = Node::create();
    low->addChild(child, 0);  // drawn after its parent, before `high`
    // Registration is shuffled on purpose, so the expected order cannot come from it. Nobody
    // claims or swallows, which lets the began reach all seven.
    events()->addEventListenerWithFixedPriority(touchListener("fixed+2", false), 2);
    events()->addEventListenerWithSceneGraphPriority(touchListener("low", false), low);
    events()->addEventListenerWithFixedPriority(touchListener("fixed-1", false), -1);
    events()->addEventListenerWithSceneGraphPriority(touchListener("high", false), high);
    events()->addEventListenerWithSceneGraphPriority(touchListener("child", false), child);
    events()->addEventListenerWithFixedPriority(touchListener("fixed-5", false), -5);
    events()->addEventListenerWithFixedPriority(touchListener("fixed+1", false), 1);
    events()->dispatchTouchBegan(0, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"fixed-5.began", "fixed-1.began", "high.began",
                                             "child.began", "low.began", "fixed+1.began",
                                             "fixed+2.began"}));
    // Reordering the nodes reorders the listeners.
    log.clear();
    // Raising low from 1 to 9 puts it above high at 5 and takes its child along, so the three now
    // answer as child, low, high.
    low->setLocalZOrder(9);
    events()->dispatchTouchBegan(1, {0, 0});
    // Indices 0 and 1 belong to the two negative fixed priorities, which node order does not
    // affect.
    EXPECT_EQ(log[2], "child.began");
    EXPECT_EQ(log[3], "low.began");
    EXPECT_EQ(log[4], "high.began");
}

TEST_F(EventTest, AClaimedTouchGoesOnlyToItsListener) {
    RefPtr<Node> top = onStage(2);
    RefPtr<Node> bottom = onStage(1);
    events()->addEventListenerWithSceneGraphPriority(touchListener("top", false), top);
    events()->addEventListenerWithSceneGraphPriority(touchListener("bottom", true), bottom);
    events()->dispatchTouchBegan(3, {10, 10});
    events()->dispatchTouchMoved(3, {14, 13});
    // The delta is the step from the last location: (14 - 10, 13 - 10).
    EXPECT_EQ(lastDelta, Vec2(4, 3));
    events()->dispatchTouchEnded(3, {14, 13});
    events()->dispatchTouchMoved(3, {20, 20});  // after the end: nobody
    EXPECT_EQ(log, (std::vector<std::string>{"top.began", "bottom.began", "bottom.moved",
                                             "bottom.ended"}));
}

// Every claimer hears the rest of its touch, from the top node down; one whose node left
// the scene meanwhile hears nothing more, and lets go of the touch when it ends.
TEST_F(EventTest, ATouchFollowsItsClaimersWhileTheyAreOnStage) {
    RefPtr<Node> top = onStage(2);
    RefPtr<Node> bottom = onStage(1);
    RefPtr<EventListenerTouchOneByOne> onBottom = touchListener("bottom", true);
    RefPtr<EventListenerTouchOneByOne> onTop = touchListener("top", true);
    // Both claim without swallowing, so both follow the touch. Bottom is registered first, yet top
    // is called first because of its higher z order.
    events()->addEventListenerWithSceneGraphPriority(onBottom, bottom);
    events()->addEventListenerWithSceneGraphPriority(onTop, top);
    events()->dispatchTouchBegan(0, {0, 0});
    events()->dispatchTouchMoved(0, {1, 1});
    top->removeFromParentAndCleanup(false);  // its listener stays registered
    events()->dispatchTouchMoved(0, {2, 2});
    // With both nodes off stage the next move and the end reach nobody, but the end still has to
    // clear the claims on id 0.
    bottom->removeFromParentAndCleanup(false);
    events()->dispatchTouchMoved(0, {3, 3});
    events()->dispatchTouchEnded(0, {3, 3});
    EXPECT_EQ(log, (std::vector<std::string>{"top.began", "bottom.began", "top.moved",
                                             "bottom.moved", "bottom.moved"}));
    // Back on stage, neither hears a later touch under the same id that it did not take.
    log.clear();
    scene->addChild(top, 2);
    scene->addChild(bottom, 1);
    // Disabled only for the began, so neither gets to claim the new touch. Enabled again before
    // the move, they would log a moved line if a claim from the earlier touch with id 0 had
    // survived.
    onTop->setEnabled(false);
    onBottom->setEnabled(false);
    events()->addEventListenerWithFixedPriority(touchListener("other", true), 1);
    events()->dispatchTouchBegan(0, {0, 0});
    onTop->setEnabled(true);
    onBottom->setEnabled(true);
    events()->dispatchTouchMoved(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"other.began", "other.moved"}));
}

TEST_F(EventTest, SwallowingStopsTheBeganAtTheClaimer) {
    struct Case {
        const char* name;
        bool claim, swallow;
        std::vector<std::string> expected;
    };
    // The cancel at the end shows who claimed: a cancelled line appears only for a listener that
    // returned true. In the last row "a" swallows without claiming, so "b" is still asked and is
    // the only one cancelled.
    const Case cases[] = {
        {"claims and swallows", true, true, {"a.began", "a.cancelled"}},
        {"claims, lets through", true, false, {"a.began", "b.began", "a.cancelled", "b.cancelled"}},
        {"swallowing without a claim does nothing",
         false,
         true,
         {"a.began", "b.began", "b.cancelled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Repeats SetUp for each row: the reset removes the previous row's listeners and also the
        // running scene, so a new scene has to be started.
        director()->reset();
        scene = Scene::create();
        director()->runWithScene(scene);
        log.clear();
        events()->addEventListenerWithFixedPriority(touchListener("a", c.claim, c.swallow), -1);
        events()->addEventListenerWithFixedPriority(touchListener("b", true), 1);
        events()->dispatchTouchBegan(0, {0, 0});
        events()->dispatchTouchCancelled(0, {0, 0});
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(EventTest, DisabledAndOffStageListenersAreSkipped) {
    RefPtr<Node> offStage = Node::create();
    RefPtr<Node> paused = onStage(0);
    paused->pause();
    RefPtr<EventListenerTouchOneByOne> disabled = touchListener("disabled", true);
    disabled->setEnabled(false);
    events()->addEventListenerWithFixedPriority(disabled, 1);
    // Registering on a node that is not on stage is allowed; the listener just stays silent until
    // the node is added.
    events()->addEventListenerWithSceneGraphPriority(touchListener("off", true), offStage);
    events()->addEventListenerWithSceneGraphPriority(touchListener("paused", true), paused);
    events()->addEventListenerWithFixedPriority(touchListener("on", true), 2);
    events()->dispatchTouchBegan(0, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"on.began"}));
    scene->addChild(offStage);
    disabled->setEnabled(true);
    log.clear();
    events()->dispatchTouchBegan(1, {0, 0});
    // The off-stage listener wakes up once its node is added, with no new registration, and comes
    // before the fixed priorities 1 and 2. The paused node is still paused, so its listener stays
    // silent. All three claim, but none swallows, so each is asked.
    EXPECT_EQ(log, (std::vector<std::string>{"off.began", "disabled.began", "on.began"}));
}

// The dispatch walks a copy: a listener removed meanwhile is skipped, one added meanwhile
// is first asked on the next dispatch.
TEST_F(EventTest, ListenersMayComeAndGoDuringADispatch) {
    // Declared ahead of the first callback, which captures it by reference, and filled before the
    // dispatch that runs the callback.
    RefPtr<EventListenerCustom> second;
    int firstCalls = 0, secondCalls = 0, addedCalls = 0;
    RefPtr<EventListenerCustom> first = EventListenerCustom::create("e", [&](EventCustom*) {
        ++firstCalls;
        // Both have priority 1 and first was registered earlier, so it runs while second is still
        // waiting in the same dispatch.
        events()->removeEventListener(second);
        events()->addEventListenerWithFixedPriority(
            EventListenerCustom::create("e", [&](EventCustom*) { ++addedCalls; }), 1);
        events()->removeEventListener(first);  // itself, while it runs
    });
    second = EventListenerCustom::create("e", [&](EventCustom*) { ++secondCalls; });
    events()->addEventListenerWithFixedPriority(first, 1);
    events()->addEventListenerWithFixedPriority(second, 1);
    events()->dispatchCustomEvent("e");
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(addedCalls, 0);
    // Only the added listener is left by now: its count goes to 1 while the first stays at 1.
    events()->dispatchCustomEvent("e");
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(addedCalls, 1);
}

TEST_F(EventTest, RemovingTheClaimerEndsItsTouch) {
    RefPtr<EventListenerTouchOneByOne> claimer = touchListener("a", true);
    events()->addEventListenerWithFixedPriority(claimer, 1);
    events()->dispatchTouchBegan(0, {0, 0});
    // Removal drops the claim silently: the listener gets neither an ended nor a cancelled call.
    events()->removeEventListener(claimer);
    events()->dispatchTouchEnded(0, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"a.began"}));
}

TEST_F(EventTest, KeyReleasedReachesEveryKeyboardListener) {
    std::vector<std::string> keys;
    RefPtr<Node> dialog = onStage(9999);
    RefPtr<Node> hidden = onStage(9999);
    hidden->setVisible(false);  // a hidden dialog still hears the back key
    for (Node* owner : {dialog.get(), hidden.get()}) {
        RefPtr<EventListenerKeyboard> l = EventListenerKeyboard::create();
        l->onKeyReleased = [&keys](int code, Event*) { keys.push_back(std::to_string(code)); };
        events()->addEventListenerWithSceneGraphPriority(l, owner);
    }
    RefPtr<EventListenerKeyboard> fixed = EventListenerKeyboard::create();
    // Each keyboard listener sets just one of its callbacks. The press also meets the two dialogs
    // and the release also meets this one, so an unset callback has to be skipped.
    fixed->onKeyPressed = [&keys](int code, Event*) {
        keys.push_back("down" + std::to_string(code));
    };
    events()->addEventListenerWithFixedPriority(fixed, 1);
    events()->dispatchKeyPressed(kKeyBack);
    events()->dispatchKeyReleased(kKeyBack);
    // Key events are not claimed: the release reaches both dialogs, giving "6" twice, and the
    // press is logged once by the fixed listener.
    EXPECT_EQ(keys, (std::vector<std::string>{"down6", "6", "6"}));
}

TEST_F(EventTest, CustomEventsCarryTheirNameAndData) {
    int payload = 7;
    std::vector<std::string> seen;
    events()->addEventListenerWithFixedPriority(
        EventListenerCustom::create("eventmovecard",
                                    [&](EventCustom* e) {
                                        // The user data is an untyped pointer, so sender and
                                        // listener must agree on the type by event name. The
                                        // payload can be a local because the callback runs before
                                        // dispatchCustomEvent returns.
                                        seen.push_back(
                                            e->getEventName() + ":" +
                                            std::to_string(*static_cast<int*>(e->getUserData())));
                                    }),
        1);
    // Returns a plain pointer, used here only to remove this one listener later.
    EventListenerCustom* other = events()->addCustomEventListener(
        "eventundocard", [&](EventCustom*) { seen.push_back("undo"); });
    events()->dispatchCustomEvent("eventmovecard", &payload);
    events()->dispatchCustomEvent("eventundocard");
    // An event without listeners passes without effect.
    events()->dispatchCustomEvent("nobody");
    events()->removeEventListener(other);
    events()->dispatchCustomEvent("eventundocard");
    EXPECT_EQ(seen, (std::vector<std::string>{"eventmovecard:7", "undo"}));
    events()->removeCustomEventListeners("eventmovecard");
    // Zero confirms both ways of removal: one listener went by pointer, the other by event name.
    EXPECT_EQ(events()->getListenerCount(), 0u);
}

TEST_F(EventTest, TouchKnowsWhereItStartedAndWhereItWas) {
    RefPtr<EventListenerTouchOneByOne> l = EventListenerTouchOneByOne::create();
    std::vector<Vec2> seen;
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        // Replaced on each move, so only the second move is compared: the start stays at (1, 2),
        // while the previous location has advanced to (3, 4).
        seen = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation()};
    };
    events()->addEventListenerWithFixedPriority(l, 1);
    events()->dispatchTouchBegan(5, {1, 2});
    events()->dispatchTouchMoved(5, {3, 4});
    events()->dispatchTouchMoved(5, {6, 8});
    EXPECT_EQ(seen, (std::vector<Vec2>{{1, 2}, {3, 4}, {6, 8}}));
}

}  // namespace
