#pragma once

#include "engine/core/Layer.h"
#include "engine/core/RefPtr.h"

class SolitaireKlondikeScene;

// The end of a head-to-head match: the result picture, replay and the way to the main menu.
class EndGameLayerOnline : public engine::Layer {
  public:
    enum class EndType : int { Win = 0, Lose = 1, Draw = 2 };

    static engine::RefPtr<EndGameLayerOnline> create(SolitaireKlondikeScene* scene, EndType type);

    using engine::Layer::init;
    virtual bool init(SolitaireKlondikeScene* scene, EndType type);

  protected:
    EndGameLayerOnline() = default;
};
