/*
 * Feeds layout text to LayoutLoader and checks the nodes, their properties and the log messages
 * that come of it. A large fixture covers the good case, and the tests after it use short texts
 * with a single fault each. The second argument of createNodeFromString is the file name to put in
 * messages, which is how a warning comes to read "layout.csb:3: ...". A bad line costs its node
 * and all below it, an unknown key costs only a warning, and a bad root or an empty layout gives
 * no tree at all.
 */
#include "engine/ui/LayoutLoader.h"

#include <gtest/gtest.h>

#include <string>

#include "UiTest.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"

using engine::Node;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;
using engine::ui::LayoutLoader;
using engine::ui::seekWidget;
using testing_support::LogCapture;

namespace {

class LayoutLoaderTest : public uitest::UiTest {};

const char* const kFixture = R"(# a small screen
Node name=root size=960,1280
  Node name=bottom x=480 y=50
    Button name=Button_Hint x=180 y=5 normal=play/icHint.png
    Button name=Button_Show pos=420,100 size=80,80 normal=play/btnShow.png zoom=0.2 pressedAction=false text=Go fontSize=30 titleColor=1,2,3 bold=true
  Text name=Text_Score x=510 y=1230 anchor=1,0.5 text="0 points" fontSize=36 color=255,0,0 align=right width=200
  Text name=Text_Help width=300
    | Two lines
    | make one.
  ImageView name=preview size=50,70 image=cards/skin1.png rect=0,420,99,140 visible=false z=-1 tag=7 opacity=128 scale=0.5
  CheckBox name=CheckBox_1Draw background=ui/radioOff.png cross=ui/radioOn.png selected=true enabled=false
  ListView name=ListView_Bg size=740,160 direction=horizontal margin=22 clip=true
    CheckBox name=CheckBox_Bg1 size=105,140
    CheckBox name=CheckBox_Bg2 size=105,140
  LoadingBar name=LoadingBar size=260,24 percent=40 fill=90,200,90,255
  Rect name=dim x=480 y=640 size=960,1280 color=0,0,0,150 touch=false
  Sprite name=flag image=flag/gb.png rotation=15
)";

}  // namespace

