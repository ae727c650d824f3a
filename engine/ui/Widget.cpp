/*
 * Turns touches on a node into a pressed state, touch events and clicks. Entering the scene or
 * enabling touch registers a listener whose callbacks lead to the onTouch methods; leaving or
 * disabling touch removes it. A touch is tested on begin, move and end against the enabled flags,
 * the visibility of the ancestors and the world box, so a change in mid-touch counts at once. A
 * release inside runs releaseUpEvent, then the touch callback, then the click callback, and
 * click() takes that same path without a finger.
 */
#include "engine/ui/Widget.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/TextureCache.h"

namespace engine::ui {

RefPtr<Widget> Widget::create() {
    RefPtr<Widget> widget(new Widget());
    return widget->init() ? widget : nullptr;
}

Widget::Widget() {
    setAnchorPoint({0.5f, 0.5f});
}

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_) registerListener();
}

void Widget::onExit() {
    // The listener goes first, so no touch can press the widget again while it leaves. Clearing
    // the highlight keeps it from coming back pressed; no CANCELED event is sent for a touch cut
    // off this way.
    unregisterListener();
    setHighlighted(false);
    Node::onExit();
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) setHighlighted(false);
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    // Outside a running scene only the flag is kept, and onEnter registers the listener from it
    // later.
    if (!isRunning()) return;
    if (enabled)
        registerListener();
    else
        unregisterListener();
}

void Widget::registerListener() {
    if (listener_ && listener_->isRegistered()) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The lambdas hold a bare this, so the listener must not outlast the widget's time in the
    // scene; onExit sees to that.
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_,
                                                                                          this);
}

void Widget::unregisterListener() {
    if (!listener_) return;
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    listener_ = nullptr;
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    // Only the flag changes here; the size stays as it is until the next adaptContentSize.
    adaptToContent_ = !ignore;
}

void Widget::setContentSize(const Size& size) {
    adaptToContent_ = false;
    Node::setContentSize(size);
}

Texture* Widget::loadImage(const std::string& file) {
    if (file.empty()) return nullptr;
    return Director::getInstance()->getTextureCache()->addImage(file);
}

void Widget::drawImage(Canvas& canvas, Texture* texture, const Size& size,
                       const AffineTransform& toWorld, float opacity, Color3B tint) {
    if (!texture || size.width <= 0 || size.height <= 0) return;
    Size image = texture->getContentSize();
    canvas.drawTexture(texture, Rect(0, 0, image.width, image.height), size, toWorld, opacity,
                       tint);
}

void Widget::adaptContentSize(const Size& imageSize) {
    // Goes to Node directly, because the widget's own setContentSize would clear adaptToContent_
    // and fix the size at the first image.
    if (adaptToContent_) Node::setContentSize(imageSize);
}

bool Widget::isShownInTree() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool Widget::canTakeTouches() const {
    return enabled_ && touchEnabled_ && isShownInTree();
}

// The box in world space, as the driver sees it; for a turned widget that is the upright
// box around it. One thinner than half a point (turned edge-on) has nothing to hit.
bool Widget::hitTest(const Vec2& worldPoint) const {
    constexpr float kThinnest = 0.5f;
    // A 100 by 50 box turned by 45 degrees gives an upright box of about 106 by 106, so points
    // beside the drawn corners hit too.
    Rect box = getWorldBoundingBox();
    if (box.size.width < kThinnest || box.size.height < kThinnest || !box.containsPoint(worldPoint))
        return false;
    // One clipping ancestor that misses the point is enough to refuse it, however far up it is.
    // Plain nodes fail the cast and are passed over.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        auto* clipper = dynamic_cast<const Widget*>(n);
        if (clipper && clipper->clipsChildren() &&
            !clipper->getWorldBoundingBox().containsPoint(worldPoint))
            return false;
    }
    return true;
}

Rect Widget::getWorldBoundingBox() const {
    AffineTransform t = getNodeToWorldTransform();
    const Size& s = getContentSize();
    Vec2 corners[] = {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({0, s.height}),
                      t.apply({s.width, s.height})};
    // All four corners are compared because turning or mirroring can make any of them the least.
    // With a width of 100 mirrored about x = 0, the corners lie at 0 and -100, giving minX -100
    // and width 100.
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    onPressStateChanged();
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!canTakeTouches() || !hitTest(touch->getLocation())) return false;
    setHighlighted(true);
    fireTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    // Sliding off releases the highlight and sliding back restores it, while MOVED is sent in both
    // cases.
    setHighlighted(canTakeTouches() && hitTest(touch->getLocation()));
    fireTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> self(this);  // a handler may remove the widget from the tree
    // Decided before any handler runs, since a handler may move, hide or disable the widget.
    bool inside = canTakeTouches() && hitTest(touch->getLocation());
    setHighlighted(false);
    if (!inside) {
        fireTouchEvent(TouchEventType::CANCELED);
        return;
    }
    releaseUpEvent();
    fireTouchEvent(TouchEventType::ENDED);
    if (click_) {
        // click_ is read after the ENDED event, so a click handler set by the touch callback
        // already serves this release.
        ClickCallback click = click_;  // the handler may replace itself
        click(this);
    }
}

bool Widget::click() {
    // No point is tested and no BEGAN is sent; the highlight is left alone.
    if (!canTakeTouches()) return false;
    RefPtr<Widget> self(this);
    releaseUpEvent();
    fireTouchEvent(TouchEventType::ENDED);
    if (click_) {
        ClickCallback callback = click_;
        callback(this);
    }
    return true;
}

void Widget::onTouchCancelled(Touch*, Event*) {
    RefPtr<Widget> self(this);
    setHighlighted(false);
    fireTouchEvent(TouchEventType::CANCELED);
}

void Widget::fireTouchEvent(TouchEventType type) {
    if (!touch_) return;
    // The copy keeps the running function alive if the handler sets another one in touch_.
    TouchCallback callback = touch_;
    callback(this, type);
}

Node* seekWidgetByName(Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren())
        if (Node* found = seekWidgetByName(child, name)) return found;
    return nullptr;
}

Widget* findTopmostShownWidget(Node* root, const std::string& name) {
    if (!root) return nullptr;
    Widget* top = nullptr;
    root->walkInDrawOrder([&](Node* n) {
        auto* w = dynamic_cast<Widget*>(n);
        // Later matches are drawn over earlier ones, so the last one kept is the topmost.
        if (w && w->getName() == name && w->isShownInTree()) top = w;
    });
    return top;
}

}  // namespace engine::ui
