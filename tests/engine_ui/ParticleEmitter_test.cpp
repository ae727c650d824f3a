/*
 * Checks particle effects without a scene or a canvas, in two layers. The first group feeds plist
 * text to the parser and checks the resulting settings, the range limits and the error text. The
 * second builds an emitter straight from settings, steps it by hand in 1/60 s frames and reads its
 * particle list. Time passes for an emitter only through update, so a test decides exactly how
 * many frames have gone by. The randomness is seeded, which lets two emitters be compared value by
 * value.
 */
#include "engine/ui/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/ParticleConfig.h"

using engine::ui::ParticleConfig;
using engine::ui::ParticleEmitter;

namespace {

// Wraps key/value pairs in the full header, DOCTYPE line included, so the parser has to get past
// the prologue before it meets the dict. The refusal tests below build their text without it.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>\n" +
           body + "</dict></plist>\n";
}

// A finite effect with spread in life, direction and speed. Lives run from 0.8 to 1.2 s, which the
// waiting times in the emitter tests are built on; change them together.
ParticleConfig burst() {
    ParticleConfig c;
    c.maxParticles = 40;
    c.duration = 0.5f;
    c.life = 1.0f;
    c.lifeVariance = 0.2f;
    c.angle = 90;
    c.angleVariance = 180;
    c.speed = 200;
    c.speedVariance = 50;
    c.gravityY = -300;
    c.startSize = 20;
    c.finishSize = 4;
    c.startColor = {1, 0.8f, 0.2f, 1};
    c.finishColor = {1, 0.2f, 0, 0};
    return c;
}

// Steps like the director does: 1/60 s frames.
void run(ParticleEmitter& e, float seconds) {
    // Rounds to whole frames, as a plain cast would lose one when the product lands just under an
    // integer: 0.4 s gives 24 frames, 0.25 s gives 15.
    int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) e.update(1.f / 60);
}

}  // namespace

TEST(ParticleConfig, ReadsTheClassicKeys) {
    std::string xml = plist(
        "<key>maxParticles</key><integer>60</integer>\n"
        "<key>duration</key><real>0.4</real>\n"
        "<key>particleLifespan</key><real>0.8</real>\n"
        "<key>particleLifespanVariance</key><real>0.3</real>\n"
        "<key>angle</key><real>45</real><key>angleVariance</key><real>360</real>\n"
        "<key>speed</key><real>250</real><key>speedVariance</key><real>60</real>\n"
        "<key>gravityx</key><real>0</real><key>gravityy</key><real>-500</real>\n"
        "<key>startParticleSize</key><real>30</real>\n"
        "<key>startParticleSizeVariance</key><real>8</real>\n"
        "<key>finishParticleSize</key><real>2</real>\n"
        "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>\n"
        "<key>startColorBlue</key><real>0.25</real><key>startColorAlpha</key><real>1</real>\n"
        "<key>startColorVarianceAlpha</key><real>0.1</real>\n"
        "<key>finishColorAlpha</key><real>0</real>\n"
        "<key>sourcePositionVariancex</key><real>10</real>\n"
        "<key>sourcePositionVariancey</key><real>12</real>\n"
        "<key>textureFileName</key><string>particle/spark.png</string>\n"
        "<key>emitterType</key><integer>0</integer>\n"
        "<key>blendFuncSource</key><integer>770</integer>\n");
    // The parser fills a settings object that already holds defaults, so a key left out keeps its
    // default. The blendFuncSource entry has no check of its own here; its presence just must not
    // make the read fail.
    ParticleConfig c;
    std::string error;
    ASSERT_TRUE(ParticleConfig::fromPlist(xml, c, error)) << error;
    EXPECT_EQ(c.maxParticles, 60);
    EXPECT_FLOAT_EQ(c.duration, 0.4f);
    EXPECT_FLOAT_EQ(c.life, 0.8f);
    EXPECT_FLOAT_EQ(c.lifeVariance, 0.3f);
    EXPECT_FLOAT_EQ(c.angle, 45);
    EXPECT_FLOAT_EQ(c.angleVariance, 360);
    EXPECT_FLOAT_EQ(c.speedVariance, 60);
    EXPECT_FLOAT_EQ(c.gravityY, -500);
    EXPECT_FLOAT_EQ(c.startSizeVariance, 8);
    EXPECT_FLOAT_EQ(c.finishSize, 2);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c.startColor.b, 0.25f);
    EXPECT_FLOAT_EQ(c.startColorVariance.a, 0.1f);
    EXPECT_FLOAT_EQ(c.finishColor.a, 0);
    EXPECT_FLOAT_EQ(c.finishColor.r, 1);  // not given: stays at its default
    EXPECT_FLOAT_EQ(c.sourceVarianceY, 12);
    EXPECT_EQ(c.textureFileName, "particle/spark.png");
}

