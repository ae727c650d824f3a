#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs its actions together; it lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    // Null when a member is null or endless.
    static RefPtr<Spawn> create(std::initializer_list<RefPtr<Action>> actions);
    static RefPtr<Spawn> create(const std::vector<RefPtr<Action>>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

  protected:
    explicit Spawn(std::vector<RefPtr<Action>> actions);

  private:
    enum class State { Running, Done };
    std::vector<RefPtr<Action>> actions_;
    std::vector<State> states_;
};

}  // namespace engine
