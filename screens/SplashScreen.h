#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

// The first screen: a picture fades in while the card faces load; seven seconds later
// the main menu fades in. Once the picture is in (after a second), a touch, a click or a
// key goes on at once, as the seven seconds would.
class SplashScreen : public engine::Layer {
  public:
    static constexpr float kShowTime = 7.0f;
    static constexpr float kUnskippableTime = 1.0f;

    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<SplashScreen> create();

    bool init() override;

  private:
    void listenForSkip();
    void skip();
    void goToMainMenu();

    bool skippable = false;
    bool leaving = false;
};
