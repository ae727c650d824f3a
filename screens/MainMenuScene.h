#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

// The hub screen: start Klondike, choose Spider's suits, open the daily challenge.
class MainMenuScene : public engine::Layer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<MainMenuScene> create();

    bool init() override;
};