TEST_F(LayoutLoaderTest, BuildsTheTreeWithKindsNamesAndPlaces) {
    // In place before the load, so that it sees the loader's own messages.
    LogCapture log;
    RefPtr<Node> root = LayoutLoader::createNodeFromString(kFixture, "fixture.csb");
    ASSERT_TRUE(root);
    EXPECT_EQ(log.countAtLeast(engine::Log::Level::Warning), 0u) << log.text();
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(960, 1280));
    // The root keeps its anchor at the lower left corner, while a button without an anchor key
    // gets its middle, as Button_Hint shows below.
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));

    Node* bottom = root->getChildByName("bottom");
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->getPosition(), Vec2(480, 50));
    auto* hint = dynamic_cast<engine::ui::Button*>(bottom->getChildByName("Button_Hint"));
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->getPosition(), Vec2(180, 5));
    EXPECT_EQ(hint->getContentSize(), Size(96, 96));  // from the image
    EXPECT_EQ(hint->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(hint->getNormalFile(), "play/icHint.png");

    // Found from the root although it sits inside "bottom": seekWidget searches the levels below
    // too, whereas the getChildByName calls here start from the direct parent.
    auto* show = seekWidget<engine::ui::Button>(root, "Button_Show");
    ASSERT_TRUE(show);
    // The fixture gives this place as pos=420,100, the short form of an x and a y key.
    EXPECT_EQ(show->getPosition(), Vec2(420, 100));
    EXPECT_EQ(show->getContentSize(), Size(80, 80));
    EXPECT_FLOAT_EQ(show->getZoomScale(), 0.2f);
    EXPECT_FALSE(show->isPressedActionEnabled());
    EXPECT_EQ(show->getTitleText(), "Go");
    EXPECT_FLOAT_EQ(show->getTitleFontSize(), 30);
    EXPECT_EQ(show->getTitleColor(), (engine::Color3B{1, 2, 3}));
    EXPECT_TRUE(show->getTitleRenderer()->isBold());

    auto* score = dynamic_cast<engine::ui::Text*>(root->getChildByName("Text_Score"));
    ASSERT_TRUE(score);
    EXPECT_EQ(score->getString(), "0 points");
    EXPECT_FLOAT_EQ(score->getFontSize(), 36);
    // The fixture gives three numbers, so the alpha is filled in as 255. The fill of "dim" further
    // down gives four and keeps its own alpha of 150.
    EXPECT_EQ(score->getTextColor(), engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(score->getTextHorizontalAlignment(), engine::TextAlign::Right);
    EXPECT_FLOAT_EQ(score->getTextAreaWidth(), 200);
    EXPECT_EQ(score->getAnchorPoint(), Vec2(1, 0.5f));
    // The two lines marked with a bar in the fixture become one text, joined by a space, just as
    // if a text key had held it.
    EXPECT_EQ(seekWidget<engine::ui::Text>(root, "Text_Help")->getString(), "Two lines make one.");

    auto* preview = dynamic_cast<engine::ui::ImageView*>(root->getChildByName("preview"));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->getContentSize(), Size(50, 70));  // the size wins over the image's
    EXPECT_EQ(preview->getTextureRect(), engine::Rect(0, 420, 99, 140));
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(preview->getLocalZOrder(), -1);
    EXPECT_EQ(preview->getTag(), 7);
    EXPECT_EQ(preview->getOpacity(), 128);
    EXPECT_FLOAT_EQ(preview->getScale(), 0.5f);

    auto* draw1 = dynamic_cast<engine::ui::CheckBox*>(root->getChildByName("CheckBox_1Draw"));
    ASSERT_TRUE(draw1);
    EXPECT_TRUE(draw1->isSelected());
    EXPECT_FALSE(draw1->isEnabled());
    EXPECT_EQ(draw1->getContentSize(), Size(64, 64));

    auto* list = dynamic_cast<engine::ui::ListView*>(root->getChildByName("ListView_Bg"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getDirection(), engine::ui::ListView::Direction::HORIZONTAL);
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 22);
    EXPECT_TRUE(list->isClippingEnabled());
    ASSERT_TRUE(list->getChildByName("CheckBox_Bg2"));
    // The list places its items itself: the first is 105 wide, then come the margin of 22 and half
    // of this item's own width, 52.5, which makes x 179.5. The y of 80 is half of the list's
    // height of 160.
    EXPECT_EQ(list->getChildByName("CheckBox_Bg2")->getPosition(), Vec2(105 + 22 + 52.5f, 80));

    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(root->getChildByName("LoadingBar"));
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->getPercent(), 40);
    EXPECT_EQ(bar->getFillColor(), engine::Color4B(90, 200, 90, 255));

    auto* dim = dynamic_cast<engine::ui::ColorRect*>(root->getChildByName("dim"));
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->getFillColor(), engine::Color4B(0, 0, 0, 150));
    EXPECT_FALSE(dim->isTouchEnabled());

    auto* flag = dynamic_cast<engine::Sprite*>(root->getChildByName("flag"));
    ASSERT_TRUE(flag);
    // No size is given for the flag, so this is the size of its image.
    EXPECT_EQ(flag->getContentSize(), Size(80, 54));
    EXPECT_FLOAT_EQ(flag->getRotation(), 15);
}

