#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs the actions of all nodes, each node's in the order they were started, nodes in the
// order they got their first action. Holds a reference to a node while it has actions.
class ActionManager {
  public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target at once.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getTargetCount() const { return elements_.size(); }

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // True when an action would move in the next update (the desktop loop sleeps
    // otherwise); actions of paused targets do not count.
    bool hasRunningActions() const;

    void update(float dt);

  private:
    struct Element {
        RefPtr<Node> target;
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
    };

    Element* find(const Node* target) const;
    void detach(Element& element, Action* action);
    void purge();

    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> byTarget_;
    bool updating_ = false;
};

}  // namespace engine
