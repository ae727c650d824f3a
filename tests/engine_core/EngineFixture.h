/*
 * Gives engine tests a singleton Director that is reset around each case, a step() that ticks it
 * by hand, and a canvas that records draw calls instead of painting. A test steps the director,
 * passes a RecordingCanvas to its draw() and reads the calls back from ops.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace enginetest {

// A fresh director with an empty running scene; stepping moves the virtual clock only.
class EngineTest : public ::testing::Test {
  protected:
    // Resets here as well as in TearDown, because tests without this fixture use the same
    // instance.
    void SetUp() override {
        director()->reset();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
    }
    void TearDown() override {
        scene = nullptr;
        director()->reset();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    // dt is the length of one frame, not the total: step(0.5f, 10) advances five seconds.
    static void step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) director()->tick(dt);
    }

    engine::RefPtr<engine::Scene> scene;
};

// Remembers what was drawn, in order.
class RecordingCanvas : public engine::Canvas {
  public:
    struct Op {
        std::string what;
        engine::Rect source;
        engine::Size size;
        engine::AffineTransform toWorld;
        float opacity;
    };

    // Texture and colour are not recorded.
    void drawTexture(engine::Texture*, const engine::Rect& source, const engine::Size& size,
                     const engine::AffineTransform& toWorld, float opacity,
                     engine::Color3B) override {
        ops.push_back({"texture", source, size, toWorld, opacity});
    }
    void fillRect(const engine::Rect& rect, const engine::AffineTransform& toWorld, engine::Color4B,
                  float opacity) override {
        ops.push_back({"rect", rect, rect.size, toWorld, opacity});
    }
    void drawText(const std::string& utf8, const engine::TextStyle&,
                  const engine::AffineTransform& toWorld, engine::Color3B, float opacity) override {
        // The string is kept inside the op's name; source and size stay empty.
        ops.push_back({"text:" + utf8, {}, {}, toWorld, opacity});
    }

    std::vector<Op> ops;
};

}  // namespace enginetest
