/*
 * Checks how text is broken into lines, measured and drawn. The layout tests work on strings
 * alone: a layout takes a text and a style, asks the measure for sizes and keeps the lines and the
 * block size. The label tests go through the node, which has to refresh its size after a setter
 * call and place its lines on a canvas. Expected numbers come from the default estimate, so a test
 * that installs another measure must put the default back before it ends.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/ui/TextLayout.h"

using engine::RefPtr;
using engine::Size;
using engine::TextAlign;
using engine::TextMeasure;
using engine::TextStyle;
using engine::ui::Text;
using engine::ui::TextLayout;

namespace {

// The default estimate: 0.6 em a character, 1.2 em a line. At 20 points a character is
// 12 points wide and a line 24 high.
TextStyle style(float width = 0) {
    TextStyle s;
    s.fontSize = 20;
    s.width = width;
    return s;
}

// Returns the text of the lines alone, which lets a case be written as a plain list. A width of 0
// means no wrapping.
std::vector<std::string> linesOf(const std::string& text, float width) {
    std::vector<std::string> out;
    TextLayout layout(text, style(width));
    for (const auto& line : layout.lines()) out.push_back(line.text);
    return out;
}

// Label tests need the director and scene from the base; the layout tests do without and use plain
// TEST.
class TextTest : public uitest::UiTest {};

}  // namespace

TEST(TextLayout, WrapsBetweenWordsAtTheWidth) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // "one two" takes 7 x 12 = 84 points and "one two three" 156, too wide for 130. "three four"
    // takes exactly 120. A double space becomes one when wrapping, an over-long word starts on a
    // line of its own, and an empty text still has one empty line.
    const Case cases[] = {
        {"Hello", 0, {"Hello"}},
        {"one two three four", 0, {"one two three four"}},
        {"one two three four", 130, {"one two", "three four"}},
        {"one two three four", 120, {"one two", "three four"}},  // exactly full still fits
        {"one  two", 130, {"one two"}},
        {"abcdefghijklmnop", 60, {"abcde", "fghij", "klmno", "p"}},  // a word too long is cut
        {"ab abcdefghij", 60, {"ab", "abcde", "fghij"}},
        {"first\n\nthird", 0, {"first", "", "third"}},
        {"one two\nthree", 1000, {"one two", "three"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(linesOf(c.text, c.width), c.lines);
    }
}

TEST(TextLayout, CutsBetweenCharactersNotBytes) {
    // Four two-byte characters, two to a line.
    EXPECT_EQ(linesOf("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 24),
              (std::vector<std::string>{"\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9"}));
}

TEST(TextLayout, BlockSizeIsTheWrapWidthOrTheWidestLine) {
    EXPECT_EQ(TextLayout("Hello", style()).size(), Size(60, 24));
    EXPECT_EQ(TextLayout("ab\nabcd", style()).size(), Size(48, 48));
    // The block is 130 wide although its widest line is 120: with a wrap width set, that width
    // counts, which gives alignment its room.
    EXPECT_EQ(TextLayout("one two three four", style(130)).size(), Size(130, 48));
    EXPECT_EQ(TextLayout("", style()).size(), Size(0, 24));  // an empty label keeps a line
}

TEST(TextLayout, FollowsTheInstalledMeasure) {
    TextMeasure::install([](const std::string& s, const TextStyle&) {
        return Size(10.f * static_cast<float>(s.size()), 30);
    });
    TextLayout layout("aa bb cc", style(50));
    // The measure is shared by the whole process, so it is reset before the first assertion; a
    // failing ASSERT would otherwise leave it in place for later tests.
    TextMeasure::install(nullptr);
    ASSERT_EQ(layout.lines().size(), 2u);
    EXPECT_EQ(layout.lines()[0].text, "aa bb");
    // The size must come from the measure in force when the layout was built: 2 x 30 = 60. The
    // default estimate would give 48.
    EXPECT_EQ(layout.size(), Size(50, 60));
}

// Each text measured is shaped by the real measure, the costly part of setting a label:
// an unwrapped line is measured once, and its height comes from an empty text.
TEST(TextLayout, MeasuresOnlyTheLinesItHolds) {
    std::vector<std::string> measured;
    // The lambda refers to a local list and has to be uninstalled before that list goes away. It
    // answers 31 for real text and 30 for empty text, so the height shows which one was used.
    TextMeasure::install([&](const std::string& s, const TextStyle&) {
        measured.push_back(s);
        return Size(10.f * static_cast<float>(s.size()), s.empty() ? 30.f : 31.f);
    });
    TextLayout layout("12:34\n\nScore", style());
    TextMeasure::install(nullptr);
    // The empty middle line is not measured again; it takes its height from the first call.
    EXPECT_EQ(measured, (std::vector<std::string>{"", "12:34", "Score"}));
    EXPECT_EQ(layout.size(), Size(50, 90));  // three lines of the empty text's height
}

TEST_F(TextTest, ContentSizeFollowsStringFontAndWidth) {
    RefPtr<Text> t = Text::create("Score", "", 20);
    EXPECT_EQ(t->getContentSize(), Size(60, 24));
    // The size is read straight after each setter, with no frame in between, so it must be up to
    // date at once.
    t->setString("0");
    EXPECT_EQ(t->getContentSize(), Size(12, 24));
    t->setFontSize(40);
    EXPECT_EQ(t->getContentSize(), Size(24, 48));
    t->setString("one two three four");
    t->setFontSize(20);
    t->setTextAreaWidth(130);
    EXPECT_EQ(t->getContentSize(), Size(130, 48));
}

TEST_F(TextTest, DrawsEachLineAlignedInItsWidthFromTheTop) {
    struct Case {
        TextAlign align;
        float firstX, secondX;
    };
    // "one two" is 84 wide, "three four" 120, in a width of 130.
    const Case cases[] = {{TextAlign::Left, 0, 0},
                          {TextAlign::Center, (130 - 84) / 2.f, (130 - 120) / 2.f},
                          {TextAlign::Right, 130 - 84, 130 - 120}};
    for (const Case& c : cases) {
        RefPtr<Text> t = Text::create("one two three four", "", 20);
        t->setTextAreaWidth(130);
        t->setTextHorizontalAlignment(c.align);
        // Puts the lower left corner of the block at (100, 200). With y pointing up, the second
        // line sits at 200 and the first one line height above, at 224.
        t->setAnchorPoint({0, 0});
        t->setPosition(100, 200);
        scene->addChild(t);
        uitest::RecordingCanvas canvas;
        uitest::drawScene(canvas);
        ASSERT_EQ(canvas.texts(), (std::vector<std::string>{"one two", "three four"}));
        EXPECT_FLOAT_EQ(canvas.ops[0].toWorld.tx, 100 + c.firstX);
        EXPECT_FLOAT_EQ(canvas.ops[0].toWorld.ty, 200 + 24);
        EXPECT_FLOAT_EQ(canvas.ops[1].toWorld.tx, 100 + c.secondX);
        EXPECT_FLOAT_EQ(canvas.ops[1].toWorld.ty, 200);
        // Without this, the next case would find the lines of this one first on its canvas.
        t->removeFromParent();
    }
}

TEST_F(TextTest, ColourIsTheTextColourTintedByTheNodeAndFadedByOpacity) {
    RefPtr<Text> t = Text::create("7", "", 20);
    t->setTextColor(engine::Color4B(200, 100, 50, 128));
    t->setColor({255, 128, 0});
    t->setOpacity(127);
    scene->addChild(t);
    uitest::RecordingCanvas canvas;
    uitest::drawScene(canvas);
    ASSERT_EQ(canvas.ops.size(), 1u);
    // Tinting multiplies channel by channel: 200 x 255/255 = 200, 100 x 128/255 = 50 and 50 x 0 =
    // 0. The alpha of the text colour joins the node's opacity, giving about 0.25.
    EXPECT_EQ(canvas.ops[0].color, (engine::Color3B{200, 50, 0}));
    EXPECT_NEAR(canvas.ops[0].opacity, 127 / 255.f * 128 / 255.f, 1e-4);
}
