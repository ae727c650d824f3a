#pragma once

#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/Layer.h"
#include "engine/core/RefPtr.h"

// The choice of how many suits a Spider game is dealt with: one, two or four. A choice
// starts a fresh Spider game at once; cancel or the back key only hide the dialog. Opened
// from the main menu and from the Spider screen's new game, each of which builds it once and
// shows it again after.
class SelectSuitLayer : public engine::Layer {
  public:
    static constexpr int kKeyPriority = 2;
    static constexpr float kSceneFade = 1.5f;

    static engine::RefPtr<SelectSuitLayer> create();

    ~SelectSuitLayer() override;
    void onExit() override;
    bool init() override;

  protected:
    SelectSuitLayer() = default;

  private:
    void cancel();
    void closeByBackKey();
    static void startSpider(int numberOfSuits);

    engine::RefPtr<engine::EventListenerKeyboard> keyListener;
};
