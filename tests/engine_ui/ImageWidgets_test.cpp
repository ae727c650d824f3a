/*
 * Checks the size and the drawn part of the image for the image view and the loading bar. Each
 * test adds a widget to the scene, draws it into a recording canvas and compares the source
 * rectangle, the size and the position of the recorded operation.
 */
#include <gtest/gtest.h>

#include "UiTest.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"

using engine::Rect;
using engine::RefPtr;
using engine::Size;
using engine::ui::ImageView;
using engine::ui::LoadingBar;

namespace {

class ImageWidgetsTest : public uitest::UiTest {
  protected:
    // A new canvas for each call, so the operations are those of one drawing alone.
    uitest::RecordingCanvas drawn() {
        uitest::RecordingCanvas canvas;
        uitest::drawScene(canvas);
        return canvas;
    }
};

}  // namespace

TEST_F(ImageWidgetsTest, AnImageViewShowsOneCellOfASheet) {
    // The ace of spades of a face sheet, as the settings dialog previews a card face.
    RefPtr<ImageView> view = ImageView::create("cards/skin1.png");
    ASSERT_TRUE(view->getTexture());
    EXPECT_EQ(view->getContentSize(), Size(1287, 560));
    // The sheet of 1287 x 560 holds 13 columns of 99 and 4 rows of 140; y = 420 is the last row
    // and x = 0 its first cell. Without a fixed size, the view takes on the size of the cell.
    view->setTextureRect(Rect(0, 420, 99, 140));
    EXPECT_EQ(view->getContentSize(), Size(99, 140));
    view->setPosition(200, 300);
    scene->addChild(view);
    auto canvas = drawn();
    ASSERT_EQ(canvas.ops.size(), 1u);
    EXPECT_EQ(canvas.ops[0].source, Rect(0, 420, 99, 140));
    EXPECT_EQ(canvas.ops[0].size, Size(99, 140));
    // The view is anchored at its centre, so its left edge lies half of 99 before x = 200.
    EXPECT_FLOAT_EQ(canvas.ops[0].toWorld.tx, 200 - 49.5f);

    // A fixed size stretches the cell instead.
    view->setContentSize(Size(50, 70));
    view->loadTexture("cards/skin2.png");
    view->setTextureRect(Rect(0, 420, 99, 140));
    // A size set by hand survives both the new texture and the new rectangle.
    EXPECT_EQ(view->getContentSize(), Size(50, 70));
    EXPECT_EQ(drawn().ops.at(0).size, Size(50, 70));
}

TEST_F(ImageWidgetsTest, AMissingImageDrawsNothing) {
    RefPtr<ImageView> view = ImageView::create("ui/none.png");
    EXPECT_FALSE(view->getTexture());
    EXPECT_EQ(view->getContentSize(), Size(0, 0));
    scene->addChild(view);
    EXPECT_TRUE(drawn().ops.empty());
}

TEST_F(ImageWidgetsTest, ALoadingBarShowsItsShareFromTheLeftOrTheRight) {
    RefPtr<LoadingBar> bar = LoadingBar::create("ui/button.png", 25);  // 420 x 110
    // Puts the bar's own origin at its position, so the offsets below can be read directly.
    bar->setAnchorPoint({0, 0});
    bar->setPosition(100, 100);
    scene->addChild(bar);
    auto canvas = drawn();
    ASSERT_EQ(canvas.ops.size(), 1u);
    // 25 percent of 420 is 105. The image is cut to that width, not squeezed into it.
    EXPECT_EQ(canvas.ops[0].source, Rect(0, 0, 105, 110));
    EXPECT_EQ(canvas.ops[0].size, Size(105, 110));
    EXPECT_FLOAT_EQ(canvas.ops[0].toWorld.tx, 100);

    bar->setDirection(LoadingBar::Direction::RIGHT);
    canvas = drawn();
    // From the right, the cut starts at 420 - 105 = 315, and the drawing moves by the same 315 to
    // end at the bar's right edge.
    EXPECT_EQ(canvas.ops.at(0).source, Rect(315, 0, 105, 110));
    EXPECT_FLOAT_EQ(canvas.ops.at(0).toWorld.tx, 100 + 315);

    // Values below 0 are clamped to 0 and those above 100 to 100. At 0 no operation is recorded,
    // not even an empty one.
    for (float p : {-5.f, 0.f}) {
        bar->setPercent(p);
        EXPECT_FLOAT_EQ(bar->getPercent(), 0);
        EXPECT_TRUE(drawn().ops.empty());
    }
    bar->setPercent(250);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
}

TEST_F(ImageWidgetsTest, ALoadingBarWithoutAnImageFillsItsShare) {
    RefPtr<LoadingBar> bar = LoadingBar::create();
    bar->setContentSize(Size(260, 24));
    bar->setFillColor(engine::Color4B(90, 200, 90, 255));
    // Ten cards of 52, as the match display shows them.
    bar->setPercent(static_cast<float>(10 / 0.52));
    scene->addChild(bar);
    auto canvas = drawn();
    ASSERT_EQ(canvas.ops.size(), 1u);
    EXPECT_EQ(canvas.ops[0].what, "rect");
    EXPECT_NEAR(canvas.ops[0].size.width, 50, 1e-3);
    EXPECT_EQ(canvas.ops[0].color, (engine::Color3B{90, 200, 90}));
}
