#pragma once

// The screen a test plays on: its size in pixels picks the design and with it the layout,
// as a window of that size would. The portrait screen comes back at the end.

#include <ostream>
#include <string>

#include "engine/core/Director.h"

namespace testing_support {

struct ScreenShape {
    const char* name;
    float width;
    float height;
};

inline std::ostream& operator<<(std::ostream& out, const ScreenShape& shape) {
    return out << shape.name;
}

// The game's own wide design height, as the application sets it at launch.
constexpr float kLandscapeHeight = 1080;
constexpr ScreenShape kPortraitScreen{"Portrait", 960, 1280};
constexpr ScreenShape kWideScreen{"Wide", 1920, 1080};

inline void useScreen(const ScreenShape& shape) {
    auto* director = engine::Director::getInstance();
    director->setLandscapeDesignHeight(kLandscapeHeight);
    director->setScreenSize(shape.width, shape.height);
}

class ScopedScreen {
  public:
    explicit ScopedScreen(const ScreenShape& shape) { useScreen(shape); }
    ~ScopedScreen() {
        auto* director = engine::Director::getInstance();
        director->setScreenSize(kPortraitScreen.width, kPortraitScreen.height);
        director->setLandscapeDesignHeight(0);
    }
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;
};

}  // namespace testing_support
