#pragma once

#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/Layer.h"
#include "engine/core/RefPtr.h"

class SolitaireKlondikeScene;

// The result of a won game (score, moves, time, best score) with replay, new game and the
// way back to the main menu, which the back key takes too while no dialog lies above the
// result. Serves the Spider screen too, through its Klondike base.
class WinLayer : public engine::Layer {
  public:
    static engine::RefPtr<WinLayer> create(SolitaireKlondikeScene* scene);
    ~WinLayer() override;
    void onExit() override;

    using engine::Layer::init;
    virtual bool init(SolitaireKlondikeScene* scene);

  protected:
    WinLayer() = default;

  private:
    engine::RefPtr<engine::EventListenerKeyboard> keyListener;
};
