#include "engine/ui/ListView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

using engine::Node;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::ListView;
using engine::ui::Widget;

namespace {

RefPtr<Widget> item(const std::string& name, Size size) {
    RefPtr<Widget> w = Widget::create();
    w->setName(name);
    w->setContentSize(size);
    return w;
}

class ListViewTest : public uitest::UiTest {
  protected:
    // A 300 x 400 list centred at (480, 640): its own space starts at (330, 440).
    RefPtr<ListView> makeList(ListView::Direction direction) {
        RefPtr<ListView> list = ListView::create();
        list->setDirection(direction);
        list->setContentSize(Size(300, 400));
        list->setPosition(480, 640);
        list->setItemsMargin(10);
        scene->addChild(list);
        return list;
    }
};

}  // namespace

TEST_F(ListViewTest, AColumnStacksItsItemsFromTheTopInOrderCentredAcross) {
    RefPtr<ListView> list = makeList(ListView::Direction::VERTICAL);
    list->pushBackCustomItem(item("a", Size(200, 100)));
    list->pushBackCustomItem(item("b", Size(100, 50)));
    RefPtr<Node> plain = Node::create();  // anchor at its corner
    plain->setName("c");
    plain->setContentSize(Size(300, 80));
    list->addChild(plain);

    EXPECT_EQ(list->getChildByName("a")->getPosition(), Vec2(150, 350));
    EXPECT_EQ(list->getChildByName("b")->getPosition(), Vec2(150, 265));
    EXPECT_EQ(plain->getPosition(), Vec2(0, 150));
    EXPECT_FLOAT_EQ(list->getContentLength(), 250);
    EXPECT_FLOAT_EQ(list->getMaxScrollOffset(), 0);
    std::vector<Node*> items = list->getItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1]->getName(), "b");

    // Taking one out closes the gap.
    list->removeItem(0);
    EXPECT_EQ(list->getChildByName("b")->getPosition(), Vec2(150, 375));
}

TEST_F(ListViewTest, ARowLinesItsItemsUpFromTheLeft) {
    RefPtr<ListView> list = makeList(ListView::Direction::HORIZONTAL);
    list->pushBackCustomItem(item("a", Size(99, 140)));
    list->pushBackCustomItem(item("b", Size(99, 100)));
    RefPtr<Widget> scaled = item("c", Size(100, 100));
    scaled->setScale(0.5f);
    list->pushBackCustomItem(scaled);
    EXPECT_EQ(list->getChildByName("a")->getPosition(), Vec2(49.5f, 200));
    EXPECT_EQ(list->getChildByName("b")->getPosition(), Vec2(99 + 10 + 49.5f, 200));
    EXPECT_EQ(scaled->getPosition(), Vec2(99 + 10 + 99 + 10 + 25, 200));
    // The driver taps items where the list put them.
    EXPECT_FLOAT_EQ(static_cast<Widget*>(list->getItem(0))->getWorldBoundingBox().getMinX(), 330);
}

TEST_F(ListViewTest, DragsScrollOnlyWhenTheItemsDoNotFitAndStopAtTheEnds) {
    RefPtr<ListView> list = makeList(ListView::Direction::VERTICAL);
    for (int i = 0; i < 3; ++i)
        list->pushBackCustomItem(item("i" + std::to_string(i), Size(200, 120)));
    // 3 x 120 + 2 x 10 = 380: it fits, a drag does nothing.
    runner.drag({480, 500}, {480, 700});
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0);

    list->pushBackCustomItem(item("i3", Size(200, 120)));  // 510: 110 to scroll
    EXPECT_FLOAT_EQ(list->getMaxScrollOffset(), 110);
    Node* first = list->getChildByName("i0");
    float restY = first->getPositionY();
    runner.drag({480, 500}, {480, 560});  // up by 60 shows more of the bottom
    EXPECT_NEAR(list->getScrollOffset(), 60, 1e-3);
    EXPECT_NEAR(first->getPositionY(), restY + 60, 1e-3);
    runner.drag({480, 500}, {480, 800});
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 110);
    runner.drag({480, 800}, {480, 200});
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0);
    // A drag that starts outside the list is not the list's.
    runner.drag({100, 500}, {100, 700});
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0);
}

