#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs its actions one after the other. Instant ones run when reached, each exactly once.
class Sequence : public ActionInterval {
  public:
    // Null when a member is null or endless.
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<Action>> actions);
    static RefPtr<Sequence> create(const std::vector<RefPtr<Action>>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    // The members reversed, in reverse order.
    RefPtr<Action> reverse() const override;
    std::size_t getActionCount() const { return actions_.size(); }

  protected:
    explicit Sequence(std::vector<RefPtr<Action>> actions);

  private:
    enum class State { Waiting, Running, Done };
    std::vector<RefPtr<Action>> actions_;
    std::vector<double> starts_;
    std::vector<State> states_;
};

}  // namespace engine
