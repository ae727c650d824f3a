/*
 * Checks how a check box reacts to taps, to state set from code and to being disabled, and what it
 * draws in each state. The fixture puts boxes into the scene with a listener that records events
 * and senders, which the tests compare after tapping. Drawing is checked by rendering the scene
 * into a recording canvas and reading its list of operations.
 */
#include "engine/ui/CheckBox.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiTest.h"
#include "engine/ui/Button.h"

using engine::RefPtr;
using engine::Size;
using engine::Vec2;
using engine::ui::CheckBox;

namespace {

class CheckBoxTest : public uitest::UiTest {
  protected:
    RefPtr<CheckBox> makeBox(Vec2 at = {300, 400}) {
        RefPtr<CheckBox> box = CheckBox::create("ui/checkOff.png", "ui/checkOn.png");
        box->setPosition(at);
        box->addEventListener([this](engine::Ref* sender, CheckBox::EventType type) {
            events.push_back(type);
            senders.push_back(sender);
        });
        scene->addChild(box);
        return box;
    }

    std::vector<CheckBox::EventType> events;
    std::vector<engine::Ref*> senders;
};

using E = CheckBox::EventType;

}  // namespace

TEST_F(CheckBoxTest, TakesItsSizeFromTheBackgroundImage) {
    RefPtr<CheckBox> box = makeBox();
    EXPECT_EQ(box->getContentSize(), Size(64, 64));
    EXPECT_EQ(box->getBackgroundFile(), "ui/checkOff.png");
}

TEST_F(CheckBoxTest, TapsFlipTheStateAndReportTheNewOne) {
    RefPtr<CheckBox> box = makeBox();
    tap(box);
    EXPECT_TRUE(box->isSelected());
    tap(box);
    EXPECT_FALSE(box->isSelected());
    tap(box);
    // Each event names the state after the tap, so the first tap on an unselected box reports
    // SELECTED.
    EXPECT_EQ(events, (std::vector<E>{E::SELECTED, E::UNSELECTED, E::SELECTED}));
    EXPECT_EQ(senders.at(0), box.get());
}

TEST_F(CheckBoxTest, SetSelectedChangesTheStateSilently) {
    RefPtr<CheckBox> box = makeBox();
    box->setSelected(true);
    box->setSelected(true);
    box->setSelected(false);
    EXPECT_TRUE(events.empty());
    // A radio group as the settings dialog keeps it: the handler selects the pressed box
    // whatever the event said, so pressing the selected one keeps it selected.
    RefPtr<CheckBox> other = makeBox({500, 400});
    auto selectOnly = [&](CheckBox* chosen) {
        // chosen is copied because it is a parameter of the outer lambda, gone by the time the
        // handler runs. The two boxes are locals of the test and can be held by reference.
        return [&, chosen](engine::Ref*, E) {
            box->setSelected(box == chosen);
            other->setSelected(other == chosen);
        };
    };
    box->addEventListener(selectOnly(box));
    other->addEventListener(selectOnly(other));
    box->setSelected(true);
    // The tap first flips the box to unselected, then the handler selects it again. Since
    // setSelected sends no event, the handler does not call itself.
    tap(box);
    EXPECT_TRUE(box->isSelected());
    EXPECT_FALSE(other->isSelected());
    tap(other);
    EXPECT_FALSE(box->isSelected());
    EXPECT_TRUE(other->isSelected());
}

TEST_F(CheckBoxTest, ADisabledBoxTakesNoTouchAndLetsItPassBelow) {
    int below = 0;
    RefPtr<engine::ui::Button> under = engine::ui::Button::create();
    under->setContentSize(Size(200, 200));
    under->setPosition(300, 400);
    under->addClickEventListener([&](engine::Ref*) { ++below; });
    // Added before the box at the same position, so the button lies beneath it and gets only the
    // touches the box lets through.
    scene->addChild(under);
    RefPtr<CheckBox> box = makeBox();
    box->setEnabled(false);
    tap(box);
    EXPECT_FALSE(box->isSelected());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(below, 1);
    box->setEnabled(true);
    tap(box);
    EXPECT_TRUE(box->isSelected());
    // Once enabled, the box takes the touch itself and the button's count stays at 1.
    EXPECT_EQ(below, 1);
}

TEST_F(CheckBoxTest, DrawsTheCrossOnlyWhenSelectedAndNoneWhenDisabledWithoutADisabledCross) {
    RefPtr<CheckBox> box = makeBox();
    // Counts drawing operations: one for the background and one more for a visible cross.
    auto texturesDrawn = [] {
        uitest::RecordingCanvas canvas;
        uitest::drawScene(canvas);
        return canvas.ops.size();
    };
    EXPECT_EQ(texturesDrawn(), 1u);
    box->setSelected(true);
    EXPECT_EQ(texturesDrawn(), 2u);
    box->setEnabled(false);
    EXPECT_EQ(texturesDrawn(), 1u);
    // A selected but disabled box shows a cross only once it has an image for that state.
    box->loadTextureFrontCrossDisabled("ui/checkDisabled.png");
    EXPECT_EQ(texturesDrawn(), 2u);
}

TEST_F(CheckBoxTest, ALargerCrossIsDrawnCentredAroundTheBox) {
    // A skin preview: no background, the selection frame as the cross.
    RefPtr<CheckBox> box = CheckBox::create();
    box->setContentSize(Size(99, 140));
    box->loadTextureFrontCross("ui/selectFrame.png");
    box->setPosition(200, 500);
    box->setSelected(true);
    scene->addChild(box);
    uitest::RecordingCanvas canvas;
    uitest::drawScene(canvas);
    ASSERT_EQ(canvas.ops.size(), 1u);
    const auto& frame = canvas.ops[0];
    EXPECT_EQ(frame.size, Size(115, 156));
    // The frame of 115 x 156 reaches 8 beyond the 99 x 140 box on each side. Centred on (200,
    // 500), its origin is at 142.5 and 422.
    EXPECT_FLOAT_EQ(frame.toWorld.tx, 200 - 115.f / 2);
    EXPECT_FLOAT_EQ(frame.toWorld.ty, 500 - 156.f / 2);
}
