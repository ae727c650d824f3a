#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

// The first screen: a picture fades in while the card faces load; seven seconds later
// the main menu fades in. It takes no touches and cannot be skipped.
class SplashScreen : public engine::Layer {
  public:
    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<SplashScreen> create();

    bool init() override;

  private:
    void goToMainMenu();
};
