#pragma once

#include <functional>

#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Node.h"
#include "engine/core/Texture.h"

namespace engine::ui {

// A node that takes touches by itself. While it runs it has its own one-by-one touch
// listener with scene-graph priority (the widget drawn on top is asked first). A touch
// begins on it when the point lies inside its box in world space and the widget is
// enabled, touch-enabled and shown together with all its ancestors; it then keeps the touch
// (no widget below sees it) and is clicked when the touch ends inside the box again.
class Widget : public Node {
  public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using ClickCallback = std::function<void(Ref*)>;
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;

    static RefPtr<Widget> create();

    void onEnter() override;
    void onExit() override;

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Pressed: a touch began on it and is still inside.
    bool isHighlighted() const { return highlighted_; }

    // One click handler: a new one replaces the old.
    void addClickEventListener(ClickCallback callback) { click_ = std::move(callback); }
    void addTouchEventListener(TouchCallback callback) { touch_ = std::move(callback); }
    // Clicks the widget as a touch ending on it would (a key standing in for a finger); false
    // when no touch could click it now (disabled, not touch-enabled or not shown).
    bool click();

    // False: the content size follows the widget's image. setContentSize fixes it.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return !adaptToContent_; }
    void setContentSize(const Size& size) override;

    // Whether a touch at this design point would begin on the widget now.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // The widget and all its ancestors are visible.
    bool isShownInTree() const;
    // The widget's box in design points, where a test or the driver taps it.
    Rect getWorldBoundingBox() const;

    // A widget whose children are drawn only inside its box (a clipping list) hides the
    // touches outside it from them too.
    virtual bool clipsChildren() const { return false; }

  protected:
    Widget();

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A click that the subclass turns into its own behaviour before the click handler runs.
    virtual void releaseUpEvent() {}
    virtual void onPressStateChanged() {}
    void setHighlighted(bool highlighted);

    // The image from the texture cache; null for an empty name or a missing file.
    static Texture* loadImage(const std::string& file);
    // Draws the whole image stretched over the box (0, 0, size).
    static void drawImage(Canvas& canvas, Texture* texture, const Size& size,
                          const AffineTransform& toWorld, float opacity, Color3B tint);
    // Sets the content size from the widget's image unless it was fixed.
    void adaptContentSize(const Size& imageSize);
    bool canTakeTouches() const;

  private:
    void registerListener();
    void unregisterListener();
    void fireTouchEvent(TouchEventType type);

    RefPtr<EventListenerTouchOneByOne> listener_;
    ClickCallback click_;
    TouchCallback touch_;
    bool enabled_ = true;
    bool touchEnabled_ = false;
    bool highlighted_ = false;
    bool adaptToContent_ = true;
};

// The first node named so in the tree under root (root included), depth first in child
// order. getChildByName looks at the direct children only.
Node* seekWidgetByName(Node* root, const std::string& name);

// The widget named so that is drawn on top among those shown (itself and all its
// ancestors visible), or null: what a tap on that name means to the scripted driver, which
// then taps the centre of its getWorldBoundingBox().
Widget* findTopmostShownWidget(Node* root, const std::string& name);

// seekWidgetByName cast to the kind the caller expects; null when it is another kind.
template <typename T>
T* seekWidget(Node* root, const std::string& name) {
    return dynamic_cast<T*>(seekWidgetByName(root, name));
}

}  // namespace engine::ui
