// Data-file names (both modes, the one-time test for the numbered directory) and text lines.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "media/data_files.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

// Checks how a logical data-file name becomes a name on disk, how a file is opened under it, and
// how its text is split into rows. SetUp builds a Simulation on a temporary directory, which is
// declared before it and so is destroyed after it. Names, mode and rows come back through the
// globals ResolvedFileName, NumberedMode and TextLines, so a test reads them after the call that
// sets them. The first resolution settles the mode, so a test that wants numbered names writes the
// marker file before it.
class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override { sim = std::make_unique<Simulation>(dir.path()); }
    // Works on a copy because ResolveDataFileName upper-cases its argument in place and a string
    // literal must not be written to. The name has to fit 64 bytes with its terminator. The result
    // is a std::string, so a later resolution cannot change it.
    std::string Resolve(const char* logical) {
        char name[64];
        std::strcpy(name, logical);
        ResolveDataFileName(name);
        return ResolvedFileName;
    }
    testing_support::TempDir dir;
    std::unique_ptr<Simulation> sim;
};

TEST_F(DataFilesTest, LogicalNamesAreUpperCasedInPlace) {
    char name[32] = "Story.txt";
    ResolveDataFileName(name);
    EXPECT_STREQ(name, "STORY.TXT");
    EXPECT_STREQ(ResolvedFileName, "STORY.TXT");
    EXPECT_EQ(NumberedMode, 0);
    EXPECT_EQ(Resolve("Dat10.dat"), "DAT10.DAT");
    EXPECT_EQ(Resolve("NotInTheTable.bin"), "NOTINTHETABLE.BIN");
}

TEST_F(DataFilesTest, NumberedNamesInADirectoryWithKelpo001) {
    testing_support::WriteFile(dir / "Kelpo001.klp", "");
    // The numbers do not follow from the logical names: Dat1 is 017 but Dat23 is 002. The last two
    // entries have no number and fall back to NoName.klp.
    const std::pair<const char*, const char*> cases[] = {
        {"Story.txt", "Kelpo037.klp"}, {"DCharW.bmp", "Kelpo044.klp"}, {"Dat1.dat", "Kelpo017.klp"},
        {"Dat23.dat", "Kelpo002.klp"}, {"SaveData.txt", "Kelpo050.klp"}, {"Kelpo6.mid", "Kelpo060.klp"},
        {"Doon.wav", "Kelpo063.klp"},  {"Dat32.dat", "NoName.klp"},      {"Nothing.txt", "NoName.klp"},
    };
    for (auto [logical, numbered] : cases) EXPECT_EQ(Resolve(logical), numbered) << logical;
    EXPECT_EQ(NumberedMode, 1);
}

// Only a regular file marks the numbered directory; a FIFO under the name once held the first
// resolution (and so the whole start) for ever.
TEST_F(DataFilesTest, AMarkerThatIsNoRegularFileMarksNothing) {
    for (testing_support::SpecialFile kind : testing_support::SpecialFiles) {
        // The marker is looked for only once, so without this reset every later kind would just
        // repeat the answer found for the first.
        ResetDataFiles();
        const std::string marker = dir / "Kelpo001.klp";
        std::filesystem::remove_all(marker);
        ASSERT_TRUE(testing_support::MakeSpecialFile(marker, kind));
        EXPECT_EQ(Resolve("Story.txt"), "STORY.TXT") << testing_support::SpecialFileName(kind);
        EXPECT_EQ(NumberedMode, 0) << testing_support::SpecialFileName(kind);
    }
}

TEST_F(DataFilesTest, TheNumberedDirectoryIsRecognisedOnceAtTheFirstResolution) {
    EXPECT_EQ(Resolve("Story.txt"), "STORY.TXT");
    // This marker comes too late: the resolution above has already settled on plain names.
    testing_support::WriteFile(dir / "Kelpo001.klp", "");
    EXPECT_EQ(Resolve("Story.txt"), "STORY.TXT");
}

TEST_F(DataFilesTest, AFailedOpenNamesTheResolvedFileAndEndsTheProgram) {
    bool ended = false;
    try {
        // In the headless platform the end of the program arrives as a thrown ProcessExit, with
        // code 0 even after a failed open.
        OpenDataFile("Story.txt", "r", MaxTextFileBytes);
    } catch (const headless::ProcessExit& e) {
        ended = true;
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_TRUE(ended);
    const auto& log = sim->backend().log;
    // An ASSERT, since log[0] and log[1] are read next. The message must come first and the exit
    // last; other entries may stand between them.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "0 message FileOpenError[STORY.TXT]");
    EXPECT_EQ(log[1], "0 media close all");
    EXPECT_EQ(log.back(), "0 exit 0");
}

TEST_F(DataFilesTest, FilesAreFoundWithoutRegardToCase) {
    testing_support::WriteFile(dir / "Story.txt", "hello\n");
    std::FILE* f = OpenDataFile("Story.txt", "r", MaxTextFileBytes);
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

TEST_F(DataFilesTest, TextLinesKeepTheirLineEndsAndTakeCrLfAsOne) {
    testing_support::WriteFile(dir / "Story.txt", "one\r\ntwo\n\r\nlast without end");
    // An empty line gives the row "\n", while a row past the end of the text is "", so the two can
    // be told apart.
    ReadTextLines("Story.txt", 100);
    EXPECT_STREQ(TextLines[0], "one\n");
    EXPECT_STREQ(TextLines[1], "two\n");
    EXPECT_STREQ(TextLines[2], "\n");
    EXPECT_STREQ(TextLines[3], "last without end");
    EXPECT_STREQ(TextLines[4], "");
}

TEST_F(DataFilesTest, ALongLineContinuesInTheNextRow) {
    const std::string line(150, 'x');
    testing_support::WriteFile(dir / "Ending1.txt", line + "\nnext\n");
    ReadTextLines("Ending1.txt", 100);
    // A row size of 100 leaves 99 characters and the terminator, so 150 x's split into 99 and 51,
    // and only the second row carries the line end.
    EXPECT_EQ(std::string(TextLines[0]), std::string(99, 'x'));
    EXPECT_EQ(std::string(TextLines[1]), std::string(51, 'x') + "\n");
    EXPECT_STREQ(TextLines[2], "next\n");
}

TEST_F(DataFilesTest, AtMost250RowsAreKeptAndNothingIsWrittenPastThem) {
    std::string text;
    // 50 lines more than are kept. Row 249 must still hold its own line, so the surplus is dropped
    // and does not overwrite the last row.
    for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\n";
    testing_support::WriteFile(dir / "Story.txt", text);
    ReadTextLines("Story.txt", 100);
    EXPECT_STREQ(TextLines[0], "line 0\n");
    EXPECT_STREQ(TextLines[249], "line 249\n");
}

TEST_F(DataFilesTest, ReadingAgainClearsTheRowsOfALongerEarlierText) {
    // Fills rows 0 to 2; without clearing, "b\n" would still stand in row 1 after the one-line
    // text is read.
    testing_support::WriteFile(dir / "Story.txt", "a\nb\nc\n");
    ReadTextLines("Story.txt", 100);
    testing_support::WriteFile(dir / "Ending2.txt", "z\n");
    ReadTextLines("Ending2.txt", 100);
    EXPECT_STREQ(TextLines[0], "z\n");
    EXPECT_STREQ(TextLines[1], "");
}

}  // namespace
