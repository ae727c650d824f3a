#include "engine/backend/sdl/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/SdlTextMeasure.h"
#include "support/TempDir.h"

using engine::FontFiles;
using engine::FontLibrary;
using engine::TextAlign;
using engine::TextLayout;

namespace {

int widthOf(TTF_Font* font, const std::string& line) {
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(font, line.c_str(), &w, &h);
    return w;
}

// Columns of the painted block that hold any ink.
void inkColumns(SDL_Surface* s, int& first, int& last) {
    // Starts with an impossible range, so a surface without ink comes back with first greater than
    // last.
    first = s->w;
    last = -1;
    // Rows are stepped by pitch, in bytes, because a row may be longer than its visible pixels.
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // The top byte is read as alpha; the threshold of 64 leaves out the faintest pixels of
            // smoothed edges.
            if ((row[x] >> 24) > 64) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
}

class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test never closes this font; it comes from the fonts member, which lives as long as
        // the fixture.
        font = fonts.font(false, 32);
        ASSERT_NE(font, nullptr) << "DejaVu Sans should be installed (fonts-dejavu-core)";
    }
    FontLibrary fonts;
    TTF_Font* font = nullptr;
};

}  // namespace

TEST(FontLibrary, FindsDejaVuSansThroughFontconfig) {
    FontLibrary fonts;
    EXPECT_NE(fonts.fontFile(false).find("DejaVuSans"), std::string::npos) << fonts.fontFile(false);
    EXPECT_NE(fonts.fontFile(true).find("Bold"), std::string::npos) << fonts.fontFile(true);
    // Asking twice must give the same pointer, so an opened font is kept for its weight and size.
    EXPECT_EQ(fonts.font(false, 20), fonts.font(false, 20));
    EXPECT_NE(fonts.font(false, 20), fonts.font(true, 20));
}

