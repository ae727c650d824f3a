/*
 * Drives the engine's actions with chosen frame lengths and checks the state they leave a node in.
 * The fixture puts one node in the scene; tests hand it actions with runAction, move time on with
 * step, and read its position, scale, opacity or count of running actions. Much of this rests on
 * leftover time: a frame longer than the current step must pass the rest on, so that results do
 * not depend on the frame rate. Other tests cover finishing and stopping early, ease and spline
 * curves, reversing, and the members that composites refuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/Node.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class ActionTest : public EngineTest {
  protected:
    // The base class goes first, because the node is added to the scene it provides.
    void SetUp() override {
        EngineTest::SetUp();
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override {
        // Lets go of the node before the base class takes the engine down, the reverse of SetUp.
        node = nullptr;
        EngineTest::TearDown();
    }
    // Keeps the node alive even when it leaves the scene; the RemoveSelf test clears this on
    // purpose.
    RefPtr<Node> node;
};

// One way of cutting the same stretch of time into frames.
struct Split {
    const char* name;
    std::vector<float> frames;
};

// One long frame and many short ones (of any size) must end in the same state, and the
// call in the middle must run exactly once.
TEST_F(ActionTest, SequenceEndsInTheSameStateHoweverTheTimeIsCut) {
    // Each list adds up to 0.5 s, while the sequence needs 0.1 + 0.2 = 0.3 s. The spare time keeps
    // rounding in fifty steps of 0.01 from leaving it unfinished.
    const Split splits[] = {
        {"one long frame", {0.5f}},
        {"fifty short frames", std::vector<float>(50, 0.01f)},
        {"frames of 1/60", std::vector<float>(30, 1.0f / 60)},
        {"uneven frames", {0.05f, 0.07f, 0.0f, 0.2f, 0.01f, 0.17f}},
        {"frame ending on the call", {0.1f, 0.4f}},
    };
    for (const Split& split : splits) {
        SCOPED_TRACE(split.name);
        node->setPosition(0, 0);
        int calls = 0;
        Vec2 seenAtCall;
        node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                              ++calls;
                                              seenAtCall = node->getPosition();
                                          }),
                                          MoveBy::create(0.2f, {100, 40})}));
        for (float dt : split.frames) step(dt);
        EXPECT_EQ(calls, 1);
        // The call stands before the move, so even when one frame covers both, it must see the
        // node where it started.
        EXPECT_EQ(seenAtCall, Vec2(0, 0));
        EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
        EXPECT_NEAR(node->getPositionY(), 40, 1e-3);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, LeftoverTimeOfAFinishedStepMovesTheNextOneOn) {
    node->runAction(
        Sequence::create({MoveTo::create(0.1f, {10, 0}), MoveTo::create(0.4f, {50, 0})}));
    step(0.2f);  // 0.1 s into the second move: a quarter of the way from 10 to 50
    EXPECT_NEAR(node->getPositionX(), 20, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, InstantStepsRunInOrderWhenReached) {
    std::vector<std::string> log;
    auto record = [&](const char* what) {
        return CallFunc::create([&log, what, this] {
            log.push_back(std::string(what) + (node->isVisible() ? " visible" : " hidden"));
        });
    };
    // Instant steps take no time: a, Hide and b all run in the first frame, and Place, Show and c
    // wait for the 0.2 s delay, which the second frame of 0.1 s completes.
    node->runAction(
        Sequence::create({record("a"), Hide::create(), record("b"), DelayTime::create(0.2f),
                          Place::create({7, 8}), Show::create(), record("c")}));
    step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a visible", "b hidden"}));
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a visible", "b hidden", "c visible"}));
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
}

TEST_F(ActionTest, RunningActionsCountOnlyUnfinishedOnes) {
    Action* move = node->runAction(MoveBy::create(0.5f, {1, 0}));
    node->runAction(DelayTime::create(0.2f))->setTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(7)->getDuration(), 0.2f);
    // 0.3 s is past the end of the 0.2 s delay but not of the 0.5 s move, so one action is left
    // and tag 7 finds nothing.
    step(0.3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    node->stopAction(move);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->runAction(DelayTime::create(1))->setTag(3);
    node->stopActionByTag(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Finishing now is a frame as long as what is left: wherever the action stands, the end
// state and the calls are those of waiting it out, and what the calls start is finished too.
TEST_F(ActionTest, FinishingNowEndsAsWaitingWould) {
    // The three starting points are before any time has passed, within the delay, and within the
    // move, which runs from 0.1 to 0.3 s.
    for (float before : {0.0f, 0.05f, 0.25f}) {
        SCOPED_TRACE(before);
        node->setPosition(0, 0);
        node->setScale(1);
        std::vector<std::string> log;
        node->runAction(Sequence::create(
            {DelayTime::create(0.1f), CallFunc::create([&] { log.push_back("landed"); }),
             MoveBy::create(0.2f, {30, 10}), CallFunc::create([&] {
                 log.push_back("chained");
                 // Starts a new action while finishActions is at work, which must finish this one
                 // as well.
                 node->runAction(Sequence::create(
                     {ScaleTo::create(0.3f, 2), CallFunc::create([&] { log.push_back("end"); })}));
             })}));
        // Has no end to be brought to, so finishing must pass it by. It moves by nothing, so the
        // position checks below hold however long it runs.
        Action* spin = node->runAction(RepeatForever::create(MoveBy::create(1, {0, 0})));
        if (before > 0) step(before);
        // Two: the sequence and the one its last callback started. The endless action is not
        // counted.
        EXPECT_EQ(node->finishActions(), 2u);
        EXPECT_EQ(log, (std::vector<std::string>{"landed", "chained", "end"}));
        EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
        EXPECT_NEAR(node->getPositionY(), 10, 1e-3);
        EXPECT_EQ(node->getScale(), 2);
        // Only the endless one is left, and a second finish has nothing to do.
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        EXPECT_EQ(node->finishActions(), 0u);
        step(0.5f);
        // Another half second adds nothing, so no callback of a finished action runs twice.
        EXPECT_EQ(log.size(), 3u);
        node->stopAction(spin);
    }
}

TEST_F(ActionTest, FinishingOneActionLeavesTheOthersRunning) {
    int calls = 0;
    // The reference keeps the action alive after it has finished, so the second finishAction below
    // is given a valid pointer.
    RefPtr<Action> wait = node->runAction(
        Sequence::create({DelayTime::create(10), CallFunc::create([&] { ++calls; })}));
    node->runAction(MoveBy::create(1, {10, 0}));
    auto* actions = director()->getActionManager();
    EXPECT_TRUE(actions->finishAction(wait));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(actions->finishAction(wait));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Finishing one action passes no time for the others: the move is still at its start.
    EXPECT_EQ(node->getPositionX(), 0);
    // Goes well past the 10 s the wait would have taken, to show that its call does not come a
    // second time.
    step(20);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, StoppingFromInsideACallbackEndsTheSequenceThere) {
    int later = 0;
    // The stop comes from the sequence's own first step. The frame of 0.5 s is long enough for all
    // the rest, so a sequence that did not look again after its callback would run on and move the
    // node.
    node->runAction(
        Sequence::create({CallFunc::create([&] { node->stopAllActions(); }),
                          CallFunc::create([&] { ++later; }), MoveBy::create(0.1f, {5, 0})}));
    step(0.5f);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
}

TEST_F(ActionTest, RemoveSelfTakesTheNodeOutAndStopsItsActions) {
    int after = 0;
    // Kept for the two runAction calls only. Once RemoveSelf has run the node is gone, so the
    // checks look at the scene and the counter, not at this pointer.
    Node* raw = node;
    node = nullptr;  // the scene holds the only reference now
    raw->runAction(Sequence::create(
        {DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ++after; })}));
    // A second action on the same node, still running when it is removed, must go with it.
    raw->runAction(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
    step(0.2f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(after, 0);
    step(1);  // nothing may touch the deleted node (the sanitizer watches)
}

TEST_F(ActionTest, TimedActionsReachTheirEnds) {
    node->setScale(2);
    node->setOpacity(100);
    // The members run side by side, each at its own pace, and the whole lasts as long as the
    // longest, 0.4 s. After 0.1 s the scale is half way (2 to 3 gives 2.5, 2 to 4 gives 3), the
    // fade a quarter of the way, and the move done.
    node->runAction(Spawn::create(
        {ScaleTo::create(0.2f, 3, 4), FadeIn::create(0.4f), MoveTo::create(0.1f, {9, 9})}));
    step(0.1f);
    EXPECT_NEAR(node->getScaleX(), 2.5f, 1e-4);
    EXPECT_NEAR(node->getScaleY(), 3.0f, 1e-4);
    EXPECT_EQ(node->getOpacity(), 139);  // 100 + 155 / 4, rounded
    EXPECT_EQ(node->getPosition(), Vec2(9, 9));
    step(0.3f);
    EXPECT_EQ(node->getScaleX(), 3);
    EXPECT_EQ(node->getScaleY(), 4);
    EXPECT_EQ(node->getOpacity(), 255);
    // Each fade starts from the opacity it finds when its turn comes: down to 0, then up from
    // there to 50.
    node->runAction(Sequence::create({FadeOut::create(0.1f), FadeTo::create(0.1f, 50)}));
    step(0.1f);
    EXPECT_EQ(node->getOpacity(), 0);
    step(0.1f);
    EXPECT_EQ(node->getOpacity(), 50);
}

TEST_F(ActionTest, RepeatRunsWholeRoundsInALongFrame) {
    int calls = 0;
    node->runAction(Repeat::create(
        Sequence::create({MoveBy::create(0.1f, {1, 0}), CallFunc::create([&] { ++calls; })}), 3));
    // A round takes 0.1 s, so 0.25 s is two whole rounds with their calls and half of a third: x
    // is 1 + 1 + 0.5 = 2.5.
    step(0.25f);
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(node->getPositionX(), 2.5f, 1e-4);
    step(1);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(node->getPositionX(), 3, 1e-4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The win orbit: a spline there and back, forever.
TEST_F(ActionTest, RepeatForeverOfASplineAndItsReverse) {
    std::vector<Vec2> loop = {{480, 770}, {180, 844}, {480, 338}, {780, 844}, {480, 770}};
    std::vector<Vec2> open = {{0, 0}, {100, 0}, {100, 100}};
    RefPtr<CatmullRomTo> there = CatmullRomTo::create(3, open);
    // Three seconds out and three back, so a full round takes 6 s.
    node->runAction(RepeatForever::create(Sequence::create({there, there->reverse()})));
    struct Mark {
        int frames;
        Vec2 expected;
    };
    // Control points are passed at each whole segment time (1.5 s per segment here).
    const Mark marks[] = {{90, {100, 0}}, {90, {100, 100}}, {90, {100, 0}},
                          {90, {0, 0}},   {90, {100, 0}},   {540, {100, 0}}};
    // 90 frames are 1.5 s, one segment. The last mark's 540 frames are 9 s, a round and a half:
    // from 7.5 s, on the way out, to 16.5 s, which is 4.5 s into a round and at the same middle
    // point on the way back.
    for (const Mark& m : marks) {
        step(1.0f / 60, m.frames);
        EXPECT_NEAR(node->getPositionX(), m.expected.x, 0.05);
        EXPECT_NEAR(node->getPositionY(), m.expected.y, 0.05);
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    RefPtr<CatmullRomTo> closed = CatmullRomTo::create(3, loop);
    for (std::size_t i = 0; i < loop.size(); ++i) {
        // pointAt takes progress from 0 to 1 over the whole curve. Five points make four segments,
        // so i / 4 falls on each point in turn.
        Vec2 p = closed->pointAt(static_cast<float>(i) / 4);
        EXPECT_NEAR(p.x, loop[i].x, 1e-3);
        EXPECT_NEAR(p.y, loop[i].y, 1e-3);
    }
    // Between points it follows the Catmull-Rom curve: the middle of the first segment
    // of (0,0) (100,0) (100,100), first point doubled: tangents (50, 0) and (50, 50).
    Vec2 mid = there->pointAt(0.25f);
    EXPECT_NEAR(mid.x, 50, 1e-3);
    // Half way along a segment the curve leaves the midpoint by an eighth of the difference
    // between its tangents: for y that is (0 - 50) / 8 = -6.25, and for x (50 - 50) / 8 = 0.
    EXPECT_NEAR(mid.y, -6.25, 1e-3);
}

// The card flip: edge-on half way, flat again at the end, picture changed while edge-on.
TEST_F(ActionTest, OrbitCameraTurnsEdgeOnAtHalfTimeAndFlatAtTheEnd) {
    // Gives the bounding box a width to lose when the node turns.
    node->setContentSize({99, 140});
    // Not an angle the test expects, so a callback that did not run shows up in the check.
    float turnAtSwap = -1;
    node->runAction(
        Sequence::create({OrbitCamera::create(0.15f, 1, 0, 0, 90, 0, 0), Hide::create(),
                          CallFunc::create([&] { turnAtSwap = node->getCameraTurn(); }),
                          Show::create(), OrbitCamera::create(0.15f, 1, 0, 270, 90, 0, 0)}));
    step(0.075f);
    EXPECT_NEAR(node->getCameraTurn(), 45, 1e-3);
    // This frame ends the first turn, so the instant steps run within it while the node stands at
    // 90 degrees.
    step(0.075f);
    EXPECT_NEAR(turnAtSwap, 90, 1e-3);
    EXPECT_NEAR(node->getBoundingBox().size.width, 0, 1e-3);
    EXPECT_NEAR(node->getBoundingBox().size.height, 140, 1e-3);
    step(0.15f);
    // The second turn starts at 270 and adds 90. It ends on a full circle, which has to read as 0,
    // not 360.
    EXPECT_NEAR(node->getCameraTurn(), 0, 1e-3);
    EXPECT_NEAR(node->getBoundingBox().size.width, 99, 1e-3);
    EXPECT_TRUE(node->isVisible());
}

TEST(EaseCurves, KeyPoints) {
    constexpr float pi = std::numbers::pi_v<float>;
    struct Case {
        const char* name;
        // A plain function pointer. The elastic curve takes a period too, so the table wraps it in
        // lambdas without captures, which convert to this type.
        float (*curve)(float);
        float t;
        float expected;
    };
    const Case cases[] = {
        {"sine out 0", EaseSineOut::curve, 0, 0},
        {"sine out 1/2", EaseSineOut::curve, 0.5f, std::sin(pi / 4)},
        {"sine out 1", EaseSineOut::curve, 1, 1},
        {"sine in 1/2", EaseSineIn::curve, 0.5f, 1 - std::cos(pi / 4)},
        {"bounce out 0", EaseBounceOut::curve, 0, 0},
        {"bounce out lands first", EaseBounceOut::curve, 1 / 2.75f, 1},
        {"bounce out top of first bounce", EaseBounceOut::curve, 1.5f / 2.75f, 0.75f},
        {"bounce out lands again", EaseBounceOut::curve, 2 / 2.75f, 1},
        {"bounce out 1", EaseBounceOut::curve, 1, 1},
        {"bounce in 1/2", EaseBounceIn::curve, 0.5f, 1 - EaseBounceOut::curve(0.5f)},
        {"elastic out 0", [](float t) { return EaseElasticOut::curve(t, 0.3f); }, 0, 0},
        {"elastic out 1", [](float t) { return EaseElasticOut::curve(t, 0.3f); }, 1, 1},
        // (t - p/4) * 2 pi / p = pi / 2 at t = p / 2: the first overshoot, 1 + 2^-1.5
        {"elastic out overshoot", [](float t) { return EaseElasticOut::curve(t, 0.3f); }, 0.15f,
         1 + std::pow(2.0f, -1.5f)},
    };
    // Bounce in is bounce out mirrored, 1 - out(1 - t); at t = 1/2 both halves meet, which is why
    // the table can expect 1 - out(1/2).
    for (const Case& c : cases) EXPECT_NEAR(c.curve(c.t), c.expected, 1e-4) << c.name;
}

TEST_F(ActionTest, EaseBendsTheProgressOfItsAction) {
    node->runAction(EaseSineOut::create(MoveTo::create(1, {100, 0})));
    step(0.5f);
    EXPECT_NEAR(node->getPositionX(), 100 * std::sin(std::numbers::pi_v<float> / 4), 1e-3);
    step(0.5f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-4);
    // Starts from x = 100, where the first move ended, so its own end is 200. At 0.15 s, half the
    // period of 0.3, the curve is at about 1.354, which puts the node near 235.
    node->runAction(EaseElasticOut::create(MoveBy::create(1, {100, 0}), 0.3f));
    step(0.15f);
    EXPECT_GT(node->getPositionX(), 200);  // overshoots
    step(1);
    EXPECT_NEAR(node->getPositionX(), 200, 1e-3);
}

TEST_F(ActionTest, ReverseAndClone) {
    // The positions are absolute: where the node is put, where the action must bring it, and where
    // the reverse must bring it back to.
    struct Case {
        const char* name;
        RefPtr<Action> action;
        Vec2 start;
        Vec2 afterForward;
        Vec2 afterReverse;
    };
    const Case cases[] = {
        {"move by", MoveBy::create(0.2f, {10, 5}), {0, 0}, {10, 5}, {0, 0}},
        {"sequence",
         Sequence::create({MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.1f, {0, 5})}),
         {1, 1},
         {11, 6},
         {1, 1}},
        {"eased", EaseSineOut::create(MoveBy::create(0.2f, {-4, 0})), {0, 0}, {-4, 0}, {0, 0}},
        {"spline", CatmullRomTo::create(0.3f, {{0, 0}, {5, 5}, {9, 0}}), {0, 0}, {9, 0}, {0, 0}},
        {"delay", DelayTime::create(0.2f), {3, 3}, {3, 3}, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A composite's create can give back null, and the next lines would call through it.
        ASSERT_TRUE(c.action);
        node->setPosition(c.start);
        RefPtr<Action> copy = c.action->clone();
        // Made before anything has run, so the reverse has to come from the action's own data and
        // not from a start recorded during a run.
        RefPtr<Action> back = c.action->reverse();
        EXPECT_FLOAT_EQ(back->getDuration(), c.action->getDuration());
        node->runAction(copy);
        // Longer than any action in the table, so each one is finished; the reverse then sets out
        // from where the copy stopped.
        step(1);
        EXPECT_NEAR(node->getPositionX(), c.afterForward.x, 1e-4);
        EXPECT_NEAR(node->getPositionY(), c.afterForward.y, 1e-4);
        node->runAction(back);
        step(1);
        EXPECT_NEAR(node->getPositionX(), c.afterReverse.x, 1e-4);
        EXPECT_NEAR(node->getPositionY(), c.afterReverse.y, 1e-4);
    }
    // The original was never run: cloning and reversing leave it untouched.
    node->setPosition(0, 0);
    node->runAction(cases[0].action);
    step(1);
    EXPECT_EQ(node->getPosition(), Vec2(10, 5));
}

TEST_F(ActionTest, CompositesRefuseEndlessOrMissingMembers) {
    // An endless action has no length to add up, repeat or ease, and steps after it would not be
    // reached. Each create below answers with null instead of an action that cannot end.
    RefPtr<Action> forever = RepeatForever::create(DelayTime::create(1));
    EXPECT_FALSE(Sequence::create({DelayTime::create(1), forever}));
    EXPECT_FALSE(Sequence::create({DelayTime::create(1), nullptr}));
    EXPECT_FALSE(Spawn::create({forever}));
    EXPECT_FALSE(Repeat::create(forever, 2));
    EXPECT_FALSE(RepeatForever::create(forever));
    EXPECT_FALSE(EaseSineOut::create(forever));
    EXPECT_FALSE(CatmullRomTo::create(1, {}));
    // An empty sequence is allowed, unlike a spline without points.
    EXPECT_TRUE(Sequence::create({}));
}

}  // namespace
