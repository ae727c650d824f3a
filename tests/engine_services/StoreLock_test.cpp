#include "engine/storage/StoreLock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::StoreLock;

// A second game on the same folder is refused (the driver tests run that with two real
// processes); these are the cases where the game must still start.
TEST(StoreLock, TakingItAgainInTheSameProcessIsANoOp) {
    testing_support::TempDir dir;
    std::string error;
    EXPECT_TRUE(StoreLock::acquire(dir.path(), error)) << error;
    EXPECT_TRUE(StoreLock::acquire(dir.path(), error)) << error;
    EXPECT_TRUE(std::filesystem::exists(dir.file(StoreLock::kFileName)));
}

TEST(StoreLock, ALockThatCannotBeMadeIsLoggedAndTheGameRunsOn) {
    testing_support::TempDir dir;
    // A link in place of the lock file is not followed, so no lock can be made there.
    std::filesystem::create_symlink(dir.file("elsewhere"), dir.file(StoreLock::kFileName));
    testing_support::LogCapture log;
    std::string error;
    EXPECT_TRUE(StoreLock::acquire(dir.path(), error));
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(log.countAtLeast(engine::Log::Level::Warning), 1u) << log.text();
    EXPECT_FALSE(std::filesystem::exists(dir.file("elsewhere")));
}
