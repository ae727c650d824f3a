/*
 * Carries a name and one untyped pointer from the sender of a custom event to its listeners.
 */
#pragma once

#include <string>

#include "engine/core/Event.h"

namespace engine {

class EventCustom : public Event {
  public:
    explicit EventCustom(std::string name) : Event(Type::Custom), name_(std::move(name)) {}

    const std::string& getEventName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

  private:
    std::string name_;
    // Not owned: nothing here frees it.
    void* userData_ = nullptr;
};

}  // namespace engine
