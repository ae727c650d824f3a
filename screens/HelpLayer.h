#pragma once

#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/Layer.h"
#include "engine/core/RefPtr.h"

// The Klondike help page. Its text lives wholly in its layout; the page binds only its
// close button and the back key, both of which bring the banner back.
class HelpLayer : public engine::Layer {
  public:
    static engine::RefPtr<HelpLayer> create();

    ~HelpLayer() override;
    void onExit() override;
    bool init() override;

  protected:
    HelpLayer() = default;

  private:
    void close();

    engine::RefPtr<engine::EventListenerKeyboard> keyListener;
};
