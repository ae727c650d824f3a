/*
 * Runs particle effects as nodes in a live scene and checks when they start, when they leave and
 * what they draw. A test makes an effect from a file or from settings, hands it to the scene and
 * advances the runner, which drives the emitter inside it. The scene's child count shows whether a
 * finished effect has removed itself. Once that can have happened, a raw pointer to the effect
 * must not be used any more, so the tests then look at the scene alone.
 */
#include "engine/ui/ParticleSystem.h"

#include <gtest/gtest.h>

#include "UiTest.h"
#include "support/LogCapture.h"

using engine::RefPtr;
using engine::ui::ParticleConfig;
using engine::ui::ParticleSystem;

namespace {

// The pointer start returns does not own the effect. It stays valid as long as the scene, or a
// reference the test keeps, holds the effect.
class ParticleSystemTest : public uitest::UiTest {
  protected:
    // Adds the effect with the scene as its only owner, as the play screen does.
    ParticleSystem* start(RefPtr<ParticleSystem> effect) {
        effect->setPosition(180, 1010);
        scene->addChild(effect);
        return effect;
    }
};

// Never ends by itself, and its particles live half a second, so everything in flight is gone soon
// after a stop.
ParticleConfig endless() {
    ParticleConfig c;
    c.maxParticles = 20;
    c.duration = -1;
    c.life = 0.5f;
    c.speed = 100;
    c.startSize = 10;
    return c;
}

}  // namespace

TEST_F(ParticleSystemTest, AFoundationEffectPlaysOutAndRemovesItself) {
    for (int suit = 0; suit < 4; ++suit) {
        SCOPED_TRACE(suit);
        // Set up before the effect is created so that warnings from loading the description or its
        // image are caught.
        testing_support::LogCapture log;
        RefPtr<ParticleSystem> effect =
            ParticleSystem::create("particle/" + std::to_string(suit) + "_effect.plist");
        ASSERT_TRUE(effect);
        EXPECT_EQ(log.countAtLeast(engine::Log::Level::Warning), 0u) << log.text();
        ASSERT_TRUE(effect->getTexture());
        const ParticleConfig& c = effect->getEmitter().config();
        // The waiting times below are worked out from the duration, and a negative one means
        // endless, so the test stops here if the file has none.
        ASSERT_GT(c.duration, 0);
        float lastDeath = c.duration + c.life + c.lifeVariance;

        ParticleSystem* running = start(effect);
        // Drops the test's own reference. From here the effect lives only through the scene, and
        // its self-removal happens with no other owner to keep it alive.
        effect = nullptr;
        runner.advance(c.duration / 2);
        EXPECT_GT(running->getParticleCount(), 0u);
        EXPECT_TRUE(running->isActive());
        runner.advance(c.duration / 2 + 2.0 / 60);
        EXPECT_FALSE(running->isActive());
        EXPECT_EQ(scene->getChildrenCount(), 1u);  // the last sparks still fly
        // With the two extra frames above, the total comes to the latest possible death plus 2/60
        // s, a small margin for frame rounding. After this, running must not be touched.
        runner.advance(lastDeath - c.duration);
        EXPECT_EQ(scene->getChildrenCount(), 0u);
    }
}

TEST_F(ParticleSystemTest, AnEndlessEffectStaysUntilStopped) {
    ParticleSystem* effect = start(ParticleSystem::createWithConfig(endless()));
    runner.advance(5);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // Full, give or take the one that just died and waits for the next to be born.
    EXPECT_GE(effect->getParticleCount(), 19u);
    EXPECT_LE(effect->getParticleCount(), 20u);
    effect->stopSystem();
    // Longer than the 0.5 s life: the particles die out first, and then the effect removes itself.
    runner.advance(0.6);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, WithoutAutoRemoveAFinishedEffectStays) {
    ParticleConfig c = endless();
    c.duration = 0.2f;
    ParticleSystem* effect = start(ParticleSystem::createWithConfig(c));
    effect->setAutoRemoveOnFinish(false);
    // The effect is over after about 0.2 + 0.5 = 0.7 s. Two seconds leave ample time for a removal
    // that should not happen, and the pointer is still good for the next check.
    runner.advance(2);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_TRUE(effect->getEmitter().isFinished());
}

TEST_F(ParticleSystemTest, TheEffectWaitsWhileItIsNotInTheRunningScene) {
    RefPtr<ParticleSystem> effect = ParticleSystem::createWithConfig(endless());
    // A second passes while the effect has no parent. It must not age or emit in that time.
    runner.advance(1);
    EXPECT_EQ(effect->getParticleCount(), 0u);
    start(effect);
    runner.advance(0.1);
    EXPECT_GT(effect->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, AMissingDescriptionLogsAndGivesAnEffectThatGoesAway) {
    testing_support::LogCapture log;
    RefPtr<ParticleSystem> effect = ParticleSystem::create("particle/9_effect.plist");
    // A missing file still gives a usable object, so a caller can add it without a null check; it
    // is gone after one frame.
    ASSERT_TRUE(effect);
    EXPECT_TRUE(log.contains("particle/9_effect.plist")) << log.text();
    start(effect);
    effect = nullptr;
    runner.frames(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, DrawsEachParticleAsItsImageAroundTheNode) {
    ParticleConfig c = endless();
    c.maxParticles = 3;
    // At 100 a second the three particles exist after a few frames, and with a life of 10 s none
    // dies before the drawing at 0.5 s.
    c.emissionRate = 100;
    c.life = 10;
    c.speed = 0;
    c.startColor = {1, 0.5f, 0, 0.5f};
    c.finishColor = c.startColor;
    c.textureFileName = "particle/spark.png";
    ParticleSystem* effect = start(ParticleSystem::createWithConfig(c));
    runner.advance(0.5);
    ASSERT_EQ(effect->getParticleCount(), 3u);
    uitest::RecordingCanvas canvas;
    uitest::drawScene(canvas);
    ASSERT_EQ(canvas.ops.size(), 3u);
    for (const auto& op : canvas.ops) {
        EXPECT_EQ(op.what, "texture");
        EXPECT_EQ(op.size, engine::Size(10, 10));
        // Centred on the node: no speed and no spread.
        EXPECT_NEAR(op.toWorld.apply({5, 5}).x, 180, 1e-3);
        EXPECT_NEAR(op.toWorld.apply({5, 5}).y, 1010, 1e-3);
        // 0.5 of 255 is 127.5, which rounds to 128. The alpha of the particle arrives as opacity
        // and does not darken the colour.
        EXPECT_EQ(op.color, (engine::Color3B{255, 128, 0}));
        EXPECT_NEAR(op.opacity, 0.5f, 1e-3);
    }
}

TEST_F(ParticleSystemTest, TheSameSeedPlaysTheSameEffect) {
    ParticleConfig c = endless();
    c.angleVariance = 180;
    c.speedVariance = 50;
    ParticleSystem* a = start(ParticleSystem::createWithConfig(c));
    ParticleSystem* b = start(ParticleSystem::createWithConfig(c));
    // Seeded after joining the scene but before any time passes; once particles had been born, the
    // two effects would already have drawn different numbers.
    a->setSeed(7);
    b->setSeed(7);
    runner.advance(0.4);
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    for (size_t i = 0; i < a->getParticleCount(); ++i) {
        EXPECT_EQ(a->getEmitter().particles()[i].x, b->getEmitter().particles()[i].x);
        EXPECT_EQ(a->getEmitter().particles()[i].y, b->getEmitter().particles()[i].y);
    }
}
