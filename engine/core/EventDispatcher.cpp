/*
 * Keeps one list of listeners and hands touch, key, mouse and custom events to them. A dispatch
 * picks the listeners of one kind, puts them in order in a copy that holds references, and checks
 * isActive() just before a callback, so a callback can add or remove listeners while the walk goes
 * on. Touches keep state between calls: a began stores the finger in touches_ and lets listeners
 * claim its id, and the later phases go to the claimers alone, so a began must come first. Input
 * is held back during a transition, while custom events still go out.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerMouse.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/EventMouse.h"
#include "engine/core/Node.h"
#include "engine/core/TransitionFade.h"

namespace engine {

namespace {

// Draw order of every node of the running scene (both scenes during a transition).
std::unordered_map<const Node*, int> drawOrder() {
    std::unordered_map<const Node*, int> order;
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return order;
    int next = 0;
    // A higher number means drawn later. The outgoing scene is numbered first, so the incoming one
    // ranks above it: with 3 nodes going out (0 to 2), the incoming scene starts at 3.
    auto number = [&](Node* node) { order[node] = next++; };
    if (auto* fade = dynamic_cast<TransitionFade*>(running)) {
        if (fade->getOutScene()) fade->getOutScene()->walkInDrawOrder(number);
        if (fade->getInScene()) fade->getInScene()->walkInDrawOrder(number);
    } else {
        running->walkInDrawOrder(number);
    }
    return order;
}

// Whether `node` is in the running scene (either scene during a transition): the nodes
// drawOrder() numbers, found without walking the whole scene.
bool inRunningScene(const Node* node) {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return false;
    while (node->getParent()) node = node->getParent();
    // The climb ended at the topmost ancestor. During a transition that is one of the two scenes,
    // so comparing with the running scene alone would miss them.
    if (auto* fade = dynamic_cast<TransitionFade*>(running))
        return node == fade->getOutScene() || node == fade->getInScene();
    return node == running;
}

}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener that is already registered is left as it was, so it can't be in the list twice;
    // to move it to another node or priority, remove it first.
    if (!listener || !node || listener->registered_) return;
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // Counts up with each registration and breaks ties in the sort: of two listeners on the same
    // node, the one added earlier is asked first.
    listener->order_ = nextOrder_++;
    listeners_.emplace_back(listener);
}

// Clearing node_ is what marks the listener as fixed priority: inOrder() and isActive() test the
// node, not the number. Priority 0 is accepted and is asked after the scene-graph listeners.
void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || listener->registered_) return;
    listener->registered_ = true;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->order_ = nextOrder_++;
    listeners_.emplace_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& name, std::function<void(EventCustom*)> callback) {
    RefPtr<EventListenerCustom> listener = EventListenerCustom::create(name, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    // The local reference ends here; the one in listeners_ keeps the returned object alive, so the
    // pointer is good until the listener is removed unless the caller holds a reference too.
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    // The list may hold the last reference, and the fields below are still written after the
    // erase.
    RefPtr<EventListener> keep = *it;
    listeners_.erase(it);
    // A dispatch under way still has this listener in its copy; the cleared flag makes isActive()
    // skip it there. It also allows the listener to be added again.
    keep->registered_ = false;
    keep->node_ = nullptr;
    if (keep->kind_ == EventListener::Kind::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(keep.get())->releaseAllClaims();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Collected first, because removeEventListener() erases from listeners_ and would upset a loop
    // running over it.
    std::vector<RefPtr<EventListener>> doomed;
    for (const RefPtr<EventListener>& l : listeners_)
        if (l->node_ == node) doomed.push_back(l);
    for (EventListener* l : doomed) removeEventListener(l);
    if (recursive)
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    std::vector<RefPtr<EventListener>> doomed;
    for (const RefPtr<EventListener>& l : listeners_)
        if (l->kind_ == EventListener::Kind::Custom &&
            static_cast<EventListenerCustom*>(l.get())->getEventName() == name)
            doomed.push_back(l);
    for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> doomed = listeners_;
    for (EventListener* l : doomed) removeEventListener(l);
    // Forgets the fingers that are down too, so their later moves and ends are ignored until a new
    // began.
    touches_.clear();
}

std::vector<RefPtr<EventListener>> EventDispatcher::listenersInOrder(int kind) const {
    std::vector<RefPtr<EventListener>> ofKind;
    for (const RefPtr<EventListener>& l : listeners_)
        if (static_cast<int>(l->kind_) == kind) ofKind.push_back(l);
    return inOrder(std::move(ofKind));
}

// Splits the listeners into three groups, sorts each and joins them again. Fixed priorities -5, 0
// and 1 with one listener on a running node come out as -5, the node's listener, 0, 1.
std::vector<RefPtr<EventListener>> EventDispatcher::inOrder(
    std::vector<RefPtr<EventListener>> listeners) {
    std::vector<RefPtr<EventListener>> before, graph, after;
    for (RefPtr<EventListener>& l : listeners) {
        if (l->node_)
            graph.push_back(std::move(l));
        else if (l->fixedPriority_ < 0)
            before.push_back(std::move(l));
        else
            after.push_back(std::move(l));
    }
    auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        // std::sort doesn't keep equal elements in place, so the registration order has to be
        // compared explicitly.
        return a->order_ < b->order_;
    };
    std::sort(before.begin(), before.end(), byPriority);
    std::sort(after.begin(), after.end(), byPriority);
    // Nodes outside the running scene are not asked at all. One node needs no order, and
    // finding its scene is cheaper than numbering every node (a drag asks on every move).
    if (graph.size() == 1) {
        if (!inRunningScene(graph.front()->node_)) graph.clear();
    } else if (!graph.empty()) {
        std::unordered_map<const Node*, int> order = drawOrder();
        // Must come before the sort: order.at() throws for a node that was not numbered.
        std::erase_if(graph,
                      [&](const RefPtr<EventListener>& l) { return !order.count(l->node_); });
        std::sort(graph.begin(), graph.end(),
                  [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                      int da = order.at(a->node_), db = order.at(b->node_);
                      if (da != db) return da > db;  // drawn later = on top = asked first
                      return a->order_ < b->order_;
                  });
    }
    std::vector<RefPtr<EventListener>> all = std::move(before);
    all.insert(all.end(), graph.begin(), graph.end());
    all.insert(all.end(), after.begin(), after.end());
    return all;
}

// Asked for each listener right before its callback and not once for the whole list, since an
// earlier callback may have disabled or removed it or paused its node. Fixed-priority listeners
// have no node whose state could hold them back.
bool EventDispatcher::isActive(const EventListener* l) const {
    if (!l->registered_ || !l->isEnabled() || !l->checkAvailable()) return false;
    if (!l->node_) return true;
    return l->node_->isRunning() && !l->node_->isPaused();
}

bool EventDispatcher::inputBlocked() const {
    if (!enabled_) return true;
    Scene* running = Director::getInstance()->getRunningScene();
    // With no running scene input is let through; fixed-priority listeners can still receive it.
    return running && running->isTransition();
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* data) {
    // Tests enabled_ alone and not inputBlocked(), so custom events get through during a
    // transition.
    if (!enabled_) return;
    EventCustom event(name);
    event.setUserData(data);
    // The copy covers custom listeners of every name; those with another name are passed over in
    // the loop. Its references keep a listener alive even when its own callback removes it.
    for (EventListener* l : listenersInOrder(static_cast<int>(EventListener::Kind::Custom))) {
        auto* custom = static_cast<EventListenerCustom*>(l);
        if (custom->getEventName() != name || !isActive(l)) continue;
        event.setCurrentTarget(l->node_);
        custom->invoke(&event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchTouchBegan(int id, Vec2 designPoint) {
    if (inputBlocked()) return;
    // A new touch under an id that never ended: the old one is forgotten, claims and all.
    if (touches_.erase(id))
        for (const RefPtr<EventListener>& l : listeners_)
            if (l->kind_ == EventListener::Kind::TouchOneByOne)
                static_cast<EventListenerTouchOneByOne*>(l.get())->releaseClaim(id);
    RefPtr<Touch> touch = Touch::create(id, designPoint);
    // Stored before the listeners are asked, so that a later move or end finds the touch even if
    // nobody claims it.
    touches_[id] = touch;
    Event event(Event::Type::Touch);
    for (EventListener* l :
         listenersInOrder(static_cast<int>(EventListener::Kind::TouchOneByOne))) {
        if (!isActive(l)) continue;
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        event.setCurrentTarget(l->node_);
        bool claimed = t->onTouchBegan(touch, &event);
        // A listener that removed itself in its callback gets no claim: removal has already
        // released its claims, and a new one would stay behind on an unregistered listener.
        if (claimed && t->isRegistered()) {
            t->claim(id);
            // Swallowing counts only together with a claim: a swallowing listener that returns
            // false lets the touch go on to those below. stopPropagation() ends the walk either
            // way.
            if (t->isSwallowTouches()) break;
        }
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchTouchMoved(int id, Vec2 designPoint) {
    dispatchTouchFollowUp(TouchPhase::Moved, id, designPoint);
}

void EventDispatcher::dispatchTouchEnded(int id, Vec2 designPoint) {
    dispatchTouchFollowUp(TouchPhase::Ended, id, designPoint);
}

void EventDispatcher::dispatchTouchCancelled(int id, Vec2 designPoint) {
    dispatchTouchFollowUp(TouchPhase::Cancelled, id, designPoint);
}

// Shared path of moved, ended and cancelled. The touch gets its new position even when input is
// blocked, so touches_ stays current for a finger still down.
void EventDispatcher::dispatchTouchFollowUp(TouchPhase phase, int id, Vec2 designPoint) {
    auto found = touches_.find(id);
    if (found == touches_.end()) return;  // its began was never dispatched
    // Keeps the touch alive for the callbacks after touches_ drops it in a final phase.
    RefPtr<Touch> touch = found->second;
    touch->moveTo(designPoint);
    bool finalPhase = phase != TouchPhase::Moved;
    std::vector<RefPtr<EventListener>> claimers;
    for (const RefPtr<EventListener>& l : listeners_)
        if (l->kind_ == EventListener::Kind::TouchOneByOne &&
            static_cast<EventListenerTouchOneByOne*>(l.get())->hasClaimed(id))
            claimers.push_back(l);
    // A touch that ends lets go of every claim on it, also those of listeners whose nodes
    // have left the scene since: they are not asked, but must not keep the id.
    if (finalPhase) {
        // Done before the callbacks and before the inputBlocked() test, so the id is free for a
        // new touch whichever way this function returns. The claimers were collected above, so
        // they can still be told.
        touches_.erase(id);
        for (EventListener* l : claimers)
            static_cast<EventListenerTouchOneByOne*>(l)->releaseClaim(id);
    }
    claimers = inOrder(std::move(claimers));
    // A touch that ends during a scene change is dropped: the screen it started on is going.
    if (inputBlocked()) return;
    Event event(Event::Type::Touch);
    for (EventListener* l : claimers) {
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        // A skipped claimer does not swallow either: the touch goes on to the next one.
        if (!isActive(l)) continue;
        event.setCurrentTarget(l->node_);
        switch (phase) {
            case TouchPhase::Moved:
                if (t->onTouchMoved) t->onTouchMoved(touch, &event);
                break;
            case TouchPhase::Ended:
                if (t->onTouchEnded) t->onTouchEnded(touch, &event);
                break;
            case TouchPhase::Cancelled:
                if (t->onTouchCancelled) t->onTouchCancelled(touch, &event);
                break;
        }
        if (t->isSwallowTouches() || event.isStopped()) break;
    }
}

void EventDispatcher::dispatchKeyPressed(int keyCode, int modifiers) {
    dispatchKey(keyCode, modifiers, true);
}
void EventDispatcher::dispatchKeyReleased(int keyCode, int modifiers) {
    dispatchKey(keyCode, modifiers, false);
}

void EventDispatcher::dispatchMouseDown(int button, Vec2 designPoint) {
    EventMouse event(EventMouse::Kind::Down, button, designPoint, 0);
    dispatchMouse(event);
}
void EventDispatcher::dispatchMouseUp(int button, Vec2 designPoint) {
    EventMouse event(EventMouse::Kind::Up, button, designPoint, 0);
    dispatchMouse(event);
}
void EventDispatcher::dispatchMouseScroll(Vec2 designPoint, float scrollY) {
    // A scroll has no button of its own and is sent with the middle one; presses and releases in
    // turn carry a scroll of 0.
    EventMouse event(EventMouse::Kind::Scroll, EventMouse::kButtonMiddle, designPoint, scrollY);
    dispatchMouse(event);
}

void EventDispatcher::dispatchMouse(EventMouse& event) {
    if (inputBlocked()) return;
    for (EventListener* l : listenersInOrder(static_cast<int>(EventListener::Kind::Mouse))) {
        if (!isActive(l)) continue;
        auto* m = static_cast<EventListenerMouse*>(l);
        event.setCurrentTarget(l->node_);
        auto& callback = event.getKind() == EventMouse::Kind::Down ? m->onMouseDown
                         : event.getKind() == EventMouse::Kind::Up ? m->onMouseUp
                                                                   : m->onMouseScroll;
        // checkAvailable() is satisfied by one callback of the three, so a listener that only
        // wants releases gets here on a press with an empty one. Calling an empty std::function
        // would throw.
        if (callback) callback(&event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchKey(int keyCode, int modifiers, bool pressed) {
    if (inputBlocked()) return;
    EventKeyboard event(keyCode, modifiers, pressed);
    for (EventListener* l : listenersInOrder(static_cast<int>(EventListener::Kind::Keyboard))) {
        if (!isActive(l)) continue;
        auto* k = static_cast<EventListenerKeyboard*>(l);
        event.setCurrentTarget(l->node_);
        // A listener may have set just one of the two, hence the test below; without a callback
        // the key goes on to the next listener.
        auto& callback = pressed ? k->onKeyPressed : k->onKeyReleased;
        if (callback) callback(keyCode, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace engine
