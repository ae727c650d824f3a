#pragma once

#include "engine/core/Sprite.h"

// The hint glow shared by cards and pile markers: a hidden child behind its owner that a
// hint shows for three seconds, or until the player's next input puts it out.
class Highlight {
  public:
    static constexpr const char* kImage = "play/hintHilight.png";
    static constexpr int kZOrder = -100;
    static constexpr float kShowTime = 3.0f;

    // Adds the hidden glow to `owner` at `centre` and returns it.
    static engine::Sprite* attach(engine::Node* owner, engine::Vec2 centre);
    // Shows it and hides it again after kShowTime. A second flash within that time starts a
    // second hide; whichever wait ends first hides it.
    static void flash(engine::Sprite* glow);
    // Puts the glow out now, whatever its wait.
    static void hide(engine::Sprite* glow);
};
