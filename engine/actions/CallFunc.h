/*
 * An instant action around a function; clone and reverse both hand the new action a copy of it,
 * with whatever it captured by value.
 */
#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

class CallFunc : public ActionInstant {
  public:
    static RefPtr<CallFunc> create(std::function<void()> function);
    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;

  protected:
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}
    void execute() override;

  private:
    std::function<void()> function_;
};

}  // namespace engine
