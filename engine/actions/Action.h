#pragma once

#include <limits>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace engine {

class Node;

// Something that changes a node over time. The action manager drives it with step(dt);
// a parent action (a sequence, an ease) drives its children with update(progress).
//
// Time is handed on exactly: step() returns the part of dt that was left after the
// action finished, and the composite actions give that remainder to what comes next, so
// one long frame ends in the same state as many short ones.
class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;
    static constexpr float kForever = std::numeric_limits<float>::infinity();
    // Two times closer than this are the same moment: sums of frame times drift a little.
    static constexpr double kTimeEpsilon = 1e-6;

    virtual void startWithTarget(Node* target);
    // Detaches from the target; the action does nothing more.
    virtual void stop();
    // Advances by dt seconds; returns the time left over once the action is done.
    virtual float step(float dt) = 0;
    // Shows the state at progress t (0 start, 1 end; eases may go beyond).
    virtual void update(float t);
    virtual bool isDone() const = 0;

    virtual RefPtr<Action> clone() const = 0;
    virtual RefPtr<Action> reverse() const = 0;

    // kForever for actions that never end on their own.
    float getDuration() const { return duration_; }
    bool isFinite() const { return duration_ != kForever; }
    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    explicit Action(float duration) : duration_(duration) {}
    void setDuration(float duration) { duration_ = duration; }

  private:
    float duration_;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

}  // namespace engine