// The wheel over a list that does not fit scrolls it, a step at a time, within its ends;
// away from the player shows what lies above. Elsewhere, or hidden, it does nothing.
TEST_F(ListViewTest, TheWheelScrollsAListThatDoesNotFitWhereTheMouseIs) {
    RefPtr<ListView> list = makeList(ListView::Direction::VERTICAL);
    for (int i = 0; i < 6; ++i)
        list->pushBackCustomItem(item("i" + std::to_string(i), Size(200, 120)));
    ASSERT_FLOAT_EQ(list->getMaxScrollOffset(), 370);
    struct Step {
        Vec2 at;
        float steps;
        float offset;
    };
    for (const Step& s :
         {Step{{480, 640}, -1, 60}, Step{{480, 640}, -2.5f, 210}, Step{{100, 640}, -1, 210},
          Step{{480, 500}, 1, 150}, Step{{480, 640}, -10, 370}, Step{{480, 640}, 10, 0}}) {
        runner.wheel(s.at, s.steps);
        EXPECT_NEAR(list->getScrollOffset(), s.offset, 1e-3) << s.steps << " at " << s.at.x;
    }
    list->setVisible(false);
    runner.wheel({480, 640}, -1);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0);
}

TEST_F(ListViewTest, WithClippingWhatLiesOutsideIsNeitherDrawnNorTouchable) {
    RefPtr<ListView> list = makeList(ListView::Direction::VERTICAL);
    list->setClippingEnabled(true);
    list->setItemsMargin(0);
    std::vector<int> clicks(4, 0);
    for (int i = 0; i < 4; ++i) {
        RefPtr<Button> b = Button::create("ui/button.png");  // 420 x 110, wider than the list
        b->setContentSize(Size(300, 150));
        b->setName("b" + std::to_string(i));
        b->addClickEventListener([&clicks, i](engine::Ref*) { ++clicks[i]; });
        list->pushBackCustomItem(b);
    }
    list->setScrollOffset(40);
    // Items at 290..440 (cut at 400), 140..290, -10..140 (cut at 0) and -160..-10 (outside)
    // in list space.
    uitest::RecordingCanvas canvas;
    uitest::drawScene(canvas);
    ASSERT_EQ(canvas.ops.size(), 3u);
    EXPECT_EQ(canvas.ops[0].size, Size(300, 110));  // cut at the top
    EXPECT_FLOAT_EQ(canvas.ops[0].toWorld.ty, 440 + 290);
    EXPECT_FLOAT_EQ(canvas.ops[0].source.origin.y, 40 * 110.f / 150);  // the image's top left out
    EXPECT_EQ(canvas.ops[1].size, Size(300, 150));
    EXPECT_EQ(canvas.ops[2].size, Size(300, 140));  // cut at the bottom
    EXPECT_FLOAT_EQ(canvas.ops[2].source.origin.y, 0);
    EXPECT_FLOAT_EQ(canvas.ops[2].source.size.height, 140 * 110.f / 150);

    tap(Vec2(480, 440 - 50));  // where b3 lies, below the list
    tap(Vec2(480, 440 + 5));   // the visible part of b2
    EXPECT_EQ(clicks, (std::vector<int>{0, 0, 1, 0}));
}

TEST_F(ListViewTest, TextScrollsOutOfAClippingListLineByLine) {
    RefPtr<ListView> list = makeList(ListView::Direction::VERTICAL);
    list->setClippingEnabled(true);
    RefPtr<engine::ui::Text> text = engine::ui::Text::create("one\ntwo\nthree\nfour", "", 100);
    list->pushBackCustomItem(text);  // 4 lines of 120 points: 480 in a 400 list
    uitest::RecordingCanvas canvas;
    uitest::drawScene(canvas);
    EXPECT_EQ(canvas.texts(), (std::vector<std::string>{"one", "two", "three"}));
    list->jumpToBottom();
    uitest::RecordingCanvas scrolled;
    uitest::drawScene(scrolled);
    EXPECT_EQ(scrolled.texts(), (std::vector<std::string>{"two", "three", "four"}));
}
