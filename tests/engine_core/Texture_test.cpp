#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture.h"
#include "engine/core/TextureCache.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "support/TempDir.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::RecordingCanvas;

namespace {

// An uncompressed 24-bit BMP, which SDL_image reads like any other image.
std::string bmp(int width, int height) {
    int rowBytes = (width * 3 + 3) / 4 * 4;
    int dataBytes = rowBytes * height;
    std::string out;
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    out += "BM";
    put(static_cast<std::uint32_t>(54 + dataBytes), 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(static_cast<std::uint32_t>(dataBytes), 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    out.append(static_cast<std::size_t>(dataBytes), '\x7f');
    return out;
}

class TextureTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir.write("cards/sheet.bmp", bmp(198, 280));
        FileUtils::getInstance()->setSearchPaths({dir.path()});
        Log::setSink([this](Log::Level, const std::string& tag, const std::string& message) {
            logged.push_back(tag + ": " + message);
        });
    }
    void TearDown() override {
        Log::setSink(nullptr);
        FileUtils::getInstance()->setSearchPaths({});
        EngineTest::TearDown();
    }
    testing_support::TempDir dir;
    std::vector<std::string> logged;
};

TEST_F(TextureTest, ImagesLoadOnceAndMeasureInPoints) {
    TextureCache* cache = director()->getTextureCache();
    Texture* texture = cache->addImage("cards/sheet.bmp");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelSize(), Size(198, 280));
    EXPECT_EQ(texture->getContentSize(), Size(99, 140));  // two pixels per point
    EXPECT_EQ(cache->addImage("cards/sheet.bmp"), texture);
    EXPECT_EQ(cache->getTextureForKey("cards/sheet.bmp"), texture);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_TRUE(logged.empty());
}

TEST_F(TextureTest, SpriteShowsAWholeImageOrACell) {
    RefPtr<Sprite> whole = Sprite::create("cards/sheet.bmp");
    EXPECT_EQ(whole->getContentSize(), Size(99, 140));
    EXPECT_EQ(whole->getTextureRect(), Rect(0, 0, 99, 140));
    RefPtr<Sprite> cell = Sprite::create("cards/sheet.bmp", Rect(49.5f, 70, 49.5f, 70));
    EXPECT_EQ(cell->getContentSize(), Size(49.5f, 70));
    cell->setPosition(100, 100);
    RecordingCanvas canvas;
    cell->visit(canvas, AffineTransform{}, 1.0f);
    ASSERT_EQ(canvas.ops.size(), 1u);
    EXPECT_EQ(canvas.ops[0].source, Rect(49.5f, 70, 49.5f, 70));
    EXPECT_EQ(canvas.ops[0].size, Size(49.5f, 70));
    // Anchored at the centre: the cell's bottom-left corner sits half a cell down-left.
    EXPECT_EQ(canvas.ops[0].toWorld.apply({0, 0}), Vec2(75.25f, 65));
    cell->setTextureRect(Rect(0, 0, 10, 20));
    EXPECT_EQ(cell->getContentSize(), Size(10, 20));
}

TEST_F(TextureTest, MissingImageLogsOnceAndDrawsNothing) {
    RefPtr<Sprite> lost = Sprite::create("play/nothing.png");
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->getTexture(), nullptr);
    EXPECT_EQ(lost->getContentSize(), Size(0, 0));
    RefPtr<Sprite> lostCell = Sprite::create("play/nothing.png", Rect(0, 0, 99, 140));
    EXPECT_EQ(lostCell->getContentSize(), Size(99, 140));
    lost->setTexture("play/nothing.png");
    RecordingCanvas canvas;
    lost->visit(canvas, AffineTransform{}, 1.0f);
    lostCell->visit(canvas, AffineTransform{}, 1.0f);
    EXPECT_TRUE(canvas.ops.empty());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("play/nothing.png"), std::string::npos);
    // A file that is there but is no image is missing too.
    dir.write("broken.png", "not an image");
    EXPECT_EQ(director()->getTextureCache()->addImage("broken.png"), nullptr);
    EXPECT_EQ(logged.size(), 2u);
}

}  // namespace
