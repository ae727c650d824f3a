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

}  // namespace
