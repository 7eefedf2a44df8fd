// The player's settings file: what is read from which lines, which lines are reported, and that
// writing a value back keeps the rest of the player's file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "settings_file.h"
#include "test_support.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Checks the settings file in memory, as text that is parsed, edited and printed back, and on
// disk, where it is read and written. The parsing cases share one parameterised body, which
// compares one looked-up value and the lines reported as bad. Each disk test has its own TempDir,
// so none depends on another. A write answers with a string, empty on success, while a read
// reports through the caller's problem list.
struct ParseCase {
    const char* text;
    const char* name;      // looked up after parsing
    const char* expected;  // its value, or nullptr for none
    // Counted from 1 and compared as a whole vector, so order and number matter too; {} demands
    // that nothing was reported.
    std::vector<int> badLines;
};

class SettingsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SettingsParse, ReadsValuesAndReportsBadLines) {
    const ParseCase& c = GetParam();
    std::vector<SettingsProblem> problems;
    const SettingsFile file = SettingsFile::Parse(c.text, problems);
    const auto value = file.Get(c.name);
    // A present but empty value is not a missing one: "renderer =" expects "", a commented-out
    // name expects nullptr.
    if (c.expected) {
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.expected);
    } else {
        EXPECT_FALSE(value.has_value());
    }
    std::vector<int> lines;
    for (const SettingsProblem& p : problems) lines.push_back(p.line);
    EXPECT_EQ(lines, c.badLines);
}

// Only the first "=" splits a line, so the soundfont path keeps its own "=". Of two lines with one
// name the later wins: 2, then 5, gives 5. A bad line does not stop the parse: {2, 3} names the
// line without a name and the one with a blank inside its name, yet mute is still read.
INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsParse,
    ::testing::Values(ParseCase{"scale = 3\n", "scale", "3", {}}, ParseCase{"  scale=2  \n", "scale", "2", {}},
                      ParseCase{"scale = 2\r\nmute = on\r\n", "mute", "on", {}},
                      ParseCase{"# scale = 4\n; mute = on\n\n", "scale", nullptr, {}},
                      ParseCase{"scale = 2\nscale = 5\n", "scale", "5", {}},
                      ParseCase{"soundfont = /a b/c=d.sf2\n", "soundfont", "/a b/c=d.sf2", {}},
                      ParseCase{"key.left = Left, A\n", "key.left", "Left, A", {}},
                      ParseCase{"renderer =\n", "renderer", "", {}},
                      ParseCase{"scale 3\nmute = on\n", "mute", "on", {1}},
                      ParseCase{"mute = on\n= 3\nmusic volume = 4\n", "mute", "on", {2, 3}},
                      ParseCase{"scale = 2", "scale", "2", {}}, ParseCase{"", "scale", nullptr, {}}));

TEST(SettingsFile, SetRewritesOnlyItsLineAndKeepsComments) {
    const std::string text =
        "# my settings\n"
        "  music-volume = 70   \n"
        "; old: scale = 4\n"
        "unknown-name = kept\n"
        "this line is broken\n";
    std::vector<SettingsProblem> problems;
    SettingsFile file = SettingsFile::Parse(text, problems);
    // Replaces the value in place: the two leading blanks stay, the three trailing ones go.
    file.Set("music-volume", "40");
    // No line has this name yet, so one is added at the end.
    file.Set("fullscreen", "on");
    EXPECT_EQ(file.Text(),
              "# my settings\n"
              "  music-volume = 40\n"
              "; old: scale = 4\n"
              "unknown-name = kept\n"
              "this line is broken\n"
              "fullscreen = on\n");
    EXPECT_EQ(file.LineOf("music-volume"), 2);
    // 0 stands for no line; the commented-out scale does not count.
    EXPECT_EQ(file.LineOf("scale"), 0);
}

TEST(SettingsFile, WritesAtomicallyAndReadsBack) {
    TempDir dir;
    // Neither folder is made here, so the write has to create both.
    const std::string path = dir / "config/kelpo/kelpo.conf";
    std::vector<SettingsProblem> problems;
    SettingsFile file = ReadSettingsFile(path, problems);  // missing: empty, no problem
    EXPECT_TRUE(problems.empty());
    file.Set("scale", "3");
    ASSERT_EQ(WriteSettingsFile(path, file), "");
    EXPECT_EQ(ReadFile(path), "scale = 3\n");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const SettingsFile again = ReadSettingsFile(path, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(again.Get("scale"), "3");
}

TEST(SettingsFile, UnwritableFolderKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    TempDir dir;
    const std::string path = dir / "kelpo.conf";
    WriteFile(path, "scale = 2\n");
    // 0500 lets the folder be entered but no entry be added or renamed. The file itself stays
    // writable, so a write straight into it would succeed and fail this test.
    ASSERT_EQ(chmod(dir.path().c_str(), 0500), 0);
    std::vector<SettingsProblem> problems;
    SettingsFile file = ReadSettingsFile(path, problems);
    file.Set("scale", "4");
    EXPECT_NE(WriteSettingsFile(path, file), "");
    // Given back before dir goes out of scope, since deleting the file needs a writable folder.
    // The check above is an EXPECT so that this line is still reached when it fails.
    chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(ReadFile(path), "scale = 2\n");
}

TEST(SettingsFile, AFolderThatCannotBeMadeIsAnErrorNotACrash) {
    TempDir dir;
    WriteFile(dir / "config", "a file where the folder should be");
    SettingsFile file;
    file.Set("scale", "4");
    EXPECT_NE(WriteSettingsFile(dir / "config/kelpo/kelpo.conf", file), "");
    EXPECT_EQ(ReadFile(dir / "config"), "a file where the folder should be");
}

TEST(SettingsFile, ANonRegularFileIsReportedNotWaitedOn) {
    TempDir dir;
    const std::string fifo = dir / "kelpo.conf";
    // Nobody opens the other end, so a plain blocking open for reading would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::vector<SettingsProblem> problems;
    const SettingsFile file = ReadSettingsFile(fifo, problems);  // must not block
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 0);
    EXPECT_TRUE(file.Names().empty());

    problems.clear();
    ReadSettingsFile(dir.path(), problems);  // a directory
    EXPECT_EQ(problems.size(), 1u);
}

TEST(SettingsFile, PathFollowsTheBaseDirectoryRules) {
    EXPECT_EQ(SettingsPath("/x/conf", "/home/p"), "/x/conf/kelpo/kelpo.conf");
    // A relative base is ignored in favour of .config under the home directory.
    EXPECT_EQ(SettingsPath("relative", "/home/p"), "/home/p/.config/kelpo/kelpo.conf");
    EXPECT_EQ(SettingsPath(nullptr, "/home/p/"), "/home/p/.config/kelpo/kelpo.conf");
    EXPECT_EQ(SettingsPath(nullptr, nullptr), "");
}

TEST(SettingsFile, SwitchesAndNumbers) {
    EXPECT_EQ(ParseSwitch("on"), true);
    EXPECT_EQ(ParseSwitch("no"), false);
    EXPECT_EQ(ParseSwitch("maybe"), std::nullopt);
    EXPECT_EQ(ParseWhole("70", 0, 100), 70);
    EXPECT_EQ(ParseWhole("101", 0, 100), std::nullopt);
    EXPECT_EQ(ParseWhole("-1", 0, 100), std::nullopt);
    // Too large for a 32-bit int, so it must be refused, not wrapped into the range.
    EXPECT_EQ(ParseWhole("99999999999", 0, 100), std::nullopt);
}

}  // namespace
