#pragma once

#include "engine/core/Layer.h"
#include "engine/core/RefPtr.h"

// A "please wait" cover. The main menu keeps one, hidden.
class WaitLayer : public engine::Layer {
  public:
    static engine::RefPtr<WaitLayer> create();

    bool init() override;

  protected:
    WaitLayer() = default;
};
