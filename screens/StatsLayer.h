#pragma once

#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/Layer.h"
#include "engine/core/RefPtr.h"

namespace engine {
class Node;
}

// The player's statistics as a table, one row per game and mode (GameStats), with a Reset
// that asks before it clears them. Opened from the main menu's Rank button and from the win
// dialog; the close button and the back key hide it (the back key first closes the
// question, when it is shown).
class StatsLayer : public engine::Layer {
  public:
    static constexpr const char* kName = "statslayer";
    static constexpr int kKeyPriority = 2;
    static constexpr int kDialogZ = 9999;

    static engine::RefPtr<StatsLayer> create();
    // Shows the dialog named kName on `parent` with the figures of now, building it the
    // first time.
    static void open(engine::Node* parent);

    ~StatsLayer() override;
    void onExit() override;
    bool init() override;

    // Writes the figures of every mode into the table.
    void refresh();

  protected:
    StatsLayer() = default;

  private:
    void closeByBackKey();
    void askReset(bool shown);

    engine::Node* layoutRoot = nullptr;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener;
};
