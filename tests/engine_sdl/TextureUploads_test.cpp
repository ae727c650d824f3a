#include "engine/backend/sdl/TextureUploads.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Core.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// A software renderer to upload to, and a 2x image file of 64 x 40 pixels (a card sheet in
// miniature) with a transparent right half.
class TextureUploadsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(target);
        SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, 64, 40, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(art, nullptr, SDL_MapRGBA(art->format, 0, 0, 0, 0));
        SDL_Rect left{0, 0, 32, 40};
        SDL_FillRect(art, &left, SDL_MapRGBA(art->format, 200, 40, 40, 255));
        file = dir.path() + "/sheet.png";
        IMG_SavePNG(art, file.c_str());
        SDL_FreeSurface(art);
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    static int widthOf(const TextureUploads::Copy& copy) {
        int w = 0;
        SDL_QueryTexture(copy.texture, nullptr, nullptr, &w, nullptr);
        return w;
    }

    testing_support::TempDir dir;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string file;
};

}  // namespace

TEST(TextureUploadLevels, EachDrawTakesTheSmallestCopyThatStaysSharp) {
    struct Case {
        float density;  // screen pixels per image pixel
        int level;
    };
    const Case cases[] = {
        {2.0f, 0},  {1.0f, 0},   {0.99f, 0}, {0.5f, 1}, {0.36f, 1},
        {0.25f, 2}, {0.039f, 4}, {1e-6f, 8}, {0.0f, 0}, {-1.0f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextureUploads::levelFor(c.density), c.level) << "density " << c.density;
    }
}

TEST_F(TextureUploadsTest, LeanCopiesAreMadeAtTheSizeShownAndLetTheDecodedPixelsGo) {
    RefPtr<Texture> texture = Texture::createWithFile(file);
    ASSERT_TRUE(texture);
    TextureUploads lean(renderer, TextureUploads::Size::Lean);

    // A third of its size on screen: the halved copy, and the file's pixels freed.
    const TextureUploads::Copy half = lean.get(texture, 1, 0.36f);
    ASSERT_TRUE(half.texture);
    EXPECT_EQ(widthOf(half), 32);
    EXPECT_FALSE(half.opaque);
    EXPECT_FALSE(texture->holdsPixels());
    EXPECT_EQ(texture->getPixelSize(), Size(64, 40)) << "its size stays known";
    EXPECT_EQ(lean.bytes(), 32u * 20 * 4);

    // Shown whole: the pixels are read again for a full copy.
    const TextureUploads::Copy full = lean.get(texture, 2, 1.0f);
    EXPECT_EQ(widthOf(full), 64);
    EXPECT_EQ(lean.size(), 2u);
    // Both drawn now and then: both kept.
    lean.purge(2, 600);
    EXPECT_EQ(lean.size(), 2u);
    // Shown only small again (a background changed, its thumbnail still shown): the full
    // copy goes at once.
    EXPECT_EQ(lean.get(texture, 3, 0.3f).texture, half.texture);
    lean.purge(3, 600);
    EXPECT_EQ(lean.size(), 1u);
    EXPECT_EQ(lean.bytes(), 32u * 20 * 4);
    EXPECT_GT(lean.takeLetGo(), 0u);
    EXPECT_EQ(lean.takeLetGo(), 0u);
}

TEST_F(TextureUploadsTest, FullCopiesKeepEveryPixelAndTheImageAsItIs) {
    RefPtr<Texture> texture = Texture::createWithFile(file);
    TextureUploads full(renderer, TextureUploads::Size::Full);
    EXPECT_EQ(widthOf(full.get(texture, 1, 0.1f)), 64);
    EXPECT_TRUE(texture->holdsPixels());
    // Preloading is a window's affair: nothing is uploaded ahead or let go here.
    RefPtr<Texture> other = Texture::createWithFile(file);
    full.settle(other, true, 1, 0.5f, 0);
    full.settle(other, false, 900, 0.5f, 0);
    EXPECT_EQ(full.size(), 1u);
    EXPECT_TRUE(other->holdsPixels());
}

