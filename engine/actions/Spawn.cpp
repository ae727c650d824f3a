/*
 * Runs several finite actions side by side on one target. startWithTarget starts them all at once,
 * and update turns the shared progress into seconds and gives each member progress over its own
 * duration, so short ones end early. The state per member tells later frames and stop which ones
 * are already over.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

namespace {

float longest(const std::vector<RefPtr<Action>>& actions) {
    // Starting from 0 gives an empty list a zero duration.
    float d = 0;
    for (const RefPtr<Action>& a : actions) d = std::max(d, a->getDuration());
    return d;
}

}  // namespace

RefPtr<Spawn> Spawn::create(std::initializer_list<RefPtr<Action>> actions) {
    return create(std::vector<RefPtr<Action>>(actions));
}

RefPtr<Spawn> Spawn::create(const std::vector<RefPtr<Action>>& actions) {
    // Checked before construction, because longest calls every member without a null test.
    for (const RefPtr<Action>& a : actions)
        if (!a || !a->isFinite()) return nullptr;
    return RefPtr<Spawn>(new Spawn(actions));
}

Spawn::Spawn(std::vector<RefPtr<Action>> actions)
    : ActionInterval(longest(actions)), actions_(std::move(actions)) {}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    states_.assign(actions_.size(), State::Running);
    for (Action* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (states_[i] == State::Running) {
            // Set before the call, so that re-entering stop skips this member.
            states_[i] = State::Done;
            actions_[i]->stop();
        }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    double time = static_cast<double>(t) * getDuration();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (states_[i] == State::Done) continue;
        if (!getTarget()) return;  // a member's callback stopped us
        Action* a = actions_[i];
        double duration = a->getDuration();
        bool finished = time + kTimeEpsilon >= duration;
        // With members of 1 s and 4 s and t = 0.5, the time is 2: the first gets 1 and ends, the
        // second gets 0.5. A zero-length member counts as finished, which keeps it away from the
        // division.
        float local = finished ? 1.0f : static_cast<float>(time / duration);
        a->update(local);
        if (finished) {
            states_[i] = State::Done;
            a->stop();
        }
    }
}

RefPtr<Action> Spawn::clone() const {
    std::vector<RefPtr<Action>> copies;
    for (const RefPtr<Action>& a : actions_) copies.push_back(a->clone());
    return create(copies);
}

RefPtr<Action> Spawn::reverse() const {
    std::vector<RefPtr<Action>> reversed;
    for (const RefPtr<Action>& a : actions_) reversed.push_back(a->reverse());
    return create(reversed);
}

}  // namespace engine
