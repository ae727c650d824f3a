/*
 * Holds the state listeners have in common: kind, enabled flag and the place the dispatcher gave
 * them. Subclasses add the callbacks.
 */
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace engine {

class Node;

// Base of the listeners. The dispatcher owns a reference while the listener is registered.
class EventListener : public Ref {
  public:
    enum class Kind { TouchOneByOne, Keyboard, Mouse, Custom };

    Kind getKind() const { return kind_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The subclasses for custom, key and mouse events answer false while they have no callback,
    // and the dispatcher then skips them.
    virtual bool checkAvailable() const { return true; }
    virtual RefPtr<EventListener> clone() const = 0;

    // Dispatcher's bookkeeping.
    bool isRegistered() const { return registered_; }
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool hasSceneGraphPriority() const { return node_ != nullptr; }

  protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

  private:
    friend class EventDispatcher;

    // Decides which subclass the dispatcher casts to without a check, so it must match the real
    // type.
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned long order_ = 0;
};

}  // namespace engine
