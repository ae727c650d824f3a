#pragma once

#include <vector>

#include "engine/core/EventListenerMouse.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A column (vertical: from the top down) or a row (horizontal: from the left) of its
// children in the order they were added, `margin` points apart, each centred across the
// list. The items are the list's direct children, so getChildByName finds them. When they
// take more room than the list, a drag scrolls them; with clipping on, only what lies in
// the list's box is drawn and can be touched.
class ListView : public Widget {
  public:
    enum class Direction { VERTICAL, HORIZONTAL };

    static RefPtr<ListView> create();

    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }
    bool clipsChildren() const override { return clipping_; }

    void pushBackCustomItem(Node* item) { addChild(item); }
    void removeItem(size_t index);
    void removeAllItems() { removeAllChildren(); }
    std::vector<Node*> getItems() const;
    Node* getItem(size_t index) const;

    // How far the items are scrolled along the list (0: the first item at the start).
    float getScrollOffset() const { return offset_; }
    float getMaxScrollOffset() const;
    void setScrollOffset(float offset);
    void jumpToTop() { setScrollOffset(0); }
    void jumpToBottom() { setScrollOffset(getMaxScrollOffset()); }
    // The length of all items with their margins.
    float getContentLength() const;
    // Puts the items in their places now (adding, removing or resizing the list does).
    void doLayout();

    using Widget::addChild;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void setContentSize(const Size& size) override;

    // Points the list scrolls for one step of the mouse wheel.
    static constexpr float kWheelStep = 60;

    void onEnter() override;
    void onExit() override;
    void visit(Canvas& canvas, const AffineTransform& parentToWorld, float parentOpacity) override;

  protected:
    ListView() = default;
    bool init() override;
    void onTouchMoved(Touch* touch, Event* event) override;

  private:
    static Size itemSize(const Node* item);
    void onWheel(EventMouse* event);

    Direction direction_ = Direction::VERTICAL;
    float margin_ = 0;
    float offset_ = 0;
    bool clipping_ = false;
    RefPtr<EventListenerMouse> wheel_;
};

}  // namespace engine::ui
