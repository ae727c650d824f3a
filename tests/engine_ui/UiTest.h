#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/ui/Widget.h"

namespace uitest {

// A fresh director with an empty running scene and the game's resources on the search path.
// Time and touches go through the headless runner, as the driver sends them.
class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::FileUtils::getInstance()->setSearchPaths(
            {std::string(SOLITAIRE_SOURCE_DIR) + "/res"});
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        scene = nullptr;
        engine::Director::getInstance()->reset();
    }

    // Where the driver taps a widget: the centre of its box in design points.
    static engine::Vec2 centreOf(const engine::ui::Widget* w) {
        engine::Rect box = w->getWorldBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }
    void tap(engine::Vec2 p) { runner.tap(p); }
    void tap(const engine::ui::Widget* w) { runner.tap(centreOf(w)); }

    engine::HeadlessRunner runner;
    engine::RefPtr<engine::Scene> scene;
};

// Remembers what was drawn, in order, with where it went in the design area.
class RecordingCanvas : public engine::Canvas {
  public:
    struct Op {
        std::string what;  // "texture", "rect" or the text drawn
        engine::Rect source;
        engine::Size size;
        engine::AffineTransform toWorld;
        float opacity = 1;
        engine::Color3B color;
    };

    void drawTexture(engine::Texture*, const engine::Rect& source, const engine::Size& size,
                     const engine::AffineTransform& toWorld, float opacity,
                     engine::Color3B tint) override {
        ops.push_back({"texture", source, size, toWorld, opacity, tint});
    }
    void fillRect(const engine::Rect& rect, const engine::AffineTransform& toWorld,
                  engine::Color4B color, float opacity) override {
        engine::AffineTransform at{1, 0, 0, 1, rect.origin.x, rect.origin.y};
        ops.push_back(
            {"rect", rect, rect.size, at.then(toWorld), opacity, {color.r, color.g, color.b}});
    }
    void drawText(const std::string& utf8, const engine::TextStyle&,
                  const engine::AffineTransform& toWorld, engine::Color3B color,
                  float opacity) override {
        ops.push_back({utf8, {}, {}, toWorld, opacity, color});
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Op& op : ops)
            if (op.what != "texture" && op.what != "rect") out.push_back(op.what);
        return out;
    }

    std::vector<Op> ops;
};

inline void drawScene(engine::Canvas& canvas) {
    engine::Director::getInstance()->draw(canvas);
}

}  // namespace uitest
