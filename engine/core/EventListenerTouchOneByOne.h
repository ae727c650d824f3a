#pragma once

#include <functional>
#include <set>

#include "engine/core/Event.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"

namespace engine {

// Touches one at a time. onTouchBegan returning true claims the touch: its moves, end or
// cancel then go to this listener only (and, when it swallows, the began stops here too).
class EventListenerTouchOneByOne : public EventListener {
  public:
    static RefPtr<EventListenerTouchOneByOne> create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
    RefPtr<EventListener> clone() const override;

    // Dispatcher's bookkeeping of claimed touches.
    bool hasClaimed(int touchId) const { return claimed_.count(touchId) != 0; }
    void claim(int touchId) { claimed_.insert(touchId); }
    void releaseClaim(int touchId) { claimed_.erase(touchId); }
    void releaseAllClaims() { claimed_.clear(); }

  protected:
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}

  private:
    bool swallow_ = false;
    std::set<int> claimed_;
};

}  // namespace engine
