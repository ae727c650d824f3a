/*
 * Exercises the static settings store: parsing text, finding the default file through the
 * environment, and loading a named file in its place. The default file is read on the first get,
 * so a test that needs one writes it and sets the environment before asking for a value. Files
 * that are missing, odd or too large must leave the store without values.
 */
#include "engine/files/Config.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/LogCapture.h"
#include "support/OddFiles.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using engine::Config;
using testing_support::TempDir;

using testing_support::ScopedEnv;

class ConfigTest : public ::testing::Test {
  protected:
    // Settings left loaded would keep the next test's first get from reading its own file.
    void TearDown() override { Config::reset(); }
    TempDir dir;
};

TEST_F(ConfigTest, ParsesKeyValueLines) {
    auto values = Config::parse(
        "# the time service\n"
        "time_url = http://127.0.0.1:8080/v2\n"
        "  time_key=ABCDEF123456  \r\n"
        "; another comment\n"
        "quoted = \"  spaced value \"\n"
        "no equals sign here\n"
        "= no key\n"
        "empty =\n"
        "time_url = http://later.example/\n");
    // Nine lines leave four values: the two comments, the line without an equals sign and the one
    // without a key are dropped, and time_url counts once, its later line winning.
    EXPECT_EQ(values.size(), 4u);
    EXPECT_EQ(values["time_url"], "http://later.example/");
    EXPECT_EQ(values["time_key"], "ABCDEF123456");
    // Spaces around a value are trimmed, and so is the carriage return after time_key, but quotes
    // protect the spaces inside them.
    EXPECT_EQ(values["quoted"], "  spaced value ");
    EXPECT_EQ(values["empty"], "");
}

TEST_F(ConfigTest, FirstGetReadsTheXdgFile) {
    dir.write("solitaire/config", "time_key = FROMXDG00000\n");
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.path());
    EXPECT_EQ(Config::defaultPath(), dir.file("solitaire/config"));
    EXPECT_EQ(Config::get("time_key"), "FROMXDG00000");
    EXPECT_EQ(Config::get("missing", "fallback"), "fallback");
}

TEST_F(ConfigTest, WithoutXdgTheHomeFolderIsUsed) {
    dir.write(".config/solitaire/config", "time_url = http://home/\n");
    ScopedEnv home("HOME", dir.path());
    // An empty variable counts as unset, so the path falls back to .config under HOME.
    ScopedEnv xdg("XDG_CONFIG_HOME", "");
    EXPECT_EQ(Config::get("time_url"), "http://home/");
}

TEST_F(ConfigTest, AnExplicitFileReplacesTheSettings) {
    dir.write("solitaire/config", "a = default\n");
    dir.write("mine.ini", "b = mine\n");
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.path());
    EXPECT_EQ(Config::get("a"), "default");
    EXPECT_TRUE(Config::load(dir.file("mine.ini")));
    // Loading replaces the settings instead of merging them, and the default file is not consulted
    // again for a key the new file lacks.
    EXPECT_EQ(Config::get("a"), "");
    EXPECT_EQ(Config::get("b"), "mine");
}

TEST_F(ConfigTest, AMissingExplicitFileIsLoggedAndLeavesNothingSet) {
    testing_support::LogCapture capture;
    // Points the default lookup at a folder without a settings file, so that the one of the user
    // running the tests cannot play a part.
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.path());
    Config::set("stale", "x");
    EXPECT_FALSE(Config::load(dir.file("absent.ini")));
    // A failed load also drops values set earlier by hand.
    EXPECT_EQ(Config::get("stale"), "");
    EXPECT_EQ(capture.countAtLeast(engine::Log::Level::Warning), 1u);
}

// Runs once for each kind of odd file, which the parameter knows how to create at a given path.
class OddConfigTest : public ConfigTest,
                      public ::testing::WithParamInterface<testing_support::OddFile> {};

// Named on the command line, it is refused with its reason; as the default file it is
// passed over and the game runs on its built-in settings. Neither throws nor hangs.
TEST_P(OddConfigTest, IsRefusedWithAReasonWithoutThrowingOrHanging) {
    ASSERT_TRUE(GetParam().make(dir.file("odd")));
    testing_support::LogCapture capture;
    std::string reason;
    EXPECT_FALSE(Config::load(dir.file("odd"), &reason));
    EXPECT_EQ(reason, "not a regular file");
    EXPECT_EQ(Config::get("time_url", "none"), "none");

    // Back to the unread state, so that the next get goes to the default path.
    Config::reset();
    std::filesystem::create_directories(dir.file("xdg/solitaire"));
    ASSERT_TRUE(GetParam().make(dir.file("xdg/solitaire/config")));
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.file("xdg"));
    EXPECT_EQ(Config::get("time_url", "none"), "none");
    // One warning from the refused load and one from the default file; the capture spans both
    // halves of the test.
    EXPECT_EQ(capture.countAtLeast(engine::Log::Level::Warning), 2u) << capture.text();
}

// The kind's name becomes part of the test's name, so it must be unique and use only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Kinds, OddConfigTest, ::testing::ValuesIn(testing_support::oddFiles()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ConfigTest, AFileOverTheSizeCapIsRefused) {
    // The filler is 2 MiB of comment after a valid first line, so the empty result below shows
    // that an oversized file is not read up to the cap and used in part.
    dir.write("huge.ini", "time_url = http://127.0.0.1/\n" + std::string(2 << 20, '#'));
    std::string reason;
    EXPECT_FALSE(Config::load(dir.file("huge.ini"), &reason));
    EXPECT_NE(reason.find("larger than"), std::string::npos) << reason;
    EXPECT_EQ(Config::get("time_url"), "");
}
