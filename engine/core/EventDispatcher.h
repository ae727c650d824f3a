#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/EventListener.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Touch.h"

namespace engine {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;
class EventListenerKeyboard;
class EventMouse;
class EventListenerTouchOneByOne;
class Node;

// Delivers touches, keys and custom events. Order: fixed priorities below zero (lower
// first), then scene-graph listeners (the node drawn on top first), then fixed priorities
// from zero up. Scene-graph listeners are asked only while their node runs and is not
// paused. A dispatch walks a copy of the list: a listener removed meanwhile is skipped, one
// added meanwhile is first asked on the next dispatch. Touches and keys are held back while
// a scene transition runs.
class EventDispatcher {
  public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A listener for a custom event with fixed priority 1; returns it for later removal.
    EventListenerCustom* addCustomEventListener(const std::string& name,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& name);
    void removeAllEventListeners();
    std::size_t getListenerCount() const { return listeners_.size(); }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchCustomEvent(const std::string& name, void* data = nullptr);
    // The fingers down now, for the director to carry over a change of design size.
    const std::map<int, RefPtr<Touch>>& getActiveTouches() const { return touches_; }
    void dispatchTouchBegan(int id, Vec2 designPoint);
    void dispatchTouchMoved(int id, Vec2 designPoint);
    void dispatchTouchEnded(int id, Vec2 designPoint);
    void dispatchTouchCancelled(int id, Vec2 designPoint);
    // `modifiers` are the kMod bits held with the key.
    void dispatchKeyPressed(int keyCode, int modifiers = 0);
    void dispatchKeyReleased(int keyCode, int modifiers = 0);
    // Mouse buttons (EventMouse::kButtonLeft ...) and the wheel, at design points. Scene-graph
    // listeners are asked from the top down, as with touches; one may stop the event.
    void dispatchMouseDown(int button, Vec2 designPoint);
    void dispatchMouseUp(int button, Vec2 designPoint);
    void dispatchMouseScroll(Vec2 designPoint, float scrollY);

  private:
    enum class TouchPhase { Moved, Ended, Cancelled };

    // The listeners of one kind, in the order they are asked: negative fixed priorities,
    // then scene-graph listeners from the top node down, then the other fixed priorities.
    std::vector<RefPtr<EventListener>> listenersInOrder(int kind) const;
    static std::vector<RefPtr<EventListener>> inOrder(std::vector<RefPtr<EventListener>> listeners);
    bool isActive(const EventListener* listener) const;
    bool inputBlocked() const;
    void dispatchTouchFollowUp(TouchPhase phase, int id, Vec2 designPoint);
    void dispatchKey(int keyCode, int modifiers, bool pressed);
    void dispatchMouse(EventMouse& event);

    std::vector<RefPtr<EventListener>> listeners_;
    std::map<int, RefPtr<Touch>> touches_;
    unsigned long nextOrder_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
