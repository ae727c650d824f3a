/*
 * Stacks its children in a column or a row and scrolls by moving the children themselves. Changes
 * of direction, margin, size, children or offset end in doLayout, which clamps offset_ and sets
 * the position of each child, so a position given to an item from outside does not last. Drags and
 * the wheel both go through setScrollOffset. The mouse listener exists only between onEnter and
 * onExit, and visit lays out once more before drawing.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/ClippingCanvas.h"

namespace engine::ui {

RefPtr<ListView> ListView::create() {
    RefPtr<ListView> list(new ListView());
    return list->init() ? list : nullptr;
}

bool ListView::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void ListView::setDirection(Direction direction) {
    direction_ = direction;
    doLayout();
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    doLayout();
}

std::vector<Node*> ListView::getItems() const {
    std::vector<Node*> items;
    for (Node* child : getChildren()) items.push_back(child);
    return items;
}

Node* ListView::getItem(size_t index) const {
    const auto& children = getChildren();
    return index < children.size() ? children.at(index) : nullptr;
}

void ListView::removeItem(size_t index) {
    if (Node* item = getItem(index)) removeChild(item);
}

// The room an item takes in the list. fabs keeps it positive for a mirrored item: 100 by 40 at
// scale -0.5 takes 50 by 20.
Size ListView::itemSize(const Node* item) {
    const Size& s = item->getContentSize();
    return {s.width * std::fabs(item->getScaleX()), s.height * std::fabs(item->getScaleY())};
}

float ListView::getContentLength() const {
    float length = 0;
    const auto& children = getChildren();
    for (const Node* item : children) {
        Size s = itemSize(item);
        length += direction_ == Direction::VERTICAL ? s.height : s.width;
    }
    // Margins lie between items only: three items of 40 with a margin of 10 make 140. The check
    // for an empty list keeps size() - 1 from wrapping round.
    if (!children.empty()) length += margin_ * static_cast<float>(children.size() - 1);
    return length;
}

float ListView::getMaxScrollOffset() const {
    const Size& view = getContentSize();
    float room = direction_ == Direction::VERTICAL ? view.height : view.width;
    return std::max(0.f, getContentLength() - room);
}

void ListView::setScrollOffset(float offset) {
    offset_ = std::clamp(offset, 0.f, getMaxScrollOffset());
    doLayout();
}

void ListView::doLayout() {
    // Clamped again because a removed item or a larger view may have lowered the limit since the
    // offset was set.
    offset_ = std::clamp(offset_, 0.f, getMaxScrollOffset());
    const Size& view = getContentSize();
    // The running edge: the top of the next item in a column, its left side in a row.
    float edge = direction_ == Direction::VERTICAL ? view.height + offset_ : -offset_;
    for (Node* item : getChildren()) {
        Size s = itemSize(item);
        Vec2 anchor = item->getAnchorPoint();
        // A negative scale mirrors the item about its anchor: with anchor.x at 0.25, three
        // quarters of the width now lie to the left of it, hence 0.75.
        if (item->getScaleX() < 0) anchor.x = 1 - anchor.x;
        if (item->getScaleY() < 0) anchor.y = 1 - anchor.y;
        if (direction_ == Direction::VERTICAL) {
            // A column is filled downwards from the top: in a view 100 high with offset 10, a
            // first item of 40 has its bottom at 70, and with a margin of 10 the next one starts
            // at 60.
            float bottom = edge - s.height;
            item->setPosition((view.width - s.width) / 2 + anchor.x * s.width,
                              bottom + anchor.y * s.height);
            edge = bottom - margin_;
        } else {
            item->setPosition(edge + anchor.x * s.width,
                              (view.height - s.height) / 2 + anchor.y * s.height);
            edge += s.width + margin_;
        }
    }
}

void ListView::addChild(Node* child, int localZOrder) {
    Widget::addChild(child, localZOrder);
    doLayout();
}

void ListView::addChild(Node* child, int localZOrder, int tag) {
    Widget::addChild(child, localZOrder, tag);
    doLayout();
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
    Widget::addChild(child, localZOrder, name);
    doLayout();
}

void ListView::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    doLayout();
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    Widget::removeAllChildrenWithCleanup(cleanup);
    doLayout();
}

void ListView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    doLayout();
}

void ListView::onEnter() {
    doLayout();
    Widget::onEnter();
    // The callback holds a bare this, which is why onExit takes the listener away; the check on
    // wheel_ keeps a second one from being added.
    if (!wheel_) {
        wheel_ = EventListenerMouse::create();
        wheel_->onMouseScroll = [this](EventMouse* event) { onWheel(event); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            wheel_, this);
    }
}

void ListView::onExit() {
    if (wheel_) {
        if (EventDispatcher* events = Director::getInstance()->getEventDispatcher())
            events->removeEventListener(wheel_);
        wheel_ = nullptr;
    }
    Widget::onExit();
}

void ListView::onWheel(EventMouse* event) {
    // Returning early leaves the event to other listeners. Past both checks the list keeps it,
    // even at an end where the clamp leaves the offset as it was.
    if (!isShownInTree() || getMaxScrollOffset() <= 0) return;
    if (!getWorldBoundingBox().containsPoint(event->getLocation())) return;
    // Turned away from the player, the wheel shows what lies before: the top of a column,
    // the left of a row.
    setScrollOffset(offset_ - event->getScrollY() * kWheelStep);
    event->stopPropagation();
}

void ListView::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    Vec2 delta = touch->getDelta();
    // Dragging up reveals what lies below in a column; dragging left what lies to the right
    // in a row.
    setScrollOffset(offset_ + (direction_ == Direction::VERTICAL ? delta.y : -delta.x));
}

void ListView::visit(Canvas& canvas, const AffineTransform& parentToWorld, float parentOpacity) {
    if (!isVisible()) return;
    doLayout();  // an item may have changed its size since
    if (!clipping_) return Widget::visit(canvas, parentToWorld, parentOpacity);
    AffineTransform toWorld = getNodeToParentTransform().then(parentToWorld);
    const Size& s = getContentSize();
    Vec2 a = toWorld.apply({0, 0}), b = toWorld.apply({s.width, s.height});
    // A mirrored list swaps the two corners, so the smaller coordinates and the absolute
    // differences are taken to keep the clip's size from going negative.
    Rect clip(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    ClippingCanvas clipped(canvas, clip);
    Widget::visit(clipped, parentToWorld, parentOpacity);
}

}  // namespace engine::ui
