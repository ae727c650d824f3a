/*
 * Runs the actions of many nodes, one element per target with its list of actions and a paused
 * flag. update() steps them once per frame, and detach() takes out those that are done or removed.
 * Callbacks may add, remove or pause actions at any point, so the loops that run them work on
 * copies of the lists. Emptied elements are left to purge(), which waits until no update is
 * running.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* element = find(target);
    if (!element) {
        // Elements live on the heap, so the pointers in byTarget_ and in a running update() stay
        // valid when elements_ grows.
        elements_.push_back(std::make_unique<Element>());
        element = elements_.back().get();
        element->target = target;
        byTarget_[target] = element;
    }
    // The flag belongs to the target, so adding an action also pauses or resumes the ones already
    // there.
    element->paused = paused;
    if (std::find(element->actions.begin(), element->actions.end(), action) !=
        element->actions.end())
        return;  // already running
    element->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::detach(Element& element, Action* action) {
    auto it = std::find(element.actions.begin(), element.actions.end(), action);
    if (it == element.actions.end()) return;
    // The list may hold the last reference; keep carries the action through stop(), which runs
    // when it is already off the list.
    RefPtr<Action> keep = *it;
    element.actions.erase(it);
    keep->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // stop() clears the current target but not the original one, so a stopped action can still be
    // looked up.
    if (Element* element = find(action->getOriginalTarget())) {
        detach(*element, action);
        purge();
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    // detach() erases from the element's list, so the loop needs a copy.
    std::vector<RefPtr<Action>> actions = element->actions;
    for (Action* action : actions) detach(*element, action);
    purge();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (Action* action : element->actions)
        if (action->getTag() == tag) {
            // Only the first match is removed. The loop must end right after, because detach() has
            // changed the list it walks.
            detach(*element, action);
            break;
        }
    purge();
}

void ActionManager::removeAllActions() {
    // Removing a target's actions can rebuild elements_, so the targets are gathered first.
    std::vector<Node*> targets;
    for (const auto& element : elements_) targets.push_back(element->target);
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Element* element = find(target))
        for (Action* action : element->actions)
            if (action->getTag() == tag) return action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    return static_cast<std::size_t>(
        std::count_if(element->actions.begin(), element->actions.end(),
                      [](const RefPtr<Action>& a) { return !a->isDone(); }));
}

void ActionManager::pauseTarget(Node* target) {
    // A target without an element has no flag to set, so the pause is not remembered for actions
    // added later.
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    // update() may be entered again from a callback; only the outermost call clears the flag and
    // purges.
    bool outer = !updating_;
    updating_ = true;
    // Targets and actions that arrive during this pass start moving with the next frame.
    std::size_t count = elements_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Element* element = elements_[i].get();
        if (element->paused || element->actions.empty()) continue;
        RefPtr<Node> keepTarget = element->target;
        // The copy keeps the actions alive and the loop steady. One removed by an earlier callback
        // is caught by the check below.
        std::vector<RefPtr<Action>> actions = element->actions;
        for (Action* action : actions) {
            if (element->paused) break;  // a callback took the node off the stage
            bool stillThere = std::find(element->actions.begin(), element->actions.end(), action) !=
                              element->actions.end();
            if (!stillThere) continue;
            action->step(dt);
            if (action->isDone()) detach(*element, action);
        }
    }
    if (outer) {
        // Must be cleared first, or purge() would return at once.
        updating_ = false;
        purge();
    }
}

bool ActionManager::finishAction(Action* action) {
    // An endless action has no end to jump to, and stepping it by an infinite time would be
    // meaningless.
    if (!action || !action->isFinite() || action->isDone()) return false;
    Node* target = action->getOriginalTarget();
    Element* element = find(target);
    if (!element || std::find(element->actions.begin(), element->actions.end(), action) ==
                        element->actions.end())
        return false;
    // The callback, detach() or purge() may drop the last other reference to the node or the
    // action.
    RefPtr<Node> keepTarget = element->target;
    RefPtr<Action> keep = action;
    // Whatever time is left is at most the whole duration; a longer step hands the rest on.
    action->step(action->getDuration());
    // A callback may have stopped the action or changed the target's list meanwhile.
    if (Element* now = find(target); now && action->isDone()) detach(*now, action);
    purge();
    return true;
}

std::size_t ActionManager::finishActionsOfTarget(Node* target, int rounds) {
    // Bounded: a callback that restarts an action of its own node for ever must not hang
    // the caller.
    std::size_t finished = 0;
    // With two rounds, an action added by a callback in the first is finished in the second; one
    // added during the second keeps running.
    for (int round = 0; round < rounds; ++round) {
        Element* element = find(target);
        if (!element) break;
        std::vector<RefPtr<Action>> actions = element->actions;
        std::size_t before = finished;
        for (Action* action : actions) finished += finishAction(action) ? 1 : 0;
        // A round that finishes nothing would only repeat itself, as when just endless actions are
        // left.
        if (finished == before) break;
    }
    return finished;
}

void ActionManager::purge() {
    // update() walks elements_ by index, so nothing may move during a pass. An element emptied
    // meanwhile is found again if its target gets a new action.
    if (updating_) return;
    std::vector<std::unique_ptr<Element>> old;
    old.swap(elements_);
    for (auto& element : old) {
        if (element->actions.empty()) {
            // The map entry goes before the target is released, so a call from the node's
            // destructor finds no element.
            byTarget_.erase(element->target.get());
        } else {
            elements_.push_back(std::move(element));
        }
    }
    // Releasing the targets last: a node may be destroyed here and call back into us.
    old.clear();
}

bool ActionManager::hasRunningActions() const {
    // Paused targets do not count, even if they have actions waiting.
    for (const auto& element : elements_) {
        if (!element->paused && !element->actions.empty()) return true;
    }
    return false;
}

}  // namespace engine