// The files kept for the next run are used only while both are there and the note is
// what was written; anything else sends the lookup back to fontconfig.
TEST(FontFiles, AreRecalledOnlyWhileBothFilesAreThere) {
    testing_support::TempDir dir;
    dir.write("Regular.ttf", "outline");
    dir.write("Bold.ttf", "outline");
    const FontFiles both{dir.file("Regular.ttf"), dir.file("Bold.ttf")};
    const std::string memo = dir.file("store/FontFiles");
    both.keep(memo);
    FontFiles recalled;
    ASSERT_TRUE(FontFiles::recall(memo, recalled));
    EXPECT_EQ(recalled.regular, both.regular);
    EXPECT_EQ(recalled.bold, both.bold);

    struct Case {
        const char* what;
        std::string note;
    };
    // A valid note is two lines, the regular path and then the bold one, each naming an existing
    // file. The last case passes its length of 4, as the string would otherwise end at its leading
    // zero byte.
    const Case cases[] = {
        {"a file has gone", both.regular + "\n" + dir.file("Gone.ttf") + "\n"},
        {"one line", both.regular + "\n"},
        {"a folder named", dir.path() + "\n" + both.bold + "\n"},
        {"empty", ""},
        {"not text", std::string("\0\xff\n\x01", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("note", c.note);
        // The marker text shows that a failed recall leaves the caller's paths as they were.
        FontFiles got{"untouched", "untouched"};
        EXPECT_FALSE(FontFiles::recall(dir.file("note"), got));
        EXPECT_EQ(got.regular, "untouched");
    }
    EXPECT_FALSE(FontFiles::recall(dir.file("missing"), recalled));
    EXPECT_FALSE(FontFiles::recall("", recalled));
}

// A file that is not on the disk (a phone's fonts live in its package) is not kept.
TEST(FontFiles, KeepWritesNothingForAFileNotOnTheDisk) {
    testing_support::TempDir dir;
    dir.write("Regular.ttf", "outline");
    // The first file exists and the second does not, so one missing file is enough for nothing to
    // be written.
    FontFiles{dir.file("Regular.ttf"), "fonts/DejaVuSans-Bold.ttf"}.keep(dir.file("FontFiles"));
    FontFiles{"", ""}.keep(dir.file("FontFiles"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("FontFiles")));
}

// A label's lines are as high as the real measure gives an empty text.
TEST(SdlTextMeasure, AnEmptyTextIsOneLineHighAndNoWidth) {
    struct Case {
        float fontSize;
        bool bold;
    };
    for (const Case c : {Case{10, false}, Case{14.5f, false}, Case{20, true}, Case{36, false}}) {
        SCOPED_TRACE(c.fontSize);
        engine::TextStyle style;
        style.fontSize = c.fontSize;
        style.bold = c.bold;
        const engine::Size empty = engine::SdlTextMeasure::measure("", style);
        EXPECT_EQ(empty.width, 0);
        EXPECT_GT(empty.height, 0);
        EXPECT_EQ(empty.height, engine::SdlTextMeasure::measure("Ag", style).height);
        // The heights are compared exactly: two lines must be twice one line, with no rounding in
        // between, even at 14.5 points.
        EXPECT_EQ(2 * empty.height, engine::SdlTextMeasure::measure("gA\nAg", style).height);
    }
}

TEST_F(TextLayoutTest, LinesFollowNewlinesWhenNotWrapping) {
    // A width of 0 turns wrapping off. The empty middle line still counts, so the block is three
    // line skips high.
    TextLayout layout(font, "Score\n\nTime 00:42", 0);
    EXPECT_EQ(layout.lines(), (std::vector<std::string>{"Score", "", "Time 00:42"}));
    EXPECT_EQ(layout.width(), widthOf(font, "Time 00:42"));
    EXPECT_EQ(layout.height(), 3 * TTF_FontLineSkip(font));
}

TEST_F(TextLayoutTest, WrapsAtWordsWithinTheWidth) {
    const std::string text = "Move cards onto the foundations in order from ace to king";
    // Room for these four words plus 2 pixels, too little for "foundations", so the first break is
    // known in advance.
    const int width = widthOf(font, "Move cards onto the") + 2;
    TextLayout layout(font, text, width);
    ASSERT_GT(layout.lines().size(), 2u);
    EXPECT_EQ(layout.lines().front(), "Move cards onto the");
    std::string joined;
    for (const auto& line : layout.lines()) {
        EXPECT_LE(widthOf(font, line), width) << line;
        // Joining with single spaces gives the text back only if each break dropped one space and
        // no word was lost or repeated.
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, text);
    // A wrapped layout reports the width it was given, not that of its longest line.
    EXPECT_EQ(layout.width(), width);
}

TEST_F(TextLayoutTest, AWordWiderThanTheWidthIsCutBetweenCharacters) {
    const int width = widthOf(font, "WWW");
    TextLayout layout(font, "WWWWWWW\xC3\x89\xC3\x89", width);  // two É at the end
    std::string joined;
    for (const auto& line : layout.lines()) {
        EXPECT_LE(widthOf(font, line), width) << line;
        joined += line;
    }
    EXPECT_EQ(joined, "WWWWWWW\xC3\x89\xC3\x89");
    // Three W fit on a line, so the seven W alone take three lines: 3, 3 and 1.
    EXPECT_GE(layout.lines().size(), 3u);
}

TEST_F(TextLayoutTest, PaintsWhiteInkPlacedByAlignment) {
    const int width = 400;
    int left[3];
    int right[3];
    const TextAlign aligns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
    for (int i = 0; i < 3; ++i) {
        TextLayout layout(font, "Hint", width);
        SDL_Surface* s = layout.paint(aligns[i]);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, width);
        EXPECT_EQ(s->h, layout.height());
        // The results are stored in the order of aligns: 0 is left, 1 centre and 2 right.
        inkColumns(s, left[i], right[i]);
        SDL_FreeSurface(s);
    }
    EXPECT_LT(left[0], 10);
    EXPECT_GT(right[2], width - 10);
    // The right margin is counted from the last column, 399: ink ending at column 230 would leave
    // 169.
    EXPECT_NEAR(left[1], width - 1 - right[1], 6);  // centred: equal margins
}

TEST_F(TextLayoutTest, EmptyTextPaintsNothing) {
    TextLayout layout(font, "", 0);
    EXPECT_EQ(layout.width(), 0);
    EXPECT_EQ(layout.paint(TextAlign::Left), nullptr);
    TextLayout missingFont(nullptr, "text", 0);
    EXPECT_EQ(missingFont.paint(TextAlign::Left), nullptr);
}

// A text painted without being measured first (a new clock reading) is the block the
// measure gives, pixel for pixel the picture painted after measuring.
TEST_F(TextLayoutTest, PaintingUnmeasuredGivesTheMeasuredBlock) {
    const char* texts[] = {"0:21", "Score\n\nTime 00:42", "\n", "D\xC3\xA9j\xC3\xA0 vu", "AV\nWA"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        TextLayout measured(font, text, 0);
        // Asking for the width first makes this layout measure before it paints, while the
        // temporary one below paints straight away.
        const int width = measured.width();
        SDL_Surface* after = measured.paint(TextAlign::Center);
        SDL_Surface* fresh = TextLayout(font, text, 0).paint(TextAlign::Center);
        // The text "\n" comes here: two empty lines have height but no width, so there is no
        // surface to compare or free.
        if (width == 0) {
            EXPECT_EQ(after, nullptr);
            EXPECT_EQ(fresh, nullptr);
            continue;
        }
        ASSERT_NE(after, nullptr);
        ASSERT_NE(fresh, nullptr);
        int widest = 0;
        // The expected width is worked out from SDL_ttf line by line, not taken from the layout
        // being tested.
        for (const auto& line : measured.lines()) widest = std::max(widest, widthOf(font, line));
        EXPECT_EQ(width, widest);
        EXPECT_EQ(fresh->w, width);
        EXPECT_EQ(fresh->h, measured.height());
        ASSERT_EQ(after->w, fresh->w);
        // The byte comparison below covers whole rows, so both surfaces must have the same pitch
        // first.
        ASSERT_EQ(after->pitch, fresh->pitch);
        EXPECT_EQ(0, std::memcmp(after->pixels, fresh->pixels,
                                 static_cast<std::size_t>(fresh->pitch) * fresh->h));
        SDL_FreeSurface(after);
        SDL_FreeSurface(fresh);
    }
}
