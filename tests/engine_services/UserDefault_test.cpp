/*
 * Checks that the key-value store keeps flushed values across restarts and that a bad, unreadable
 * or half-written file does no harm. The store is a singleton that loads its file when the
 * instance is first asked for, so tests put files in place before calling store(), and restart()
 * destroys the instance to force a new load. Setters change memory only; flush() writes the file.
 * The last test forks a child that flushes without end, kills it and loads what it left behind.
 */
#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/LogCapture.h"
#include "support/OddFiles.h"
#include "support/TempDir.h"

using engine::UserDefault;
using testing_support::LogCapture;
using testing_support::TempDir;

class UserDefaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An instance left from before would still hold the values of its old folder, so it goes
        // before the folder changes. The subfolder is not made here; the store has to create it
        // itself.
        UserDefault::destroyInstance();
        UserDefault::setStoreDirectory(dir.file("store"));
    }
    void TearDown() override { UserDefault::destroyInstance(); }
    UserDefault* store() { return UserDefault::getInstance(); }
    // What a fresh start of the game sees.
    UserDefault* restart() {
        // Destroying does not flush, so the new instance sees just what the file holds. Pointers
        // got from store() earlier must not be used after this.
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    std::string storeFile() const { return dir.file("store/UserDefault.json"); }
    bool exists(const std::string& path) const { return std::filesystem::exists(path); }

    TempDir dir;
};

TEST_F(UserDefaultTest, FlushedValuesSurviveARestart) {
    store()->setIntegerForKey("bestscore", 1234);
    store()->setIntegerForKey("negative", -7);
    store()->setBoolForKey("keysound", false);
    store()->setStringForKey("name", "Zoë \"quoted\"\n");
    ASSERT_TRUE(store()->flush());
    UserDefault* again = restart();
    EXPECT_EQ(again->getIntegerForKey("bestscore", 0), 1234);
    EXPECT_EQ(again->getIntegerForKey("negative", 0), -7);
    // The default is the opposite of the stored value, so a lost entry cannot pass for a kept one.
    EXPECT_FALSE(again->getBoolForKey("keysound", true));
    EXPECT_EQ(again->getStringForKey("name", ""), "Zoë \"quoted\"\n");
    EXPECT_FALSE(exists(storeFile() + ".tmp"));
}

// Replacing the file (a new inode) rather than rewriting it is what keeps a kill during
// flush from tearing the store.
TEST_F(UserDefaultTest, FlushReplacesTheStoreFileInsteadOfRewritingIt) {
    store()->setIntegerForKey("round", 1);
    ASSERT_TRUE(store()->flush());
    struct stat first {};
    ASSERT_EQ(::stat(storeFile().c_str(), &first), 0);
    store()->setIntegerForKey("round", 2);
    ASSERT_TRUE(store()->flush());
    struct stat second {};
    ASSERT_EQ(::stat(storeFile().c_str(), &second), 0);
    // A rewrite in place would keep the inode number. A file renamed over the old one existed
    // beside it for a moment, so the two numbers must differ.
    EXPECT_NE(first.st_ino, second.st_ino);
    EXPECT_EQ(restart()->getIntegerForKey("round", 0), 2);
}

TEST_F(UserDefaultTest, UnflushedValuesAreLostAtTheEndOfTheProcess) {
    store()->setIntegerForKey("kept", 1);
    store()->flush();
    store()->setIntegerForKey("kept", 2);
    store()->setIntegerForKey("lost", 3);
    UserDefault* again = restart();
    // Falls back to the flushed 1; the later 2 never left memory.
    EXPECT_EQ(again->getIntegerForKey("kept", 0), 1);
    EXPECT_FALSE(again->hasKey("lost"));
}

TEST_F(UserDefaultTest, MissingOrOtherKindOfEntryGivesTheDefault) {
    store()->setStringForKey("text", "12");
    store()->setIntegerForKey("number", 1);
    EXPECT_EQ(store()->getIntegerForKey("absent", 42), 42);
    // The string "12" is not converted: an integer read of a string entry gives the default 5.
    EXPECT_EQ(store()->getIntegerForKey("text", 5), 5);
    EXPECT_TRUE(store()->getBoolForKey("number", true));
    EXPECT_EQ(store()->getStringForKey("number", "d"), "d");
    store()->deleteValueForKey("text");
    EXPECT_FALSE(store()->hasKey("text"));
}

