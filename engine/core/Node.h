#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Canvas.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"

namespace engine {

class Action;

// The scene-graph node. Children draw in local z order, equal z in the order they arrived
// (or were last given that z). A node is "running" while it is part of the running scene;
// its actions, schedules and scene-graph listeners wait while it is not.
class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    static RefPtr<Node> create();
    virtual bool init();

    // --- transform
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    // Both forward to setScaleX / setScaleY, the ones to override.
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The orbit-camera turn in degrees, drawn as a horizontal scale of |cos(turn)|.
    void setCameraTurn(float degrees);
    float getCameraTurn() const { return cameraTurn_; }
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // --- look
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    // Own opacity times the ancestors' displayed opacity, as drawn.
    std::uint8_t getDisplayedOpacity() const;
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }

    // --- tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    const RefVector<Node>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    // Puts the children in drawing order now (it happens lazily before drawing anyway).
    void sortAllChildren() const;

    // --- space
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // --- running
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions, cancels schedules and removes listeners of this node and its subtree.
    virtual void cleanup();

    // --- actions
    Action* runAction(RefPtr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;
    // Runs every action of this node that ends by itself to its end now (see
    // ActionManager::finishActionsOfTarget); returns how many.
    std::size_t finishActions();

    // --- schedules (keyed per node)
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, const std::string& key);
    // Every frame, like the above; nextChange says when a call can next change anything,
    // so a loop with nothing else to do may sleep until then (Scheduler::setNextChange).
    void schedule(std::function<void(float)> callback, const std::string& key,
                  std::function<double()> nextChange);
    // Every interval, like the first; while nextChange is infinity its calls change nothing:
    // an idle loop does not wake for them, and those that fall while it sleeps are dropped.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key,
                  std::function<double()> nextChange);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Pauses or resumes this node's actions, schedules and scene-graph listeners.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

    // --- drawing
    // Draws this node in its own space; the default draws nothing. opacity is 0..1.
    virtual void draw(Canvas& canvas, const AffineTransform& toWorld, float opacity);
    // Draws the subtree: children below zero, this node, the rest. Skips invisible nodes.
    virtual void visit(Canvas& canvas, const AffineTransform& parentToWorld, float parentOpacity);
    // Calls fn for this node and every descendant in drawing order (invisible ones too).
    void walkInDrawOrder(const std::function<void(Node*)>& fn);

  protected:
    Node();
    ~Node() override;

  private:
    void insertChild(Node* child, int z);
    void detachChild(std::size_t index, bool cleanup);
    void forgetRegistrations();

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float cameraTurn_ = 0;
    float rotation_ = 0;

    std::uint8_t opacity_ = 255;
    bool visible_ = true;
    Color3B color_;

    mutable RefVector<Node> children_;
    mutable bool childrenDirty_ = false;
    Node* parent_ = nullptr;
    std::string name_;
    int tag_ = kInvalidTag;
    int localZOrder_ = 0;
    std::uint64_t arrival_ = 0;

    bool running_ = false;
    bool paused_ = false;
    bool updateScheduled_ = false;
};

}  // namespace engine
