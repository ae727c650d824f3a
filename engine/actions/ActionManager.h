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

    // Brings every action of the target that ends by itself to its end at once, as one
    // frame as long as the action would: the same final state, every callback run once and
    // in order. Endless actions keep running. Actions that the finished ones start on the
    // target are finished too, up to `rounds` generations; returns how many were finished.
    static constexpr int kAllRounds = 64;
    std::size_t finishActionsOfTarget(Node* target, int rounds = kAllRounds);
    // The same for one action; false when it is endless, done or not running.
    bool finishAction(Action* action);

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
