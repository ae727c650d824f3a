#include <gtest/gtest.h>

#include <random>

#include "EngineFixture.h"
#include "engine/actions/Actions.h"
#include "engine/core/Node.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class MoveToTest : public EngineTest {};

// From places that are no round numbers (where a finger let a card go) the last step of an
// eased move can land a rounding step off its target; the move must end on it all the same.
TEST_F(MoveToTest, EndsExactlyOnItsTargetFromAnyStart) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> anywhere(-300, 1300);
    std::uniform_int_distribution<int> small(0, 3);
    int off = 0;
    for (int i = 0; i < 2000; ++i) {
        RefPtr<Node> node = Node::create();
        scene->addChild(node);
        node->setPosition({anywhere(rng), anywhere(rng)});
        Vec2 target(180.0f + 100 * small(rng), 850.0f - 20 * small(rng) - 50 * small(rng));
        step(1.0f / 60, small(rng));  // any phase of the frame clock
        node->runAction(Sequence::create({DelayTime::create(0.05f * static_cast<float>(small(rng))),
                                          EaseSineOut::create(MoveTo::create(0.3f, target)),
                                          CallFunc::create([] {})}));
        step(1.0f / 60, 30);
        off += node->getPosition() == target ? 0 : 1;
        node->removeFromParent();
    }
    EXPECT_EQ(off, 0);
}

// A card flying to a column that closes up while it flies must land on its new place, and a
// place that stays put must give the very path of MoveTo.
TEST_F(MoveToTest, MoveTowardLandsWhereItsPlaceIsByThen) {
    RefPtr<Node> plain = Node::create();
    RefPtr<Node> toward = Node::create();
    RefPtr<Node> chasing = Node::create();
    for (Node* node : {plain.get(), toward.get(), chasing.get()}) {
        scene->addChild(node);
        node->setPosition({760.3f, 1040.7f});
    }
    const Vec2 fixed(165, 550.5f);
    Vec2 moving(165, 600);
    plain->runAction(EaseSineOut::create(MoveTo::create(0.3f, fixed)));
    toward->runAction(EaseSineOut::create(MoveToward::create(0.3f, [fixed] { return fixed; })));
    chasing->runAction(MoveToward::create(0.3f, [&moving] { return moving; }));
    for (int frame = 0; frame < 20; ++frame) {
        step(1.0f / 60, 1);
        EXPECT_EQ(toward->getPosition(), plain->getPosition()) << "frame " << frame;
        if (frame == 8) moving = Vec2(165, 480.25f);
    }
    EXPECT_EQ(toward->getPosition(), fixed);
    EXPECT_EQ(chasing->getPosition(), moving);
    EXPECT_EQ(chasing->getNumberOfRunningActions(), 0u);
}

}  // namespace
