#pragma once

#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/Layer.h"
#include "engine/core/RefPtr.h"

class SolitaireKlondikeScene;

// Asks, once a Klondike game can no longer be lost, whether it should finish by itself. The
// back key answers no while no dialog lies above the question.
class AutoLayer : public engine::Layer {
  public:
    static constexpr float kStepInterval = 0.3f;
    static constexpr const char* kStepKey = "autoCom";

    static engine::RefPtr<AutoLayer> create(SolitaireKlondikeScene* scene);
    ~AutoLayer() override;
    void onExit() override;

    using engine::Layer::init;
    virtual bool init(SolitaireKlondikeScene* scene);

  protected:
    AutoLayer() = default;

  private:
    engine::RefPtr<engine::EventListenerKeyboard> keyListener;
};