TEST_F(UserDefaultTest, TheStoreIsOneJsonObject) {
    store()->setIntegerForKey("skinbg", 3);
    store()->setBoolForKey("keymusic", true);
    store()->flush();
    std::map<std::string, UserDefault::Value> values;
    ASSERT_TRUE(UserDefault::parse(dir.read("store/UserDefault.json"), values));
    EXPECT_EQ(values.size(), 2u);
    // std::get throws if the entry is of another kind, so this checks the type along with the
    // value.
    EXPECT_EQ(std::get<int>(values["skinbg"]), 3);
    EXPECT_TRUE(std::get<bool>(values["keymusic"]));
}

struct Damage {
    const char* name;
    std::string content;
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class DamagedStoreTest : public UserDefaultTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsSetAsideLoggedOnceAndReplacedByDefaults) {
    // Must be in place before the first store() call, which does the loading.
    dir.write("store/UserDefault.json", GetParam().content);
    LogCapture capture;
    EXPECT_EQ(store()->getIntegerForKey("bestscore", 0), 0);
    EXPECT_EQ(capture.countAtLeast(engine::Log::Level::Warning), 1u);
    // The bad content is moved aside byte for byte, and the original name stays free until the
    // next flush.
    EXPECT_EQ(dir.read("store/UserDefault.json.damaged-1"), GetParam().content);
    EXPECT_FALSE(exists(storeFile()));

    store()->setIntegerForKey("bestscore", 10);
    ASSERT_TRUE(store()->flush());
    EXPECT_EQ(restart()->getIntegerForKey("bestscore", 0), 10);
    // Still the one warning from the first load: neither the flush nor the restart adds another.
    EXPECT_EQ(capture.countAtLeast(engine::Log::Level::Warning), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStoreTest,
                         ::testing::Values(Damage{"Garbage", "\x01\x02 not json"},
                                           Damage{"Empty", ""},
                                           Damage{"Truncated", "{\"bestscore\": 12, \"skin"},
                                           Damage{"NotAnObject", "[1, 2, 3]"},
                                           Damage{"TrailingJunk", "{} {}"},
                                           // Parsing this by recursion overflows the stack.
                                           Damage{"NestedTooDeep", std::string(100000, '[')}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(UserDefaultTest, ASecondDamageGetsTheNextFreeName) {
    dir.write("store/UserDefault.json", "bad one");
    dir.write("store/UserDefault.json.damaged-1", "older damage");
    LogCapture capture;
    // Asking for the instance is enough to load the file and set it aside. Number 1 is taken, so
    // the new damage becomes number 2 and the older copy is not overwritten.
    store();
    EXPECT_EQ(dir.read("store/UserDefault.json.damaged-1"), "older damage");
    EXPECT_EQ(dir.read("store/UserDefault.json.damaged-2"), "bad one");
}

// Where the store file should be stands something that cannot be read as one, though the
// records behind it may be intact.
using testing_support::OddFile;

class UnreadableStoreTest : public UserDefaultTest,
                            public ::testing::WithParamInterface<OddFile> {};

TEST_P(UnreadableStoreTest, IsLeftUntouchedAndTheRunKeepsToMemorySayingSoOnce) {
    // Permission bits do not stop root, so the file would load and the case would prove nothing.
    if (std::string(GetParam().name) == "NoPermission" && ::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    std::filesystem::create_directories(dir.file("store"));
    ASSERT_TRUE(GetParam().make(storeFile()));
    struct stat before {};
    // lstat looks at the entry itself, so a link would be compared as a link and not as its
    // target.
    ASSERT_EQ(::lstat(storeFile().c_str(), &before), 0);
    LogCapture capture;
    EXPECT_EQ(store()->getIntegerForKey("bestscore", 9), 9);
    // A detached store still reads and writes in memory, but flush() returns false and leaves the
    // disk alone.
    EXPECT_TRUE(store()->isDetached());
    store()->setIntegerForKey("bestscore", 100);
    EXPECT_EQ(store()->getIntegerForKey("bestscore", 0), 100) << "kept in memory for the run";
    EXPECT_FALSE(store()->flush());
    store()->setIntegerForKey("bestscore", 200);
    EXPECT_FALSE(store()->flush());
    // One warning covers the failed load and both failed flushes.
    EXPECT_EQ(capture.countAtLeast(engine::Log::Level::Warning), 1u) << capture.text();

    struct stat after {};
    ASSERT_EQ(::lstat(storeFile().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_FALSE(exists(storeFile() + ".damaged-1"));
    EXPECT_FALSE(exists(storeFile() + ".tmp"));
}

OddFile unreadableStore() {
    // The content is a valid store, so if it were read after all, the test would get 5000 instead
    // of its default 9.
    return {"NoPermission", [](const std::string& p) {
                std::ofstream(p) << "{\"bestscore\": 5000}";
                return ::chmod(p.c_str(), 0) == 0;
            }};
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableStoreTest, ::testing::ValuesIn([] {
                             auto kinds = testing_support::oddFiles();
                             kinds.push_back(unreadableStore());
                             return kinds;
                         }()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(UserDefaultTest, AStoreThatCannotBeWrittenReportsIt) {
    // A regular file stands where a parent folder is needed, so the store folder cannot be
    // created, not even by root.
    dir.write("blocker", "a file where the folder should be");
    UserDefault::destroyInstance();
    UserDefault::setStoreDirectory(dir.file("blocker/store"));
    LogCapture capture;
    store()->setIntegerForKey("x", 1);
    EXPECT_FALSE(store()->flush());
    EXPECT_EQ(capture.countAtLeast(engine::Log::Level::Error), 1u);
}

namespace {

// The store as the writer below leaves it after its round n: all three entries agree.
std::string payload(int n) {
    // Neighbouring rounds get different letters, so a mix of two shows: round 25 is all 'z', round
    // 26 all 'a'. The length makes each write long enough for a kill to land inside it.
    return std::string(100000, static_cast<char>('a' + n % 26));
}

// Lets the writer run a little further before the kill, a different distance each time,
// so that the kills land all over the write cycle.
void runOn(unsigned spins) {
    // volatile keeps the compiler from removing a loop without any other effect.
    volatile unsigned counter = 0;
    while (counter < spins) counter = counter + 1;
}

// Runs in the forked child. A tick goes into the pipe only after flush() succeeded, so the parent
// knows that as many rounds are on disk as it has read ticks. _exit skips the exit handlers
// inherited from the test process.
[[noreturn]] void writeForever(int progress) {
    UserDefault* store = UserDefault::getInstance();
    for (int n = 1;; ++n) {
        store->setIntegerForKey("round", n);
        store->setStringForKey("payload", payload(n));
        store->setBoolForKey("odd", n % 2 == 1);
        if (!store->flush()) _exit(3);
        char tick = 1;
        if (::write(progress, &tick, 1) != 1) _exit(4);
    }
}

}  // namespace

// The game may be killed at any moment, mid-write included: the store must always come
// back whole, holding one round or the next, never a mix and never a damaged file.
TEST_F(UserDefaultTest, KillingTheWriterNeverLeavesATornStore) {
    // A fixed seed repeats the same run-on lengths in each run, though the kills still land by the
    // machine's timing.
    std::srand(20240601);
    for (int trial = 0; trial < 30; ++trial) {
        int killAfter = 1 + trial % 3;
        SCOPED_TRACE(trial);
        // Before the fork, so that the child starts without an instance and the parent loads
        // afresh after the kill. The child counts from 1 again over the file of the previous
        // trial; waiting for at least one tick ensures that the old round has been replaced.
        UserDefault::destroyInstance();
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            writeForever(pipeFds[1]);
        }
        ::close(pipeFds[1]);
        for (int seen = 0; seen < killAfter;) {
            char tick;
            // The parent has closed its own write end, so if the child dies early this read
            // returns 0 and fails instead of blocking.
            ASSERT_EQ(::read(pipeFds[0], &tick, 1), 1);
            ++seen;
        }
        runOn(static_cast<unsigned>(std::rand() % 2000000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeFds[0]);
        // A child that ended through _exit(3) or _exit(4) was not killed by a signal and fails
        // here.
        ASSERT_TRUE(WIFSIGNALED(status));

        LogCapture capture;
        UserDefault* store = UserDefault::getInstance();
        EXPECT_EQ(capture.countAtLeast(engine::Log::Level::Warning), 0u) << capture.text();
        int round = store->getIntegerForKey("round", 0);
        // The ticks seen are a lower bound, since the child may have finished more rounds before
        // the kill.
        EXPECT_GE(round, killAfter);
        EXPECT_EQ(store->getStringForKey("payload", ""), payload(round));
        // The default is the wrong answer on purpose: for round 4 false is expected and true is
        // the default, so a missing entry fails.
        EXPECT_EQ(store->getBoolForKey("odd", round % 2 == 0), round % 2 == 1);
    }
}
