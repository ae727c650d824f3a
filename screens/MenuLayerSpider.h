#pragma once

#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/Layer.h"
#include "engine/core/RefPtr.h"

// The Spider in-game menu: the Klondike menu's four buttons, but no banner when it is built
// and no quit dialog: the main-menu button always leaves at once. Its New Game is the Spider
// screen's, which opens the suit choice over this menu instead of changing the scene.
class MenuLayerSpider : public engine::Layer {
  public:
    static engine::RefPtr<MenuLayerSpider> create();

    ~MenuLayerSpider() override;
    void onExit() override;
    bool init() override;

  protected:
    MenuLayerSpider() = default;

  private:
    void close();
    void closeByBackKey();
    void replay();
    void startNewGame();

    engine::RefPtr<engine::EventListenerKeyboard> keyListener;
};
