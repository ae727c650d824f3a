/*
 * Checks when nodes enter, leave, pause and die, and what becomes of the actions, schedules and
 * listeners tied to them. The tests hang nodes under the fixture's scene, step the director's
 * clock and compare logs, counters or positions. Several keep only a raw pointer to a node on
 * purpose, so that the tree, the action manager or the current frame is its owner. A removed node
 * is kept until its frame ends, so the order of removal, step and check matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/Actions.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Node.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Writes its life to a shared log.
class Probe : public Node {
  public:
    // The log is borrowed, not owned: it must outlive the probe's time on stage, because onExit
    // still writes to it.
    static RefPtr<Probe> make(std::string name, std::vector<std::string>* log) {
        RefPtr<Probe> p(new Probe());
        p->setName(std::move(name));
        p->log_ = log;
        return p;
    }
    void onEnter() override {
        // Writing before the call to the base class puts a parent's entry ahead of its children's,
        // as Node::onEnter is what passes the event down.
        log_->push_back(getName() + ".enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back(getName() + ".ready");
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        log_->push_back(getName() + ".exit");
        Node::onExit();
    }

  private:
    std::vector<std::string>* log_ = nullptr;
};

using Lifecycle = EngineTest;

TEST_F(Lifecycle, EnterAndExitReachTheWholeSubtree) {
    std::vector<std::string> log;
    RefPtr<Probe> parent = Probe::make("p", &log);
    parent->addChild(Probe::make("c", &log));
    EXPECT_TRUE(log.empty());
    scene->addChild(parent);
    // Entering goes through the whole subtree before the first "ready" is sent, so a node that
    // hears it can count on its children having entered.
    EXPECT_EQ(log, (std::vector<std::string>{"p.enter", "c.enter", "p.ready", "c.ready"}));
    EXPECT_TRUE(parent->getChildByName("c")->isRunning());
    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"p.exit", "c.exit"}));
    EXPECT_FALSE(parent->isRunning());
}

// Everything that could call back into a node is gone once it is removed with clean-up;
// the node itself is deleted, so the sanitizer reports any late call.
TEST_F(Lifecycle, RemovedNodeNeverHearsAgain) {
    int calls = 0;
    RefPtr<Node> holder = Node::create();
    // A raw pointer, so the test itself does not keep the child alive. Once the block below ends,
    // holder is its only owner.
    Node* child;
    {
        RefPtr<Node> made = Node::create();
        child = made;
        holder->addChild(made);
    }
    scene->addChild(holder);
    // The pointer is captured by value and the callback writes to the node, so a call after
    // deletion touches freed memory instead of merely raising the counter.
    auto touchChild = [&calls, child] {
        child->setPositionX(child->getPositionX() + 1);
        ++calls;
    };
    child->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create(touchChild)}));
    child->schedule([touchChild](float) { touchChild(); }, 0.25f, "tick");
    child->scheduleOnce([touchChild](float) { touchChild(); }, 0.5f, "once");
    EventDispatcher* events = director()->getEventDispatcher();
    RefPtr<EventListenerCustom> custom =
        EventListenerCustom::create("ping", [touchChild](EventCustom*) { touchChild(); });
    events->addEventListenerWithSceneGraphPriority(custom, child);
    RefPtr<EventListenerTouchOneByOne> touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [touchChild](Touch*, Event*) {
        touchChild();
        return true;
    };
    events->addEventListenerWithSceneGraphPriority(touch, child);

    // Proves that the custom listener works before the removal; otherwise the zero at the end
    // could come from a listener that was never connected.
    events->dispatchCustomEvent("ping");
    EXPECT_EQ(calls, 1);
    calls = 0;
    holder->removeFromParent();  // the subtree goes, the child with it
    holder = nullptr;            // ... and is deleted now
    EXPECT_FALSE(custom->isRegistered());
    // Twenty steps of 0.1 s make 2 s, well past the 0.25 s interval and both 0.5 s delays, so work
    // left behind would have come due.
    step(0.1f, 20);
    events->dispatchCustomEvent("ping");
    events->dispatchTouchBegan(0, {0, 0});
    EXPECT_EQ(calls, 0);
}

TEST_F(Lifecycle, RemovingWithoutCleanupKeepsWorkForLater) {
    RefPtr<Node> node = Node::create();
    scene->addChild(node);
    int calls = 0;
    // With no interval given, the callback runs once a frame, so calls counts the steps in which
    // the node was active.
    node->schedule([&](float) { ++calls; }, "k");
    node->runAction(MoveBy::create(1, {10, 0}));
    step(0.5f);
    // Without clean-up, the schedule and the half-finished move stay with the node but stand still
    // while it is off stage.
    node->removeFromParentAndCleanup(false);
    // Five seconds would be ample to finish the move, yet x stays at 5 and the callback is not
    // called.
    step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-4);
    scene->addChild(node);
    // Back on stage, the move goes on from its half-way point: the remaining 0.5 s takes x from 5
    // to 10.
    step(0.5f);
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
}

// Work given to a node before it is on stage waits for onEnter.
TEST_F(Lifecycle, NodeOffStageWaitsAndPausesWithItsScene) {
    RefPtr<Node> node = Node::create();
    int calls = 0, keys = 0;
    node->runAction(MoveBy::create(1, {10, 0}));
    node->schedule([&](float) { ++calls; }, "k");
    RefPtr<EventListenerKeyboard> listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](int, Event*) { ++keys; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    // One second is the move's full length, so x would be 10 by now if time counted off stage.
    step(1);
    director()->getEventDispatcher()->dispatchKeyReleased(kKeyBack);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(keys, 0);

    scene->addChild(node);
    step(0.5f);
    director()->getEventDispatcher()->dispatchKeyReleased(kKeyBack);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(keys, 1);

    // Pausing a node silences its listener as well as its action and schedule, so the key sent
    // below is not counted.
    node->pause();
    step(1);
    director()->getEventDispatcher()->dispatchKeyReleased(kKeyBack);
    EXPECT_NEAR(node->getPositionX(), 5, 1e-4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(keys, 1);
    node->resume();
    step(0.5f);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
}

TEST_F(Lifecycle, RefCountsFollowOwnership) {
    struct Counted : Node {
        static RefPtr<Counted> make(int* deaths) {
            RefPtr<Counted> c(new Counted());
            c->deaths = deaths;
            return c;
        }
        ~Counted() override { ++*deaths; }
        int* deaths = nullptr;
    };
    int deaths = 0;
    Node* raw;
    {
        RefPtr<Counted> c = Counted::make(&deaths);
        // Does not add to the count; it only allows looking at the node after c has gone out of
        // scope.
        raw = c;
        EXPECT_EQ(c->getReferenceCount(), 1);
        RefPtr<Node> copy = c;
        EXPECT_EQ(c->getReferenceCount(), 2);
        scene->addChild(c);
        EXPECT_EQ(c->getReferenceCount(), 3);
        c->runAction(DelayTime::create(1));
        EXPECT_EQ(c->getReferenceCount(), 4);  // the action manager holds it while it acts
    }
    // The two smart pointers are gone; the scene and the action manager remain as owners.
    EXPECT_EQ(raw->getReferenceCount(), 2);
    raw->removeFromParent();  // clean-up stops the action; the frame keeps the last reference
    EXPECT_EQ(deaths, 0);
    // A step of no length passes no time but still ends the frame, which gives up the last
    // reference. After this, raw must not be used.
    step(0);
    EXPECT_EQ(deaths, 1);
}

// "Close the dialog, then tell the screen": a callback that takes its own node out of the
// tree may go on using it until it returns.
TEST_F(Lifecycle, ANodeRemovingItselfOutlivesItsCallback) {
    struct Dialog : Node {
        static RefPtr<Dialog> make() { return RefPtr<Dialog>(new Dialog()); }
        void close() {
            removeFromParent();
            // Writing a member after the removal works only because the frame still holds the
            // node, whose sole owner was the scene.
            closedName = getName() + " closed";  // still a live object here
        }
        std::string closedName;
    };
    std::string seen;
    Dialog* dialog;
    {
        RefPtr<Dialog> made = Dialog::make();
        made->setName("winlayer");
        dialog = made;
        scene->addChild(made, 9999);
    }
    RefPtr<EventListenerTouchOneByOne> l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        dialog->close();
        seen = dialog->closedName;
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, dialog);
    dialog->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                            dialog->close();
                                            seen += " by action";
                                        })}));
    // The touch is sent between steps, so no frame ends while the callback runs, and the dialog
    // stays readable until the next step.
    director()->getEventDispatcher()->dispatchTouchBegan(0, {0, 0});
    EXPECT_EQ(seen, "winlayer closed");
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // 0.2 s is longer than the action's 0.1 s delay, so an action that survived the removal would
    // add " by action" to the text.
    step(0.2f);  // the node is gone now: its action must not run (the sanitizer watches)
    EXPECT_EQ(seen, "winlayer closed");
    // The finished frame has let go of what it held for release, so nothing piles up from one
    // frame to the next.
    EXPECT_EQ(director()->getObjectsAwaitingRelease(), 0u);
}

}  // namespace