// Each case puts one bad line in the middle of a layout that is otherwise good, then checks that
// the message names the line and the value, and that only this part of the tree is lost.
TEST_F(LayoutLoaderTest, ReportsBadLinesWithFileAndLineAndSkipsThemWithTheirChildren) {
    struct Case {
        const char* name;
        const char* line;  // written as line 3, with one child on line 4
        const char* message;
    };
    // Several values lie only just outside what is allowed: 256 is the first opacity past 255, and
    // the rect and the anchor are each one number short. Others are well-formed numbers that are
    // refused for their size alone.
    const Case cases[] = {
        {"unknown kind", "  Buton name=bad", "layout.csb:3: unknown kind 'Buton'"},
        {"bad number", "  Node name=bad x=12px", "layout.csb:3: bad value '12px' for x"},
        {"bad pair", "  Node name=bad anchor=0.5", "layout.csb:3: bad value '0.5' for anchor"},
        {"bad bool", "  Node name=bad visible=yes", "layout.csb:3: bad value 'yes' for visible"},
        {"colour out of range", "  Text name=bad color=300,0,0",
         "layout.csb:3: bad value '300,0,0' for color"},
        {"bad align", "  Text name=bad align=middle", "layout.csb:3: bad value 'middle' for align"},
        {"bad opacity", "  Node name=bad opacity=256", "layout.csb:3: bad value '256' for opacity"},
        {"bad direction", "  ListView name=bad direction=up",
         "layout.csb:3: bad value 'up' for direction"},
        {"bad rect", "  ImageView name=bad rect=0,0,10",
         "layout.csb:3: bad value '0,0,10' for rect"},
        {"syntax", "  Node name=bad junk", "layout.csb:3: expected key=value"},
        // Numbers past any screen: a scale of 3e38 turned into NaN pixels while drawing.
        {"huge scale", "  Node name=bad scale=3e38", "layout.csb:3: bad value '3e38' for scale"},
        {"large scale", "  Node name=bad scaleX=1000", "layout.csb:3: bad value '1000' for scaleX"},
        {"huge zoom", "  Button name=bad zoom=1e9", "layout.csb:3: bad value '1e9' for zoom"},
        {"far position", "  Node name=bad x=1e12", "layout.csb:3: bad value '1e12' for x"},
        {"huge size", "  Node name=bad size=1e20,5", "layout.csb:3: bad value '1e20,5' for size"},
        {"huge font", "  Text name=bad fontSize=1e9", "layout.csb:3: bad value '1e9' for fontSize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        std::string text = std::string("Node name=root\n  Node name=before\n") + c.line +
                           "\n    Node name=child\n  Node name=after\n";
        RefPtr<Node> root = LayoutLoader::createNodeFromString(text, "layout.csb");
        ASSERT_TRUE(root);
        EXPECT_TRUE(log.contains(c.message)) << log.text();
        // Exactly one warning: the child goes with its parent and is not reported separately.
        EXPECT_EQ(log.countAtLeast(engine::Log::Level::Warning), 1u) << log.text();
        EXPECT_TRUE(root->getChildByName("before"));
        EXPECT_TRUE(root->getChildByName("after"));
        // Searches the whole tree and not just the root's children, so a skipped node that had
        // been hung somewhere else would be found.
        EXPECT_FALSE(engine::ui::seekWidgetByName(root, "bad"));
        EXPECT_FALSE(engine::ui::seekWidgetByName(root, "child"));
    }
}

// The misspelt key comes before the good one, so the test also shows that the keys after a bad one
// are still read and applied.
TEST_F(LayoutLoaderTest, AnUnknownKeyIsReportedButTheNodeStays) {
    LogCapture log;
    RefPtr<Node> root = LayoutLoader::createNodeFromString(
        "Node name=root\n  Text name=t txet=oops text=ok\n", "keys.csb");
    ASSERT_TRUE(root);
    EXPECT_TRUE(log.contains("keys.csb:2: unknown key 'txet' for Text")) << log.text();
    auto* t = dynamic_cast<engine::ui::Text*>(root->getChildByName("t"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getString(), "ok");
}

TEST_F(LayoutLoaderTest, AMissingFileOrAnEmptyLayoutGivesNoTree) {
    {
        // Each half has a block and a capture of its own, so the message from the first can't
        // satisfy the check in the second.
        LogCapture log;
        EXPECT_FALSE(LayoutLoader::createNode("NoSuchLayer.csb"));
        EXPECT_EQ(log.countAtLeast(engine::Log::Level::Warning), 1u);
        EXPECT_TRUE(log.contains("NoSuchLayer.csb")) << log.text();
    }
    {
        LogCapture log;
        // A comment is not a node, so this text counts as empty; the message must still say which
        // file it was.
        EXPECT_FALSE(LayoutLoader::createNodeFromString("# nothing\n", "empty.csb"));
        EXPECT_TRUE(log.contains("empty.csb")) << log.text();
    }
}

// Where a bad child costs only its own part, a bad root leaves nothing to hang the rest on. Its
// child, which is good in itself, must not move up to become the root.
TEST_F(LayoutLoaderTest, ABadRootGivesNoTree) {
    LogCapture log;
    EXPECT_FALSE(LayoutLoader::createNodeFromString("Panel name=root\n  Node name=a\n", "r.csb"));
    EXPECT_TRUE(log.contains("r.csb:1: unknown kind 'Panel'")) << log.text();
}
