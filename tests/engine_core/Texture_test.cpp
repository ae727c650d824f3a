/*
 * Checks how image files become textures and sprites, using small BMP and PNG files built byte by
 * byte in memory and written to a temporary directory. The fixture makes that directory the search
 * path and collects log lines, so a test can name images by relative path and count what was
 * reported. The tests go through the director's texture cache, sprites drawn on a recording
 * canvas, and direct loading from a file.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
    // BMP rows are padded to a multiple of four bytes: 198 pixels take 594 bytes, stored as 596.
    int rowBytes = (width * 3 + 3) / 4 * 4;
    int dataBytes = rowBytes * height;
    std::string out;
    // Writes the low bytes of v, least significant first, as BMP headers need.
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    out += "BM";
    // The pixels start at byte 54, after a 14-byte file header and a 40-byte info header, so the
    // file size is 54 plus the data.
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

// The checksum that ends each PNG chunk, worked out bit by bit without a table. A reader may
// reject a chunk whose checksum is wrong, which would hide the failure a test is after.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= static_cast<unsigned char>(ch);
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is applied only for a set bit.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// An RGBA PNG, the format of every game image, with its pixel data in stored (uncompressed)
// deflate blocks so that no compressor is needed here.
std::string png(int width, int height, int claimedWidth = -1, int claimedHeight = -1) {
    // PNG numbers are big-endian, the reverse of the BMP fields above.
    auto be32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    // The length counts the data alone, while the checksum covers the type as well.
    auto chunk = [&](const std::string& type, const std::string& data) {
        return be32(static_cast<std::uint32_t>(data.size())) + type + data +
               be32(crc32(type + data));
    };
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');  // no filter
        for (int x = 0; x < width; ++x) raw += std::string{'\x10', '\x20', '\x30', '\x7f'};
    }
    std::string z = "\x78\x01";
    // A stored block holds at most 65535 bytes, so longer data is split. A 120 by 60 image has 60
    // rows of 481 bytes, 28860 in all, and fits in one block.
    for (std::size_t at = 0; at < raw.size(); at += 65535) {
        std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        // Only the last block carries the final flag; without it a decoder would look for another
        // block.
        z.push_back(at + n == raw.size() ? '\x01' : '\x00');
        auto len = static_cast<std::uint16_t>(n);
        // The length goes low byte first, followed by its complement: 28860 is BC 70, then 43 8F.
        z += std::string{static_cast<char>(len & 0xFF), static_cast<char>(len >> 8),
                         static_cast<char>(~len & 0xFF), static_cast<char>((~len >> 8) & 0xFF)};
        z += raw.substr(at, n);
    }
    // The Adler-32 sum that closes a zlib stream. It covers the raw rows with their filter bytes,
    // not the block headers.
    std::uint32_t a = 1, b = 0;
    for (char ch : raw) {
        a = (a + static_cast<unsigned char>(ch)) % 65521;
        b = (b + a) % 65521;
    }
    z += be32((b << 16) | a);
    // A header may claim another size than its pixels hold, as a hostile file does.
    std::string header =
        be32(static_cast<std::uint32_t>(claimedWidth >= 0 ? claimedWidth : width)) +
        be32(static_cast<std::uint32_t>(claimedHeight >= 0 ? claimedHeight : height)) +
        std::string("\x08\x06\0\0\0", 5);
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", z) + chunk("IEND", "");
}

// Each test starts with two readable images, a 198 by 280 sheet and a 120 by 60 picture, and an
// empty log.
class TextureTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir.write("cards/sheet.bmp", bmp(198, 280));
        dir.write("play/icRefresh.png", png(120, 60));
        FileUtils::getInstance()->setSearchPaths({dir.path()});
        Log::setSink([this](Log::Level, const std::string& tag, const std::string& message) {
            logged.push_back(tag + ": " + message);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is removed before the fixture and its log vector
        // go away.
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
    // A second request returns the very same object, and the count below stays at one.
    EXPECT_EQ(cache->addImage("cards/sheet.bmp"), texture);
    EXPECT_EQ(cache->getTextureForKey("cards/sheet.bmp"), texture);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    Texture* picture = cache->addImage("play/icRefresh.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getContentSize(), Size(60, 30));
    EXPECT_NE(picture->getId(), texture->getId());
    EXPECT_TRUE(logged.empty());
}

TEST_F(TextureTest, SpriteShowsAWholeImageOrACell) {
    RefPtr<Sprite> whole = Sprite::create("cards/sheet.bmp");
    EXPECT_EQ(whole->getContentSize(), Size(99, 140));
    EXPECT_EQ(whole->getTextureRect(), Rect(0, 0, 99, 140));
    // Both the rectangle and the sizes are in points: this is one quarter of the 99 by 140 sheet.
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
    // A missing image leaves the requested cell size in place, whereas the whole-image sprite
    // above has no size to take and stays at zero.
    EXPECT_EQ(lostCell->getContentSize(), Size(99, 140));
    lost->setTexture("play/nothing.png");
    RecordingCanvas canvas;
    lost->visit(canvas, AffineTransform{}, 1.0f);
    lostCell->visit(canvas, AffineTransform{}, 1.0f);
    EXPECT_TRUE(canvas.ops.empty());
    // Three requests for the same missing name gave one line, so the failure is remembered.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("play/nothing.png"), std::string::npos);
    // A file that is there but is no image is missing too.
    dir.write("broken.png", "not an image");
    EXPECT_EQ(director()->getTextureCache()->addImage("broken.png"), nullptr);
    EXPECT_EQ(logged.size(), 2u);
}

// A header claiming a huge picture had the decoder allocate for it (40 GB here) before a
// single row was read; a zero side is no picture either.
TEST_F(TextureTest, AnImageWhoseHeaderClaimsAnUnusableSizeIsRefusedBeforeDecoding) {
    // Each file holds pixels for 2 by 2 only; the size in its header is what differs. The wide one
    // would need just 65544 bytes at four per pixel, so its side alone must be enough for refusal.
    // In the BMP, bytes 18 to 21 are the width, overwritten with 100000 in little-endian order.
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"huge.png", png(2, 2, 100000, 100000)},
        {"wide.png", png(2, 2, 8193, 2)},
        {"empty.png", png(2, 2, 0, 2)},
        {"huge.bmp", bmp(2, 2).replace(18, 4, std::string("\xa0\x86\x01\x00", 4))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(c.name, c.bytes);
        std::string error;
        EXPECT_EQ(Texture::createWithFile(dir.file(c.name), &error), nullptr);
        EXPECT_NE(error.find("header says"), std::string::npos) << error;
        // Cleared so that the single line expected below comes from the cache request of this
        // case.
        logged.clear();
        EXPECT_EQ(director()->getTextureCache()->addImage(c.name), nullptr);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("header says"), std::string::npos) << logged[0];
    }
    // An honest header still loads, so the refusals above are not a failure of every PNG made
    // here.
    std::string error;
    EXPECT_TRUE(Texture::createWithFile(dir.file("play/icRefresh.png"), &error)) << error;
}

}  // namespace
