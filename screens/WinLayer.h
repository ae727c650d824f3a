#pragma once

#include "engine/core/Layer.h"
#include "engine/core/RefPtr.h"

class SolitaireKlondikeScene;

// The result of a won game (score, moves, time, best score) with replay and new game. Serves
// the Spider screen too, through its Klondike base.
class WinLayer : public engine::Layer {
  public:
    static engine::RefPtr<WinLayer> create(SolitaireKlondikeScene* scene);

    using engine::Layer::init;
    virtual bool init(SolitaireKlondikeScene* scene);

  protected:
    WinLayer() = default;
};