// A count becomes an allocation and an int: 2e9 reserved 152 GB, 3e9 does not fit an int.
TEST(ParticleConfig, RefusesNumbersOutsideTheirRangeNamingTheKey) {
    struct Case {
        const char* key;
        const char* value;
    };
    // 10001 sits one above the limit that the last check of this test accepts. 1e30 and -3e38 both
    // fit in a float, so they are refused for their range and not because they overflow.
    const Case cases[] = {
        {"maxParticles", "2e9"},        {"maxParticles", "3e9"}, {"maxParticles", "-5"},
        {"maxParticles", "10001"},      {"emitterType", "7"},    {"speed", "1e30"},
        {"startParticleSize", "-3e38"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        std::string xml = std::string("<plist><dict><key>") + c.key + "</key><real>" + c.value +
                          "</real></dict></plist>";
        ParticleConfig config;
        std::string error;
        EXPECT_FALSE(ParticleConfig::fromPlist(xml, config, error));
        // The message has to name the key as well as the problem, so that whoever edits an effect
        // can find the entry.
        EXPECT_NE(error.find(c.key), std::string::npos) << error;
        EXPECT_NE(error.find("outside"), std::string::npos) << error;
    }
    // The largest count still allowed, 10000, must pass: the limit is inclusive.
    ParticleConfig config;
    std::string error;
    EXPECT_TRUE(ParticleConfig::fromPlist(
        "<plist><dict><key>maxParticles</key><integer>10000</integer></dict></plist>", config,
        error))
        << error;
    EXPECT_EQ(config.maxParticles, 10000);
}

TEST(ParticleConfig, RefusesWhatIsNotAParticlePlist) {
    // Built before the table because the table stores a pointer into this string, which must stay
    // alive and unchanged while the cases run.
    std::string nested = "<plist><dict><key>speed</key>";
    for (int i = 0; i < 100000; ++i) nested += "<array>";
    for (int i = 0; i < 100000; ++i) nested += "</array>";
    nested += "</dict></plist>";
    // In order: no input, another root element, text where a number belongs, a dict where a number
    // belongs, and input that breaks off inside a key.
    const char* cases[] = {
        "",
        "<html><body/></html>",
        "<plist><dict><key>speed</key><real>fast</real></dict></plist>",
        "<plist><dict><key>speed</key><dict/></dict></plist>",
        "<plist><dict><key>speed",
        // Nested far deeper than any description: read without recursion, then refused.
        nested.c_str(),
    };
    for (const char* xml : cases) {
        SCOPED_TRACE(xml);
        ParticleConfig c;
        // A marker value set beforehand: a parser that wrote into the caller's object while still
        // reading would leave something else here or reset it to the default.
        c.speed = 7;
        std::string error;
        EXPECT_FALSE(ParticleConfig::fromPlist(xml, c, error));
        EXPECT_FALSE(error.empty());
        EXPECT_FLOAT_EQ(c.speed, 7);  // untouched on failure
    }
}

TEST(ParticleEmitter, AFiniteEffectEmitsForItsDurationAndEndsWhenTheLastParticleDies) {
    ParticleEmitter e(burst());
    run(e, 0.25f);
    EXPECT_TRUE(e.isActive());
    EXPECT_GT(e.particles().size(), 0u);
    // 15 and 18 frames make 33, or 0.55 s. Emission has ended by then, but a particle born near
    // 0.5 s lives at least 0.8 s, so some must remain.
    run(e, 0.30f);  // past the 0.5 s duration
    EXPECT_FALSE(e.isActive());
    EXPECT_FALSE(e.isFinished());  // the last ones still fly
    // Life is at most 1.2 s and the last was born before 0.55 s.
    run(e, 1.25f);
    EXPECT_TRUE(e.isFinished());
    EXPECT_TRUE(e.particles().empty());
}

TEST(ParticleEmitter, NeverHoldsMoreThanItsPool) {
    ParticleConfig c = burst();
    c.duration = -1;
    c.maxParticles = 10;
    // About 16.7 births are due in each frame, more than the whole pool of 10, so the limit is
    // under pressure from the first frame on.
    c.emissionRate = 1000;
    ParticleEmitter e(c);
    // Two seconds is longer than the longest life of 1.2 s, so the loop also covers particles
    // dying and their places being filled again.
    for (int i = 0; i < 120; ++i) {
        e.update(1.f / 60);
        ASSERT_LE(e.particles().size(), 10u);
    }
    EXPECT_EQ(e.particles().size(), 10u);
    EXPECT_TRUE(e.isActive());  // duration -1 never stops by itself
    e.stop();
    // Stopping ends the births but leaves the living particles to run out, which takes 1.2 s at
    // most.
    run(e, 2);
    EXPECT_TRUE(e.isFinished());
}

TEST(ParticleEmitter, TheSameSeedGivesTheSameParticlesAndAnotherSeedOthers) {
    ParticleEmitter a(burst(), 42), b(burst(), 42), other(burst(), 43);
    run(a, 0.4f);
    run(b, 0.4f);
    run(other, 0.4f);
    ASSERT_EQ(a.particles().size(), b.particles().size());
    ASSERT_FALSE(a.particles().empty());
    bool differs = false;
    // Equal seeds must match bit for bit, hence exact comparison and not a tolerance. For the
    // other seed one differing x is enough, and the index is checked first because its particle
    // count may differ.
    for (size_t i = 0; i < a.particles().size(); ++i) {
        EXPECT_EQ(a.particles()[i].x, b.particles()[i].x);
        EXPECT_EQ(a.particles()[i].y, b.particles()[i].y);
        EXPECT_EQ(a.particles()[i].size, b.particles()[i].size);
        if (i < other.particles().size() && other.particles()[i].x != a.particles()[i].x)
            differs = true;
    }
    EXPECT_TRUE(differs);
}

TEST(ParticleEmitter, ParticlesMoveFadeAndShrinkTowardsTheirFinish) {
    // One particle with no spread and no gravity makes its path predictable: 90 degrees is
    // straight up, so x stays at 0.
    ParticleConfig c = burst();
    c.maxParticles = 1;
    c.lifeVariance = 0;
    c.angleVariance = 0;
    c.speedVariance = 0;
    c.gravityY = 0;
    ParticleEmitter e(c);
    // The first frame brings the particle to life; the 30 frames after it take it halfway through
    // its 1 s life.
    e.update(1.f / 60);
    ASSERT_EQ(e.particles().size(), 1u);
    run(e, 0.5f);
    ASSERT_EQ(e.particles().size(), 1u);
    const auto& p = e.particles()[0];
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_NEAR(p.y, 200 * 0.5f, 5);  // straight up at 200 points per second
    // The size goes from 20 to 4, so halfway it is 12. The tolerances here leave room for about
    // one frame of age: 3.3 points of height, 0.27 of size, 0.017 of alpha.
    EXPECT_NEAR(p.size, 20 - 16 * 0.5f, 0.5f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.03f);
    EXPECT_NEAR(p.color.g, 0.8f - 0.6f * 0.5f, 0.03f);
}
