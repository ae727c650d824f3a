// Images decoded on worker threads, pixels let go and read again, and the image headers
// that give a size before any decoding.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/ImageHeader.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string resource(const std::string& name) {
    return readAll(std::string(SOLITAIRE_SOURCE_DIR) + "/res/" + name);
}

// A 120 x 60 picture in two colours saved as PNG, and as BMP (a format whose header we do
// not read).
class ImageLoadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::getInstance()->reset();
        SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, 120, 60, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(art, nullptr, SDL_MapRGBA(art->format, 20, 120, 60, 255));
        SDL_Rect corner{0, 0, 30, 20};
        SDL_FillRect(art, &corner, SDL_MapRGBA(art->format, 250, 10, 10, 128));
        IMG_SavePNG(art, (dir.path() + "/picture.png").c_str());
        SDL_SaveBMP(art, (dir.path() + "/picture.bmp").c_str());
        SDL_FreeSurface(art);
        const std::string png = readAll(dir.path() + "/picture.png");
        dir.write("lies.png", png.substr(0, 40) + "no pixels after the header");
        FileUtils::getInstance()->setSearchPaths({dir.path()});
        Log::setSink([this](Log::Level, const std::string&, const std::string& message) {
            logged.push_back(message);
        });
    }
    void TearDown() override {
        Log::setSink(nullptr);
        FileUtils::getInstance()->setSearchPaths({});
        Director::getInstance()->reset();
    }
    static std::string pixelsOf(SDL_Surface* s) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        std::string bytes(static_cast<const char*>(argb->pixels),
                          static_cast<std::size_t>(argb->pitch * argb->h));
        SDL_FreeSurface(argb);
        return bytes;
    }
    bool loggedAbout(const std::string& name) const {
        return std::any_of(logged.begin(), logged.end(), [&](const std::string& line) {
            return line.find(name) != std::string::npos;
        });
    }

    testing_support::TempDir dir;
    std::vector<std::string> logged;
};

}  // namespace

TEST_F(ImageLoadingTest, ImagesDecodedInTheBackgroundAreTheSameImages) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    cache->setDecodeInBackground(true);
    Texture* png = cache->addImage("picture.png");
    Texture* bmp = cache->addImage("picture.bmp");
    Texture* lies = cache->addImage("lies.png");
    cache->setDecodeInBackground(false);

    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->getContentSize(), Size(60, 30)) << "the size comes from the header";
    ASSERT_NE(png->getSurface(), nullptr);
    EXPECT_TRUE(png->pixelsReady());
    RefPtr<Texture> decodedHere = Texture::createWithFile(png->getPath());
    EXPECT_EQ(pixelsOf(png->getSurface()), pixelsOf(decodedHere->getSurface()));
    // No header we read: decoded as it is loaded, the same all the same.
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp->getContentSize(), Size(60, 30));
    // A header that promises what the file does not hold: sized, nothing to draw, logged.
    ASSERT_NE(lies, nullptr);
    EXPECT_EQ(lies->getPixelSize(), Size(120, 60));
    EXPECT_EQ(lies->getSurface(), nullptr);
    EXPECT_TRUE(loggedAbout("lies.png"));
}

// Held decoders wait (a window's first frame is made without decoding beside it); pixels
// wanted meanwhile, or a texture let go, end the wait rather than hang on it.
TEST_F(ImageLoadingTest, HeldDecodersWaitUntilReleasedOrWanted) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    cache->setDecodeInBackground(true);
    Texture::holdDecodes();
    RefPtr<Texture> waiting = cache->addImage("picture.png");
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->getContentSize(), Size(60, 30));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(waiting->pixelsReady()) << "decoded while held";
    Texture::releaseDecodes();
    const std::string decodedHere =
        pixelsOf(Texture::createWithFile(waiting->getPath())->getSurface());
    ASSERT_NE(waiting->getSurface(), nullptr);
    EXPECT_EQ(pixelsOf(waiting->getSurface()), decodedHere);

    cache->removeAllTextures();
    Texture::holdDecodes();
    RefPtr<Texture> wanted = cache->addImage("picture.png");
    ASSERT_NE(wanted->getSurface(), nullptr) << "pixels wanted while held";
    EXPECT_EQ(pixelsOf(wanted->getSurface()), decodedHere);

    cache->removeAllTextures();
    Texture::holdDecodes();
    {
        RefPtr<Texture> dropped = cache->addImage("picture.png");
        cache->removeAllTextures();
    }  // let go while held: its decoder is not left waiting for ever
    Texture::releaseDecodes();
    cache->setDecodeInBackground(false);
}

TEST_F(ImageLoadingTest, PixelsLetGoAreReadAgainFromTheFile) {
    Texture* picture = Director::getInstance()->getTextureCache()->addImage("picture.png");
    ASSERT_NE(picture, nullptr);
    const std::string before = pixelsOf(picture->getSurface());
    EXPECT_TRUE(picture->releasePixels());
    EXPECT_FALSE(picture->holdsPixels());
    EXPECT_EQ(picture->getContentSize(), Size(60, 30));
    ASSERT_NE(picture->getSurface(), nullptr);
    EXPECT_EQ(pixelsOf(picture->getSurface()), before);
    // Made from pixels in memory: there is no file to read them from, so they stay.
    RefPtr<Texture> drawn = Texture::createWithSurface(
        SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
    EXPECT_FALSE(drawn->releasePixels());
    EXPECT_TRUE(drawn->holdsPixels());
}

TEST_F(ImageLoadingTest, HeadersGiveTheSizeOfPngsAndJpegsWithoutDecoding) {
    const std::string png = readAll(dir.path() + "/picture.png");
    const std::string jpeg = resource("backgrounds/bg6.jpg");
    struct Case {
        const char* what;
        std::string bytes;
        bool found;
        int width, height;
    };
    const Case cases[] = {
        {"a PNG", png, true, 120, 60},
        {"a JPEG of the game", jpeg, true, 1920, 2560},
        {"a PNG cut before its size", png.substr(0, 20), false, 0, 0},
        {"a JPEG cut before its frame header", jpeg.substr(0, 100), false, 0, 0},
        {"a BMP", readAll(dir.path() + "/picture.bmp"), false, 0, 0},
        {"no image", "not an image", false, 0, 0},
        {"nothing", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int w = 0;
        int h = 0;
        const bool found = ImageHeader::readSize(
            reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), w, h);
        EXPECT_EQ(found, c.found);
        if (c.found) {
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
        }
    }
}
