#pragma once

#include <string>

#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/Layer.h"
#include "engine/core/RefPtr.h"

// "Play deal...": the player types a deal number on the keypad (or with the keyboard's
// digits, Backspace and Enter) and the Klondike screen it was opened over deals it. A
// number out of range is not dealt; the help line says what is wanted.
class PlayDealLayer : public engine::Layer {
  public:
    static constexpr const char* kName = "playdeal";
    static constexpr int kKeyPriority = 1;

    static engine::RefPtr<PlayDealLayer> create();
    ~PlayDealLayer() override;
    bool init() override;
    void onExit() override;

    const std::string& getDigits() const { return digits; }
    void type(char digit);
    void erase();
    // Deals the typed number; false (and a word on the help line) when it is no deal number.
    bool play();
    void close();

  protected:
    PlayDealLayer() = default;

  private:
    void show();

    engine::Node* root = nullptr;
    std::string digits;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener;
};
