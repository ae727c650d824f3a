#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "ResourceNames.h"

namespace fs = std::filesystem;

namespace {

#ifdef ARTGEN_PATH

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) names.insert(fs::relative(e.path(), root).string());
    return names;
}

bool runGenerator(const fs::path& res, const fs::path& docs) {
    std::string cmd = std::string("\"") + ARTGEN_PATH + "\" --res \"" + res.string() +
                      "\" --docs \"" + docs.string() + "\" > /dev/null";
    return std::system(cmd.c_str()) == 0;
}

class Generator : public ::testing::Test {
  protected:
    void SetUp() override {
        // One folder per test: ctest runs the tests of this program side by side.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(SOLITAIRE_BINARY_DIR) / (std::string("artgen-repro-") + test->name());
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(Generator, TwoRunsWriteTheSameBytes) {
    ASSERT_TRUE(runGenerator(root_ / "a", root_ / "a-docs"));
    ASSERT_TRUE(runGenerator(root_ / "b", root_ / "b-docs"));
    std::set<std::string> a = filesUnder(root_ / "a"), b = filesUnder(root_ / "b");
    ASSERT_EQ(a, b);
    for (const std::string& name : a)
        EXPECT_TRUE(slurp(root_ / "a" / name) == slurp(root_ / "b" / name)) << name << " differs";
    for (const char* doc : {"contact-sheet.png", "table-preview.jpg"}) {
        EXPECT_FALSE(slurp(root_ / "a-docs" / doc).empty()) << doc;
        EXPECT_TRUE(slurp(root_ / "a-docs" / doc) == slurp(root_ / "b-docs" / doc)) << doc;
    }
    // Everything the game names comes out of the generator, and nothing it writes is
    // missing from the committed resources.
    for (const ImageResource& image : imageResources())
        EXPECT_TRUE(a.count(image.name)) << image.name;
    for (const std::string& effect : effectResources()) EXPECT_TRUE(a.count(effect)) << effect;
    EXPECT_TRUE(a.count("music.ogg"));
    // The committed files are what the generator makes now: a change to the generator
    // that was not followed by `cmake --build <dir> --target resources` shows up here.
    for (const std::string& name : a)
        EXPECT_TRUE(slurp(root_ / "a" / name) == slurp(resourcePath(name)))
            << name << " is out of date: regenerate with the `resources` target";
}

TEST_F(Generator, RefusesToRunWithoutAnOutputFolder) {
    std::string cmd = std::string("\"") + ARTGEN_PATH + "\" > /dev/null 2>&1";
    EXPECT_NE(std::system(cmd.c_str()), 0);
}

#endif

}  // namespace
