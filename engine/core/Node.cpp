/*
 * Keeps the node tree: placing, ordering, drawing, entering and leaving. Adding a child to a
 * running node enters it at once; detaching it runs the exit callbacks, then the optional cleanup,
 * and hands it to the director until the frame ends. Actions, schedules and listeners live in the
 * director's managers, registered under the node's pointer, so they must be dropped before the
 * node dies. They start paused on a node that is not running, and onEnter() resumes actions and
 * schedules. Changes to the child order only set childrenDirty_; getChildren() sorts when asked.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"

namespace engine {

namespace {

// Global so that a child moved between parents or re-given its z still goes last among
// its equals.
std::uint64_t nextArrival() {
    // The counter is neither atomic nor locked, so nodes must be created, added and reordered on
    // one thread.
    static std::uint64_t counter = 0;
    return ++counter;
}

Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* actionManager() {
    return Director::getInstance()->getActionManager();
}
EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

}  // namespace

RefPtr<Node> Node::create() {
    RefPtr<Node> node(new Node());
    return node->init() ? node : nullptr;
}

Node::Node() : arrival_(nextArrival()) {}

Node::~Node() {
    // A child held elsewhere outlives this node and must not keep a dangling parent pointer.
    for (Node* child : children_) child->parent_ = nullptr;
    forgetRegistrations();
}

bool Node::init() {
    return true;
}

void Node::forgetRegistrations() {
    // The callback made by scheduleUpdate() captures this, so a schedule left behind would call
    // into a destroyed node.
    scheduler()->unscheduleAllForTarget(this);
    scheduler()->resumeTarget(this);
    actionManager()->removeAllActionsFromTarget(this);
    dispatcher()->removeEventListenersForTarget(this);
}

// --- transform

void Node::setPosition(const Vec2& position) {
    position_ = position;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
}
Vec2 Node::getAnchorPointInPoints() const {
    // The anchor is a fraction of the size: (0.5, 0.5) on a 100 x 40 node is the point (50, 20).
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}
void Node::setScale(float scale) {
    setScale(scale, scale);
}
void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}
void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
}
void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
}
void Node::setCameraTurn(float degrees) {
    cameraTurn_ = degrees;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

// Scales, then rotates, then shifts so that the anchor lands on position_. For a 100 x 40 node at
// (200, 100), anchor (0.5, 0.5), scale 2 and no rotation, tx is 200 - 2 * 50 = 100 and ty is 100 -
// 2 * 20 = 60, and the anchor comes out at (200, 100).
AffineTransform Node::getNodeToParentTransform() const {
    constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
    // The turn only narrows the node: 60 degrees halves its width, and so does 120, because fabs
    // keeps it from being mirrored.
    float turn = std::fabs(std::cos(cameraTurn_ * kRadiansPerDegree));
    float sx = scaleX_ * turn;
    float sy = scaleY_;
    // Rotation is clockwise in degrees, as on screen.
    float radians = -rotation_ * kRadiansPerDegree;
    // With y up, a positive angle turns anticlockwise, hence the minus sign above. A rotation of
    // 90 gives cs 0 and sn -1, so the node's x axis points down.
    float cs = std::cos(radians);
    float sn = std::sin(radians);
    Vec2 anchor = getAnchorPointInPoints();
    AffineTransform t;
    t.a = cs * sx;
    t.b = sn * sx;
    t.c = -sn * sy;
    t.d = cs * sy;
    t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // The node's own transform applies first and the root's last; the order matters, as transforms
    // do not commute.
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    AffineTransform t = getNodeToWorldTransform();
    float det = t.a * t.d - t.b * t.c;
    // A node or ancestor scaled to 0 has no inverse; the zero transform then maps every world
    // point to (0, 0) instead of dividing by zero.
    if (det == 0) return AffineTransform{0, 0, 0, 0, 0, 0};
    AffineTransform inv;
    inv.a = t.d / det;
    inv.b = -t.b / det;
    inv.c = -t.c / det;
    inv.d = t.a / det;
    // Undoes the shift in the node's own scale: with scale 2 and tx 100 this is (0 - 2 * 100) / 4
    // = -50, so world x 200 becomes 0.5 * 200 - 50 = 50.
    inv.tx = (t.c * t.ty - t.d * t.tx) / det;
    inv.ty = (t.b * t.tx - t.a * t.ty) / det;
    return inv;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// The box is in the parent's space and covers this node's content size, not its children. All four
// corners are needed because rotation can make any of them the outermost: 100 x 40 turned by 90
// degrees gives about 40 x 100.
Rect Node::getBoundingBox() const {
    AffineTransform t = getNodeToParentTransform();
    Vec2 corners[] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                      t.apply({0, contentSize_.height}),
                      t.apply({contentSize_.width, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- look

void Node::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
}

std::uint8_t Node::getDisplayedOpacity() const {
    float o = opacity_;
    // Stays in float until the end, so rounding does not add up over the levels: 128 under a
    // parent of 128 gives 64.25, shown as 64.
    for (const Node* p = parent_; p; p = p->parent_) o = o * p->opacity_ / 255.0f;
    return static_cast<std::uint8_t>(std::lround(o));
}

void Node::setVisible(bool visible) {
    visible_ = visible;
}
void Node::setColor(const Color3B& color) {
    color_ = color;
}

// --- tree

void Node::addChild(Node* child) {
    // Keeps the z the child already has, perhaps from an earlier setLocalZOrder().
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    child->setTag(tag);
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->setName(name);
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    // The call is ignored without a report; to move a node, remove it from its old parent first.
    if (child->parent_ || child == this) return;  // a node has one parent
    children_.pushBack(child);
    child->parent_ = this;
    child->localZOrder_ = z;
    child->arrival_ = nextArrival();
    childrenDirty_ = true;
    // The links are set before this, so the child's onEnter() already sees its parent. If this
    // node is not running, the child enters later with it.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    // A node that is not a child here, null included, should give no index and is left alone.
    long index = children_.getIndex(child);
    if (index >= 0) detachChild(static_cast<std::size_t>(index), cleanup);
}

void Node::detachChild(std::size_t index, bool cleanup) {
    RefPtr<Node> child(children_.at(index));  // alive until we are done with it
    if (child->running_) {
        // The exit callbacks and cleanup run while parent_ is still set, so they can still reach
        // the parent.
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the actions and schedules stay, paused by onExit(), and go on when the node
    // is added to a running parent again.
    if (cleanup) child->cleanup();
    // onExit may have changed the list; find the child again.
    long now = children_.getIndex(child);
    if (now >= 0) children_.erase(static_cast<std::size_t>(now));
    child->parent_ = nullptr;
    // Code that removes its own node ("close the dialog, then tell the screen") goes on
    // running in that node's callback; the node must outlive the callback.
    Director::getInstance()->releaseAtEndOfFrame(child);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // Removes only the first match; other children with the same tag stay.
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

// Takes the last child each time and reads the size afresh, since exit callbacks may change the
// list.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

// Returns the live list, not a copy. A caller that runs callbacks while looping should copy it
// first, as onEnter() does.
const RefVector<Node>& Node::getChildren() const {
    sortAllChildren();
    return children_;
}

void Node::setLocalZOrder(int z) {
    localZOrder_ = z;
    // Even setting the same z again moves the node behind its equals in the order, and so draws it
    // on top of them.
    arrival_ = nextArrival();
    if (parent_) parent_->childrenDirty_ = true;
}

void Node::sortAllChildren() const {
    if (!childrenDirty_) return;
    // Lower z comes first, and the earlier arrival among equals: z 0 with arrival 9 precedes z 1
    // with arrival 3.
    children_.stableSort([](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

// --- running

void Node::onEnter() {
    // Set before the children are entered: a child added by a sibling's onEnter() is then entered
    // by insertChild(), and the running_ test below keeps it from entering twice.
    running_ = true;
    resume();
    RefVector<Node> children = getChildren();  // a child's onEnter may change the list
    for (Node* child : children)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    RefVector<Node> children = getChildren();
    for (Node* child : children)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    RefVector<Node> children = getChildren();
    for (Node* child : children)
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    // Children leave first, while this node still counts as running; only then is it paused
    // itself.
    RefVector<Node> children = getChildren();
    for (Node* child : children)
        if (child->parent_ == this && child->running_) child->onExit();
    pause();
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    dispatcher()->removeEventListenersForTarget(this);
    // Cleans the whole subtree, from a copy of the list. The order does not matter here, so it is
    // not sorted.
    RefVector<Node> children = children_;
    for (Node* child : children) child->cleanup();
}

// --- actions

Action* Node::runAction(RefPtr<Action> action) {
    if (!action) return nullptr;
    // An action given to a node that is not running waits, paused, until onEnter() resumes the
    // node.
    actionManager()->addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, this);
}
std::size_t Node::finishActions() {
    return actionManager()->finishActionsOfTarget(this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- schedules

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    scheduler()->schedule(std::move(callback), this, interval, key, !running_ || paused_);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0, key);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key,
                    std::function<double()> nextChange) {
    schedule(std::move(callback), 0, key, std::move(nextChange));
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key,
                    std::function<double()> nextChange) {
    schedule(std::move(callback), interval, key);
    scheduler()->setNextChange(key, this, std::move(nextChange));
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    scheduler()->scheduleOnce(std::move(callback), this, delay, key, !running_ || paused_);
}

void Node::scheduleUpdate() {
    // Captures a raw pointer, so the node must unschedule this before it dies; the destructor does
    // so.
    scheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, 0, !running_ || paused_);
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}
void Node::update(float) {}
void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(key, this);
}
void Node::unscheduleAllCallbacks() {
    scheduler()->unscheduleAllForTarget(this);
}
bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, this);
}

// Affects this node alone: its children's actions and schedules go on, and so do its event
// listeners.
void Node::pause() {
    paused_ = true;
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resume() {
    // onEnter() calls resume(), so a pause() made before the node enters does not last.
    paused_ = false;
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

// --- drawing

void Node::draw(Canvas&, const AffineTransform&, float) {}

void Node::visit(Canvas& canvas, const AffineTransform& parentToWorld, float parentOpacity) {
    // An invisible node hides its whole subtree, since its children are reached only through it.
    if (!visible_) return;
    AffineTransform toWorld = getNodeToParentTransform().then(parentToWorld);
    float opacity = parentOpacity * opacity_ / 255.0f;
    // Drawing must not see the list change, so the children are held for the walk: on one
    // stack for the whole walk rather than in a list of their own for every node drawn, which
    // cost a heap allocation per node in every frame.
    thread_local std::vector<RefPtr<Node>> held;
    // Remembers where this node's children start and cuts the stack back to there on leaving, even
    // by an exception. Nested visits therefore leave the stack as they found it.
    struct Hold {
        std::size_t first = held.size();
        ~Hold() { held.resize(first); }
    } hold;
    for (Node* child : getChildren()) held.emplace_back(child);
    const std::size_t end = held.size();
    // Indices rather than iterators: nested visits push onto the same vector and may reallocate
    // it.
    std::size_t i = hold.first;
    // Children with negative z are drawn before the node and so lie behind it. With z -1, 0 and 2,
    // the order is -1, the node, 0, 2.
    for (; i < end && held[i]->localZOrder_ < 0; ++i) held[i]->visit(canvas, toWorld, opacity);
    draw(canvas, toWorld, opacity);
    for (; i < end; ++i) held[i]->visit(canvas, toWorld, opacity);
}

// Follows the order of visit() but includes invisible nodes. Each level walks its own copy of the
// list, so fn may add or remove children.
void Node::walkInDrawOrder(const std::function<void(Node*)>& fn) {
    RefVector<Node> children = getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children.at(i)->localZOrder_ < 0; ++i)
        children.at(i)->walkInDrawOrder(fn);
    fn(this);
    for (; i < children.size(); ++i) children.at(i)->walkInDrawOrder(fn);
}

}  // namespace engine
