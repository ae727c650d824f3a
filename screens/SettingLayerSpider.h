#pragma once

#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/Layer.h"
#include "engine/core/RefPtr.h"

class SolitaireKlondikeScene;

// The Spider settings: the Klondike dialog's skins and sound switch, without the draw and
// scoring choices, so closing never replays. The play screen given is the Spider screen,
// reached through its Klondike base.
class SettingLayerSpider : public engine::Layer {
  public:
    static engine::RefPtr<SettingLayerSpider> create(SolitaireKlondikeScene* scene);

    ~SettingLayerSpider() override;
    void onExit() override;
    using engine::Layer::init;
    virtual bool init(SolitaireKlondikeScene* scene);

  protected:
    SettingLayerSpider() = default;

  private:
    engine::Node* layoutRoot = nullptr;  // a child, kept alive by the tree
    engine::RefPtr<engine::EventListenerKeyboard> keyListener;
};