TEST_F(TextureUploadsTest, PreloadedImagesAreUploadedAheadAndUnshownOnesLetTheirPixelsGo) {
    TextureUploads lean(renderer, TextureUploads::Size::Lean);
    RefPtr<Texture> preloaded = Texture::createWithFile(file);
    lean.settle(preloaded, true, 1, 0.36f, 120);
    EXPECT_EQ(lean.size(), 1u);
    EXPECT_FALSE(preloaded->holdsPixels());
    // Drawn later at the size it was made for: that copy, no new upload.
    EXPECT_EQ(widthOf(lean.get(preloaded, 2, 0.36f)), 32);
    EXPECT_EQ(lean.size(), 1u);

    RefPtr<Texture> hidden = Texture::createWithFile(file);  // a hidden part of a layout
    lean.settle(hidden, false, 1, 0.36f, 120);
    lean.settle(hidden, false, 100, 0.36f, 120);
    EXPECT_TRUE(hidden->holdsPixels()) << "not before it has stayed undrawn a while";
    lean.settle(hidden, false, 122, 0.36f, 120);
    EXPECT_FALSE(hidden->holdsPixels());
    EXPECT_EQ(lean.size(), 1u) << "and nothing uploaded for it";
    // Shown after all: read again and drawn.
    EXPECT_TRUE(lean.get(hidden, 200, 1.0f).texture);
}

namespace {

// A 2x picture of 800 x 400 pixels, large enough for a copy of its own size; transparent
// on the right half when it is a sheet.
std::string picture(const testing_support::TempDir& dir, const char* name, bool sheet) {
    SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, 800, 400, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(art, nullptr, SDL_MapRGBA(art->format, 30, 120, 60, 255));
    SDL_Rect right{400, 0, 400, 400};
    if (sheet) SDL_FillRect(art, &right, SDL_MapRGBA(art->format, 0, 0, 0, 0));
    const std::string file = dir.path() + "/" + name;
    IMG_SavePNG(art, file.c_str());
    SDL_FreeSurface(art);
    return file;
}

}  // namespace

TEST_F(TextureUploadsTest, AnOpaquePictureDrawnWholeIsCopiedAtTheSizeDrawn) {
    TextureUploads lean(renderer, TextureUploads::Size::Lean);
    RefPtr<Texture> background = Texture::createWithFile(picture(dir, "bg.png", false));
    const TextureUploads::Copy drawn = lean.get(background, 1, 0.375f, {300, 150});
    EXPECT_EQ(widthOf(drawn), 300) << "not the halved 400";
    EXPECT_TRUE(drawn.opaque);
    EXPECT_FALSE(background->holdsPixels());
    EXPECT_EQ(lean.bytes(), 300u * 150 * 4);
    // A part of it at that density (the letterbox's bars) is drawn from the same copy.
    EXPECT_EQ(lean.get(background, 1, 0.375f).texture, drawn.texture);
    EXPECT_EQ(lean.size(), 1u);

    // A sheet with transparent cells keeps its level: scaled in between, neighbours bleed.
    RefPtr<Texture> sheet = Texture::createWithFile(picture(dir, "sheet2.png", true));
    EXPECT_EQ(widthOf(lean.get(sheet, 1, 0.375f, {300, 150})), 400);
}

TEST_F(TextureUploadsTest, AGrownWindowsPictureIsReadAgainOffTheFrameAndCopiedAfterIt) {
    TextureUploads lean(renderer, TextureUploads::Size::Lean);
    RefPtr<Texture> background = Texture::createWithFile(picture(dir, "bg.png", false));
    const TextureUploads::Copy first = lean.get(background, 1, 0.375f, {300, 150});
    lean.purge(1, 600);

    // Larger now: the copy there is serves while the file is read on a worker thread.
    const TextureUploads::Copy meanwhile = lean.get(background, 2, 0.4f, {320, 160});
    EXPECT_EQ(meanwhile.texture, first.texture);
    EXPECT_TRUE(lean.copiesDue());
    EXPECT_EQ(lean.get(background, 3, 0.4f, {320, 160}).texture, first.texture)
        << "the next frame does not wait for it either";
    ASSERT_TRUE(background->getSurface()) << "the read finished";
    lean.makeDueCopies(3);
    EXPECT_FALSE(lean.copiesDue());
    const TextureUploads::Copy grown = lean.get(background, 4, 0.4f, {320, 160});
    EXPECT_EQ(widthOf(grown), 320);
    EXPECT_NE(grown.id, first.id) << "a new picture for the frame's comparison";
    EXPECT_FALSE(background->holdsPixels());
    lean.purge(4, 600);
    EXPECT_EQ(lean.bytes(), 320u * 160 * 4);

    // Smaller again: the larger copy serves at once, and a copy of the new size follows.
    EXPECT_EQ(lean.get(background, 5, 0.375f, {300, 150}).texture, grown.texture);
    ASSERT_TRUE(background->getSurface());
    lean.makeDueCopies(5);
    EXPECT_EQ(widthOf(lean.get(background, 6, 0.375f, {300, 150})), 300);
}
