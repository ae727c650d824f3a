/*
 * Covers finding files by name in an ordered list of folders and reading them whole, as text or
 * bytes, or only their first part. The fixture lays out two search folders and one file beside
 * them, then sets the paths on the shared FileUtils instance, which is destroyed after each test.
 * The last test calls RegularFile directly and needs no search path.
 */
#include "engine/files/FileUtils.h"
#include "engine/files/RegularFile.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

using engine::FileUtils;
using testing_support::TempDir;

class FileUtilsTest : public ::testing::Test {
  protected:
    // The same name in both folders, with different text, reveals which folder was searched first.
    void SetUp() override {
        dir.write("first/shared.txt", "from first");
        dir.write("second/shared.txt", "from second");
        dir.write("second/only.txt", "only in second");
        // The explicit length is needed: built from the literal alone, the string would end at its
        // leading zero byte and be empty.
        dir.write("second/Sounds/click.mp3", std::string("\x00\x01\xff", 3));
        // Next to the search folders but in neither, so a relative name reaches it only by
        // climbing out.
        dir.write("outside.txt", "secret");
        files()->setSearchPaths({dir.file("first"), dir.file("second")});
    }
    // Runs before the temporary folder member is destroyed, so the instance never outlives the
    // folders it points to.
    void TearDown() override { FileUtils::destroyInstance(); }
    FileUtils* files() { return FileUtils::getInstance(); }
    TempDir dir;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    EXPECT_EQ(files()->fullPathForFilename("shared.txt"), dir.file("first/shared.txt"));
    EXPECT_EQ(files()->fullPathForFilename("only.txt"), dir.file("second/only.txt"));
    EXPECT_EQ(files()->getStringFromFile("shared.txt"), "from first");
    files()->setSearchPaths({dir.file("second")});
    // An added path goes to the end of the list, so the second folder keeps its precedence.
    files()->addSearchPath(dir.file("first"));
    EXPECT_EQ(files()->getStringFromFile("shared.txt"), "from second");
    EXPECT_EQ(files()->getSearchPaths().size(), 2u);
}

TEST_F(FileUtilsTest, MissingNamesGiveEmptyResults) {
    // "Sounds" does exist, but as a folder, and folders do not count as files. "first" is itself a
    // search folder, not something inside one, and an empty name must not resolve to the search
    // folder.
    for (const std::string name : {"nothing.txt", "", "Sounds", "first"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files()->fullPathForFilename(name), "");
        EXPECT_FALSE(files()->isFileExist(name));
        EXPECT_EQ(files()->getStringFromFile(name), "");
        EXPECT_TRUE(files()->getDataFromFile(name).empty());
    }
}

TEST_F(FileUtilsTest, NamesClimbingOutOfASearchPathAreRefused) {
    // From the second folder each of these leads to outside.txt, which exists, so an empty result
    // means the name was refused and not merely missing.
    for (const std::string name :
         {"../outside.txt", "Sounds/../../outside.txt", "./../outside.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files()->fullPathForFilename(name), "");
        EXPECT_EQ(files()->getStringFromFile(name), "");
    }
    // Stepping down and back up inside the folder is fine.
    EXPECT_EQ(files()->getStringFromFile("Sounds/../only.txt"), "only in second");
}

TEST_F(FileUtilsTest, AbsolutePathsPassThrough) {
    std::string outside = dir.file("outside.txt");
    EXPECT_EQ(files()->fullPathForFilename(outside), outside);
    // The rule against climbing out applies to relative names; an absolute path is read wherever
    // it points.
    EXPECT_EQ(files()->getStringFromFile(outside), "secret");
}

TEST_F(FileUtilsTest, BinaryDataIsReadByteForByte) {
    auto data = files()->getDataFromFile("Sounds/click.mp3");
    EXPECT_EQ(data, (std::vector<unsigned char>{0x00, 0x01, 0xff}));
}

TEST_F(FileUtilsTest, WriteStringToFileWritesThePathAsGiven) {
    // Writing does not use the search path, but this target lies in a search folder, so the short
    // name finds it afterwards.
    std::string target = dir.file("second/written.txt");
    EXPECT_TRUE(files()->writeStringToFile("hello", target));
    EXPECT_EQ(files()->getStringFromFile("written.txt"), "hello");
    // Missing parent folders are not created; the write reports failure.
    EXPECT_FALSE(files()->writeStringToFile("x", dir.file("no/such/folder/file.txt")));
}

// A head is what an image's size is read from before its decoder reads the rest: it holds
// the file's first bytes, and a file that read would refuse is refused though only its
// head is wanted.
TEST(RegularFile, AHeadIsTheFirstBytesWithTheSameRefusals) {
    TempDir dir;
    // With "head" in front the file has 20004 bytes: under the 1 MiB limit, over the limit of 100,
    // and longer than the 9000 byte head.
    const std::string text(20000, 'x');
    dir.write("picture", "head" + text);
    dir.write("short", "tiny");
    dir.write("folder/inside", "");
    struct Case {
        const char* what;
        std::string path;
        std::size_t maxBytes, headBytes;
        engine::RegularFile::Status status;
        std::string head;
    };
    using Status = engine::RegularFile::Status;
    // The limit applies to the size of the whole file, not of the head: 4 bytes wanted from a file
    // of 20004 are still refused when the limit is 100.
    const Case cases[] = {
        {"a head of a longer file", dir.file("picture"), 1 << 20, 4, Status::Ok, "head"},
        {"past one read's buffer", dir.file("picture"), 1 << 20, 9000, Status::Ok,
         ("head" + text).substr(0, 9000)},
        {"a file shorter than the head", dir.file("short"), 1 << 20, 64, Status::Ok, "tiny"},
        {"too large, though the head is small", dir.file("picture"), 100, 4, Status::TooLarge, ""},
        {"a folder", dir.file("folder"), 1 << 20, 4, Status::NotRegular, ""},
        {"missing", dir.file("gone"), 1 << 20, 4, Status::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled beforehand to show that a refusal empties the output and that a success replaces
        // it instead of appending.
        std::string head = "left over";
        EXPECT_EQ(engine::RegularFile::readHead(c.path, c.maxBytes, c.headBytes, head).status,
                  c.status);
        EXPECT_EQ(head, c.head);
    }
    std::string whole;
    ASSERT_TRUE(engine::RegularFile::read(dir.file("picture"), 1 << 20, whole).ok());
    EXPECT_EQ(whole, "head" + text);
}
