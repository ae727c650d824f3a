#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Changes the opacity from its value at the start to the given one.
class FadeTo : public ActionInterval {
  public:
    static RefPtr<FadeTo> create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    // The start is not known before the action runs: a fade to the same opacity.
    RefPtr<Action> reverse() const override;

  protected:
    FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), end_(opacity) {}

  private:
    std::uint8_t end_;
    std::uint8_t start_ = 255;
};

}  // namespace engine
