/*
 * Pairs an event name with a callback. The dispatcher compares the name with that of the event
 * sent and calls invoke() on a match.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/core/EventCustom.h"
#include "engine/core/EventListener.h"

namespace engine {

class EventListenerCustom : public EventListener {
  public:
    using Callback = std::function<void(EventCustom*)>;
    // The constructor is protected, so outside code gets its listeners here, already held by a
    // RefPtr.
    static RefPtr<EventListenerCustom> create(const std::string& eventName, Callback callback);

    const std::string& getEventName() const { return eventName_; }
    bool checkAvailable() const override { return static_cast<bool>(callback_); }
    RefPtr<EventListener> clone() const override;
    void invoke(EventCustom* event) const;

  protected:
    EventListenerCustom(std::string eventName, Callback callback);

  private:
    std::string eventName_;
    Callback callback_;
};

}  // namespace engine
