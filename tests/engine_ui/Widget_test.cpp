/*
 * Checks how widgets receive touches, how they are found by name and how a button draws its press
 * and title. Most tests put a counting button in the scene, send touches through the runner at
 * design coordinates and read the counter. A touch goes to the topmost widget that can take it, so
 * position, order of adding, visibility and parents all decide the outcome. Tests that loop over
 * cases take their nodes out of the scene at the end of a round, or leftovers would catch the next
 * round's touches.
 */
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/Text.h"

using engine::Node;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::ColorRect;
using engine::ui::Widget;

namespace {

// A 100 x 60 button whose clicks are counted.
RefPtr<Button> countingButton(int& clicks, Vec2 at = {200, 300}) {
    RefPtr<Button> b = Button::create();
    b->setContentSize(Size(100, 60));
    b->setPosition(at);
    b->addClickEventListener([&clicks](engine::Ref*) { ++clicks; });
    return b;
}

class WidgetTest : public uitest::UiTest {};

}  // namespace

TEST_F(WidgetTest, ClickFiresOnlyWhenTheTouchBeginsAndEndsInside) {
    struct Case {
        const char* name;
        Vec2 down, up;
        int clicks;
    };
    // The button covers x 150..250, y 270..330; edges count as inside.
    const Case cases[] = {
        {"centre", {200, 300}, {200, 300}, 1},
        {"corner", {150, 270}, {150, 270}, 1},
        {"outside", {260, 300}, {260, 300}, 0},
        {"slides off before release", {200, 300}, {400, 300}, 0},
        {"slides on from outside", {400, 300}, {200, 300}, 0},
        {"moves within", {160, 280}, {240, 320}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        RefPtr<Button> b = countingButton(clicks);
        scene->addChild(b);
        // Down, a frame, move, then up: the press and the release are separate steps, so a case
        // can start and end on different sides of the edge.
        runner.touchDown(c.down);
        runner.frames(1);
        runner.touchMove(c.up);
        runner.touchUp(c.up);
        EXPECT_EQ(clicks, c.clicks);
        // The highlight has to clear also when the touch slid off and no click was fired.
        EXPECT_FALSE(b->isHighlighted());
        b->removeFromParent();
    }
}

TEST_F(WidgetTest, AHiddenDisabledOrTouchDisabledWidgetTakesNoTouch) {
    struct Case {
        const char* name;
        std::function<void(Node* parent, Button* b)> spoil;
    };
    // Each entry makes the button untouchable in one way. The edge-on turn leaves it visible and
    // enabled, but with no width facing the player.
    const Case cases[] = {
        {"hidden", [](Node*, Button* b) { b->setVisible(false); }},
        {"parent hidden", [](Node* p, Button*) { p->setVisible(false); }},
        {"disabled", [](Node*, Button* b) { b->setEnabled(false); }},
        {"touch off", [](Node*, Button* b) { b->setTouchEnabled(false); }},
        {"turned edge-on", [](Node*, Button* b) { b->setCameraTurn(90); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> grandParent = Node::create();
        RefPtr<Node> parent = Node::create();
        grandParent->addChild(parent);
        scene->addChild(grandParent);
        int clicks = 0, below = 0;
        // Both buttons lie at the same spot, and the one added later is on top. The counter of the
        // lower one shows where a touch ends up when the upper one does not take it.
        RefPtr<Button> under = countingButton(below);
        parent->addChild(under);
        RefPtr<Button> b = countingButton(clicks);
        parent->addChild(b);
        // First proves that the button works in this setup; otherwise a zero after the change
        // would mean nothing.
        tap(b);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(below, 0);  // the top one keeps the touch
        if (std::string(c.name) == "parent hidden")
            c.spoil(grandParent, b);  // two levels up still counts
        else
            c.spoil(parent, b);
        // A fixed point, since the box of a button that has just been turned or hidden is no sure
        // guide to where it was.
        tap(Vec2(200, 300));
        EXPECT_EQ(clicks, 1);
        // The touch was not kept: whatever lies below it gets it, unless it is hidden too.
        EXPECT_EQ(below, grandParent->isVisible() ? 1 : 0);
        grandParent->removeFromParent();
    }
}

TEST_F(WidgetTest, AWidgetHiddenOrDisabledDuringATouchIsNotClicked) {
    for (bool hide : {true, false}) {
        int clicks = 0;
        RefPtr<Button> b = countingButton(clicks);
        scene->addChild(b);
        runner.touchDown({200, 300});
        // The change comes after the press was accepted. The release at the same point must then
        // neither click nor leave the button highlighted.
        if (hide)
            b->setVisible(false);
        else
            b->setEnabled(false);
        runner.touchUp({200, 300});
        EXPECT_EQ(clicks, 0);
        EXPECT_FALSE(b->isHighlighted());
        b->removeFromParent();
    }
}

TEST_F(WidgetTest, TheWorldBoxFollowsParentsPositionScaleAndAnchor) {
    RefPtr<Node> bar = Node::create();
    bar->setPosition(480, 50);
    bar->setScale(2);
    scene->addChild(bar);
    int clicks = 0;
    // Position and size both go through the parent's scale: the left edge is 480 + 2 x (-100) =
    // 280, the bottom 50 + 2 x 10 = 70, and 100 x 60 becomes 200 x 120.
    RefPtr<Button> b = countingButton(clicks, {-100, 10});
    b->setAnchorPoint({0, 0});
    bar->addChild(b);
    engine::Rect box = b->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 480 - 200);
    EXPECT_FLOAT_EQ(box.getMinY(), 50 + 20);
    EXPECT_FLOAT_EQ(box.size.width, 200);
    EXPECT_FLOAT_EQ(box.size.height, 120);
    tap(b);
    EXPECT_EQ(clicks, 1);
    // One point past the right edge, at x = 481, must miss.
    tap(Vec2(box.getMaxX() + 1, box.getMidY()));
    EXPECT_EQ(clicks, 1);
    // The bar slides away as the play screen's does; the box goes with it.
    bar->setPosition(480, -50);
    // The local box still holds the old place, whose middle is at y = 130. The button now spans
    // -30 to 90, so this tap misses, while tap(b) asks for the box afresh and hits.
    tap(Vec2(box.getMidX(), box.getMidY()));
    EXPECT_EQ(clicks, 1);
    tap(b);
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, ADimCoverKeepsTouchesFromWhatLiesBelowUntilItsDialogIsHidden) {
    int table = 0;
    RefPtr<Button> tableButton = countingButton(table);
    scene->addChild(tableButton);
    RefPtr<Node> dialog = Node::create();
    // Centred at (480, 640), the cover fills the whole 960 x 1280 area. It is added before the OK
    // button and therefore lies below it, but above the table thanks to the dialog's order of
    // 9999.
    dialog->addChild(ColorRect::create(engine::Color4B(0, 0, 0, 150), Size(960, 1280)));
    dialog->getChildren().at(0)->setPosition(480, 640);
    int ok = 0;
    dialog->addChild(countingButton(ok, {480, 640}));
    scene->addChild(dialog, 9999);

    tap(Vec2(200, 300));
    EXPECT_EQ(table, 0);
    tap(Vec2(480, 640));
    EXPECT_EQ(ok, 1);
    // Hiding the parent is enough to release the touches: the table button gets the next tap, and
    // the dialog's own button no longer counts.
    dialog->setVisible(false);
    tap(Vec2(200, 300));
    tap(Vec2(480, 640));
    EXPECT_EQ(table, 1);
    EXPECT_EQ(ok, 1);
}

TEST_F(WidgetTest, ListenersComeAndGoWithTheRunningTree) {
    int clicks = 0;
    RefPtr<Button> b = countingButton(clicks);
    // This tap must be lost. The count of 1 after the next one covers both.
    tap(Vec2(200, 300));  // not in the scene yet
    scene->addChild(b);
    tap(b);
    EXPECT_EQ(clicks, 1);
    b->removeFromParent();
    tap(Vec2(200, 300));
    EXPECT_EQ(clicks, 1);
    scene->addChild(b);  // back again: listening again
    tap(b);
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, AClickHandlerMayRemoveItsOwnWidget) {
    int clicks = 0;
    {
        RefPtr<Button> b = countingButton(clicks);
        // Takes the place of the counting handler, so one tap adds one and not two. The removal
        // lets go of the last reference while this handler is still running, so the button has to
        // survive until the touch has been dealt with.
        b->addClickEventListener([&clicks](engine::Ref* sender) {
            ++clicks;
            static_cast<Node*>(sender)->removeFromParent();
        });
        scene->addChild(b);
    }  // the scene holds the only reference now
    tap(Vec2(200, 300));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    tap(Vec2(200, 300));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, TouchEventsReportTheWholeGesture) {
    int clicks = 0;
    RefPtr<Button> b = countingButton(clicks);
    std::vector<Widget::TouchEventType> seen;
    b->addTouchEventListener([&](engine::Ref*, Widget::TouchEventType t) { seen.push_back(t); });
    scene->addChild(b);
    // The duration sets the number of moves: two frames give two MOVED events, one frame gives
    // one. The first drag ends inside and counts as a click; the second ends at x = 500, outside,
    // and is cancelled.
    runner.drag({200, 300}, {210, 300}, 2.0 / 60);
    runner.drag({200, 300}, {500, 300}, 1.0 / 60);
    using T = Widget::TouchEventType;
    EXPECT_EQ(seen, (std::vector<T>{T::BEGAN, T::MOVED, T::MOVED, T::ENDED, T::BEGAN, T::MOVED,
                                    T::CANCELED}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, AClickHandlerIsReplacedNotAdded) {
    int first = 0, second = 0;
    // The helper has already installed a click handler, so the next call is the second one on this
    // button.
    RefPtr<Button> b = countingButton(first);
    b->addClickEventListener([&](engine::Ref*) { ++second; });
    scene->addChild(b);
    tap(b);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(WidgetTest, SeekWidgetByNameSearchesTheWholeTreeGetChildByNameOnlyChildren) {
    RefPtr<Node> root = Node::create();
    root->setName("root");
    RefPtr<Node> bottom = Node::create();
    bottom->setName("bottom");
    root->addChild(bottom);
    RefPtr<Button> hint = Button::create();
    hint->setName("Button_Hint");
    bottom->addChild(hint);
    RefPtr<engine::ui::Text> label = engine::ui::Text::create();
    label->setName("Button_Hint");  // a later namesake deeper down is not the one found
    hint->addChild(label);

    // The parent is looked at before its child, so the button wins over the label of the same name
    // inside it.
    EXPECT_EQ(engine::ui::seekWidgetByName(root, "Button_Hint"), hint.get());
    // The search includes the node it starts from, and a null start gives null.
    EXPECT_EQ(engine::ui::seekWidgetByName(root, "root"), root.get());
    EXPECT_EQ(engine::ui::seekWidgetByName(root, "nothing"), nullptr);
    EXPECT_EQ(engine::ui::seekWidgetByName(nullptr, "root"), nullptr);
    EXPECT_EQ(root->getChildByName("Button_Hint"), nullptr);
    EXPECT_EQ(engine::ui::seekWidget<Button>(root, "Button_Hint"), hint.get());
    // A node of that name exists but is not a button, so the typed search answers null and not a
    // wrongly cast pointer.
    EXPECT_EQ(engine::ui::seekWidget<Button>(root, "bottom"), nullptr);
}

TEST_F(WidgetTest, AButtonZoomsWhilePressedUnlessThePressedActionIsOff) {
    for (bool action : {true, false}) {
        SCOPED_TRACE(action);
        int clicks = 0;
        RefPtr<Button> b = countingButton(clicks);
        b->setTitleText("Hint");
        b->setZoomScale(0.2f);
        b->setPressedActionEnabled(action);
        scene->addChild(b);
        // No frame passes between the press and the drawing: the zoom must show at once.
        runner.touchDown({200, 300});
        uitest::RecordingCanvas pressed;
        uitest::drawScene(pressed);
        runner.touchUp({200, 300});
        uitest::RecordingCanvas released;
        uitest::drawScene(released);
        ASSERT_EQ(pressed.texts(), std::vector<std::string>{"Hint"});
        ASSERT_EQ(released.texts(), std::vector<std::string>{"Hint"});
        // The title is drawn last, so the last operation is the one to look at. Its horizontal
        // scale is 1 + 0.2 = 1.2 while pressed. Turning the action off removes the zoom but not
        // the click.
        EXPECT_FLOAT_EQ(pressed.ops.back().toWorld.a, action ? 1.2f : 1.0f);
        EXPECT_FLOAT_EQ(released.ops.back().toWorld.a, 1.0f);
        EXPECT_EQ(clicks, 1);
        b->removeFromParent();
    }
}

TEST_F(WidgetTest, AButtonTitleIsCentredAndNotAChild) {
    RefPtr<Button> b = Button::create();
    b->setContentSize(Size(420, 110));
    b->setPosition(480, 760);
    b->setTitleText("Solitaire");
    b->setTitleFontSize(40);
    scene->addChild(b);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    uitest::RecordingCanvas canvas;
    uitest::drawScene(canvas);
    ASSERT_EQ(canvas.texts().size(), 1u);
    // The title is reached through its own getter because it is not in the child list. Text is
    // placed by its lower left corner, so half its size is added to get the centre to compare with
    // the button's.
    const Size label = b->getTitleRenderer()->getContentSize();
    const auto& t = canvas.ops.back().toWorld;
    EXPECT_NEAR(t.tx + label.width / 2, 480, 0.01);
    EXPECT_NEAR(t.ty + label.height / 2, 760, 0.01);
}

TEST_F(WidgetTest, TheDriversClickTargetIsTheTopmostShownWidgetOfThatName) {
    // A play screen's button and the same name in a dialog above it.
    int table = 0, dialog = 0;
    // The two buttons stand at different places, so the counter shows which one the tap was aimed
    // at.
    RefPtr<Button> below = countingButton(table, {300, 300});
    below->setName("Button_Cancel");
    scene->addChild(below);
    RefPtr<Node> layer = Node::create();
    RefPtr<Button> above = countingButton(dialog, {600, 600});
    above->setName("Button_Cancel");
    layer->addChild(above);
    scene->addChild(layer, 9999);

    EXPECT_EQ(engine::ui::findTopmostShownWidget(scene, "Button_Cancel"), above.get());
    tap(engine::ui::findTopmostShownWidget(scene, "Button_Cancel"));
    EXPECT_EQ(dialog, 1);
    // The upper button is itself still visible; hiding its parent has to rule it out. The search
    // then falls back to the lower one, and gives null once that is hidden too.
    layer->setVisible(false);
    EXPECT_EQ(engine::ui::findTopmostShownWidget(scene, "Button_Cancel"), below.get());
    below->setVisible(false);
    EXPECT_EQ(engine::ui::findTopmostShownWidget(scene, "Button_Cancel"), nullptr);
    EXPECT_EQ(engine::ui::findTopmostShownWidget(scene, "Button_None"), nullptr);
}
