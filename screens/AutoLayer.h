#pragma once

#include "engine/core/Layer.h"
#include "engine/core/RefPtr.h"

class SolitaireKlondikeScene;

// Asks, once a Klondike game can no longer be lost, whether it should finish by itself.
class AutoLayer : public engine::Layer {
  public:
    static constexpr float kStepInterval = 0.3f;
    static constexpr const char* kStepKey = "autoCom";

    static engine::RefPtr<AutoLayer> create(SolitaireKlondikeScene* scene);

    using engine::Layer::init;
    virtual bool init(SolitaireKlondikeScene* scene);

  protected:
    AutoLayer() = default;
};
