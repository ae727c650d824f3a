/*
 * Checks the logger's formatting, its level threshold, its sink and the reading of level names.
 * Most tests log through the free functions and read the lines back from a LogCapture. Level and
 * sink are static state shared by the whole process, so the test with a sink of its own removes it
 * again.
 */
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

using engine::Log;
using testing_support::LogCapture;

TEST(Log, FormatsPrintfStyleAndPassesTagAndLevelToTheSink) {
    LogCapture capture;
    engine::logWarning("cards", "moved %d cards to pile %s", 3, "seven");
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Log::Level::Warning);
    EXPECT_EQ(lines[0].tag, "cards");
    EXPECT_EQ(lines[0].message, "moved 3 cards to pile seven");
}

TEST(Log, DropsLinesBelowTheThreshold) {
    LogCapture capture;
    Log::setLevel(Log::Level::Warning);
    engine::logDebug("t", "debug");
    engine::logInfo("t", "info");
    engine::logWarning("t", "warning");
    engine::logError("t", "error");
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, "warning");
    EXPECT_EQ(lines[1].message, "error");
}

TEST(Log, LongMessagesAreKeptWhole) {
    LogCapture capture;
    std::string longText(5000, 'x');
    engine::logInfo("t", "%s!", longText.c_str());
    EXPECT_EQ(capture.lines().at(0).message, longText + "!");
}

TEST(Log, ASinkMayLogAgainWithoutDeadlock) {
    std::vector<std::string> seen;
    Log::setLevel(Log::Level::Info);
    Log::setSink([&](Log::Level, const std::string& tag, const std::string& message) {
        seen.push_back(message);
        // The tag ends the recursion: "hello" is echoed once, and the echo, tagged "inner", logs
        // nothing more.
        if (tag != "inner") engine::logInfo("inner", "echo of %s", message.c_str());
    });
    engine::logInfo("outer", "hello");
    // The sink refers to the local vector and must be gone before that is.
    Log::setSink(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"hello", "echo of hello"}));
}

TEST(Log, LevelNamesOfTheEnvironmentSetting) {
    using L = Log::Level;
    EXPECT_EQ(Log::levelFromName("debug", L::Info), L::Debug);
    EXPECT_EQ(Log::levelFromName("info", L::Error), L::Info);
    EXPECT_EQ(Log::levelFromName("warning", L::Info), L::Warning);
    EXPECT_EQ(Log::levelFromName("error", L::Info), L::Error);
    // Names match in lower case only. Any other name, an empty one or null gives the fallback
    // passed as second argument.
    EXPECT_EQ(Log::levelFromName("DEBUG", L::Info), L::Info);
    EXPECT_EQ(Log::levelFromName("", L::Info), L::Info);
    EXPECT_EQ(Log::levelFromName(nullptr, L::Warning), L::Warning);
}
