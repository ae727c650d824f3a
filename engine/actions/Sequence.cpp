/*
 * Plays a list of finite actions back to back inside one interval. The constructor lays the
 * members out on a time line of start offsets, and update turns the overall progress into seconds
 * on that line, then starts, updates and stops members as the time reaches them. A state per
 * member, reset by startWithTarget, tells later frames and stop which members still need work.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

namespace {

// The null test comes first, so isFinite is not called on a null member. An empty list passes and
// makes a sequence of zero length.
bool allFinite(const std::vector<RefPtr<Action>>& actions) {
    return std::all_of(actions.begin(), actions.end(),
                       [](const RefPtr<Action>& a) { return a && a->isFinite(); });
}

float totalDuration(const std::vector<RefPtr<Action>>& actions) {
    float total = 0;
    for (const RefPtr<Action>& a : actions) total += a->getDuration();
    return total;
}

}  // namespace

RefPtr<Sequence> Sequence::create(std::initializer_list<RefPtr<Action>> actions) {
    return create(std::vector<RefPtr<Action>>(actions));
}

RefPtr<Sequence> Sequence::create(const std::vector<RefPtr<Action>>& actions) {
    if (!allFinite(actions)) return nullptr;
    return RefPtr<Sequence>(new Sequence(actions));
}

// The base is initialised before actions_, so the durations are summed before the vector is moved
// away. Durations 1, 0 and 2 give a total of 3 and starts 0, 1 and 1.
Sequence::Sequence(std::vector<RefPtr<Action>> actions)
    : ActionInterval(totalDuration(actions)), actions_(std::move(actions)) {
    double start = 0;
    for (const RefPtr<Action>& a : actions_) {
        starts_.push_back(start);
        start += a->getDuration();
    }
    states_.assign(actions_.size(), State::Waiting);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    states_.assign(actions_.size(), State::Waiting);
}

void Sequence::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (states_[i] == State::Running) {
            // Marked before the call, so a stop that leads back here does not stop this member a
            // second time.
            states_[i] = State::Done;
            actions_[i]->stop();
        }
    ActionInterval::stop();
}

// Every member up to the one that holds the time is finished in order, so instant ones
// run exactly once even when one frame jumps over several members.
void Sequence::update(float t) {
    double time = static_cast<double>(t) * getDuration();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (states_[i] == State::Done) continue;
        Node* target = getTarget();
        if (!target) return;  // a member's callback stopped us
        Action* action = actions_[i];
        double start = starts_[i];
        double end = start + action->getDuration();
        // Starts never decrease along the list, so no later member can be due either.
        if (time + kTimeEpsilon < start) return;
        if (states_[i] == State::Waiting) {
            states_[i] = State::Running;
            action->startWithTarget(target);
        }
        if (time + kTimeEpsilon >= end) {
            // Done is set before the last update: if that update stops the whole sequence, stop
            // passes over this member and the next pass finds no target.
            states_[i] = State::Done;
            action->update(1);
            action->stop();
        } else {
            // The time lies before end but not before start (within the epsilon), so the duration
            // is above zero here. With members of 1 s and 2 s and t = 0.5, the time is 1.5 and the
            // second gets (1.5 - 1) / 2 = 0.25.
            double local = (time - start) / action->getDuration();
            action->update(static_cast<float>(local));
            return;
        }
    }
}

RefPtr<Action> Sequence::clone() const {
    std::vector<RefPtr<Action>> copies;
    for (const RefPtr<Action>& a : actions_) copies.push_back(a->clone());
    return create(copies);
}

RefPtr<Action> Sequence::reverse() const {
    std::vector<RefPtr<Action>> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it)
        reversed.push_back((*it)->reverse());
    return create(reversed);
}

}  // namespace engine
