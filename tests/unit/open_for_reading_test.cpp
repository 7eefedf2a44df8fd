// plat::OpenForReading, the one way the readers open the game's files: a regular file opens and
// reads; a missing one, a FIFO, a socket, a directory and a device are refused at once, without
// waiting; a file longer than the reader's limit is refused before a byte is read.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using plat::ReadRefusal;
using testing_support::SpecialFile;

std::string ReadAll(std::FILE* f) {
    std::string bytes;
    char buffer[256];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    return bytes;
}

TEST(OpenForReading, ARegularFileOpensAtItsStartAndReadsWhole) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "a.txt", "five\n");
    const plat::ReadableFile r = plat::OpenForReading(dir / "a.txt", 5);
    ASSERT_NE(r.file, nullptr);
    EXPECT_EQ(r.refusal, ReadRefusal::None);
    EXPECT_EQ(r.size, 5);
    EXPECT_EQ(ReadAll(r.file), "five\n");
    EXPECT_EQ(std::ferror(r.file), 0);
    std::fclose(r.file);
}

TEST(OpenForReading, ALinkToARegularFileIsThatFile) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "a.txt", "x");
    fs::create_symlink(dir / "a.txt", dir / "link");
    const plat::ReadableFile r = plat::OpenForReading(dir / "link", 10);
    ASSERT_NE(r.file, nullptr);
    std::fclose(r.file);
}

TEST(OpenForReading, AMissingFileCannotBeOpened) {
    testing_support::TempDir dir;
    const plat::ReadableFile r = plat::OpenForReading(dir / "none", 10);
    EXPECT_EQ(r.file, nullptr);
    EXPECT_EQ(r.refusal, ReadRefusal::CannotOpen);
}

class OpenSpecialFileTest : public ::testing::TestWithParam<SpecialFile> {};

// A FIFO without a writer is the case that once held the game for ever: the open must come back
// at once (a test that hangs here has found the fault again).
TEST_P(OpenSpecialFileTest, IsRefusedAtOnceAsNoRegularFile) {
    testing_support::TempDir dir;
    const std::string path = dir / "special";
    ASSERT_TRUE(testing_support::MakeSpecialFile(path, GetParam()));
    const plat::ReadableFile r = plat::OpenForReading(path, int64_t(1) << 40);
    EXPECT_EQ(r.file, nullptr);
    EXPECT_EQ(r.refusal, ReadRefusal::NotRegular);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OpenSpecialFileTest, ::testing::ValuesIn(testing_support::SpecialFiles),
                         [](const ::testing::TestParamInfo<SpecialFile>& p) {
                             return std::string(testing_support::SpecialFileName(p.param));
                         });

// The limit is the largest size taken: one byte more is refused, and so is a huge sparse file,
// which would take no time to make and hours to read.
TEST(OpenForReading, AFileLongerThanTheLimitIsRefusedBeforeAnyRead) {
    testing_support::TempDir dir;
    struct Case {
        int64_t size, limit;
        bool opens;
    };
    const Case cases[] = {
        {0, 0, true},
        {4096, 4096, true},
        {4097, 4096, false},
        {int64_t(64) << 30, int64_t(1) << 30, false},  // 64 GiB, all of it a hole
    };
    for (const Case& c : cases) {
        const std::string path = dir / std::to_string(c.size);
        ASSERT_TRUE(testing_support::MakeSparseFile(path, c.size)) << c.size;
        const plat::ReadableFile r = plat::OpenForReading(path, c.limit);
        EXPECT_EQ(r.file != nullptr, c.opens) << c.size << " of " << c.limit;
        EXPECT_EQ(r.refusal, c.opens ? ReadRefusal::None : ReadRefusal::TooLarge) << c.size;
        if (r.file) {
            EXPECT_EQ(r.size, c.size);
            std::fclose(r.file);
        }
    }
}

}  // namespace
