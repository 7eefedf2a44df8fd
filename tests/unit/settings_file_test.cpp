// The player's settings file: what is read from which lines, which lines are reported, and that
// writing a value back keeps the rest of the player's file, and never loses or exposes what is
// at its place.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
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

    // The folders made for it are the player's alone, as the base-directory rules ask.
    const mode_t mask = umask(0);
    umask(mask);
    for (const char* folder : {"config", "config/kelpo"}) {
        ASSERT_EQ(stat((dir / folder).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u & ~mask) << folder;
    }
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

// What stands at a path, as lstat sees it, with the bytes of a regular file and the target of a
// link: what a write-back that must leave the place alone may not change.
struct Place {
    bool exists = false;
    mode_t mode = 0;  // type and permissions
    std::string bytes, link;
    bool operator==(const Place&) const = default;
};

void PrintTo(const Place& p, std::ostream* os) {
    if (!p.exists) {
        *os << "nothing";
        return;
    }
    char mode[16];
    std::snprintf(mode, sizeof mode, "%06o", unsigned(p.mode));
    *os << "mode " << mode << ", " << p.bytes.size() << " bytes" << (p.link.empty() ? "" : ", a link to " + p.link);
}

Place Look(const std::string& path) {
    Place p;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return p;
    p.exists = true;
    p.mode = st.st_mode;
    if (S_ISREG(st.st_mode)) p.bytes = ReadFile(path);
    if (S_ISLNK(st.st_mode)) {
        std::error_code ec;
        p.link = std::filesystem::read_symlink(path, ec).string();
    }
    return p;
}

// The names in `dir`, sorted.
std::vector<std::string> NamesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What the player has at kelpo.conf in `dir` when they press F5. `dir` also holds "elsewhere",
// a folder of the player's own (a dotfiles folder) a link may point into.
struct WriteBackCase {
    const char* name;
    void (*make)(const std::string& dir, const std::string& path);
    const char* written;   // the file's bytes after the write-back, nullptr: left as it was
    mode_t mode;           // the written file's permissions
    bool unreadable;       // the fixture is a file its reader cannot open
};

void PrintTo(const WriteBackCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kChange = "music-volume";

const WriteBackCase kWriteBackCases[] = {
    {"TooLarge",
     [](const std::string&, const std::string& path) {
         // A line, then a hole to one byte over the reader's limit: the player's notes.
         WriteFile(path, "scale = 2\n");
         ASSERT_EQ(truncate(path.c_str(), (1 << 20) + 1), 0);
     },
     nullptr, 0, false},
    {"Unreadable",
     [](const std::string&, const std::string& path) {
         WriteFile(path, "scale = 2\n");
         ASSERT_EQ(chmod(path.c_str(), 0), 0);
     },
     nullptr, 0, true},
    {"LinkToDevNull",
     [](const std::string&, const std::string& path) { ASSERT_EQ(symlink("/dev/null", path.c_str()), 0); }, nullptr, 0,
     false},
    {"LinkElsewhere",
     [](const std::string& dir, const std::string& path) {
         // The target's permissions are wide open: a write-back that copied them would expose
         // the new file.
         WriteFile(dir + "/elsewhere/kelpo.conf", "scale = 2\n");
         ASSERT_EQ(chmod((dir + "/elsewhere/kelpo.conf").c_str(), 0666), 0);
         ASSERT_EQ(symlink("elsewhere/kelpo.conf", path.c_str()), 0);
     },
     nullptr, 0, false},
    {"Fifo", [](const std::string&, const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, nullptr, 0,
     false},
    {"Directory", [](const std::string&, const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); },
     nullptr, 0, false},
    {"CrLf",
     [](const std::string&, const std::string& path) {
         WriteFile(path, "# mine\r\nscale = 2\r\n");
         ASSERT_EQ(chmod(path.c_str(), 0600), 0);
     },
     "# mine\r\nscale = 2\r\nmusic-volume = 80\r\n", 0600, false},
    {"LeftTemporaryFile",
     [](const std::string&, const std::string& path) {
         WriteFile(path, "scale = 2\n");
         ASSERT_EQ(chmod(path.c_str(), 0600), 0);
         WriteFile(path + ".partial-Ab3xY9", "scale = 1\n");  // an earlier write-back, killed
     },
     "scale = 2\nmusic-volume = 80\n", 0600, false},
    {"Readable0644",
     [](const std::string&, const std::string& path) {
         WriteFile(path, "music-volume = 70\n");
         ASSERT_EQ(chmod(path.c_str(), 0644), 0);
     },
     "music-volume = 80\n", 0644, false},
    {"Private0640",
     [](const std::string&, const std::string& path) {
         WriteFile(path, "music-volume = 70\n");
         ASSERT_EQ(chmod(path.c_str(), 0640), 0);
     },
     "music-volume = 80\n", 0640, false},
};

// Root reads a file of mode 000 all the same. For the unreadable row, the folder and the file
// are then given to an ordinary account and the reading and write-back run under its
// file-system identity (setfsuid, this thread only), which drops root's right to read anything.
class OrdinaryReader {
public:
    OrdinaryReader(const std::string& dir, const std::string& path) {
        constexpr uid_t kNobody = 65534;
        if (chown(dir.c_str(), kNobody, kNobody) != 0 || chown(path.c_str(), kNobody, kNobody) != 0) return;
        setfsuid(kNobody);
        active_ = setfsuid(uid_t(-1)) == kNobody;
    }
    ~OrdinaryReader() { setfsuid(0); }
    OrdinaryReader(const OrdinaryReader&) = delete;
    OrdinaryReader& operator=(const OrdinaryReader&) = delete;
    bool active() const { return active_; }

private:
    bool active_ = false;
};

class SettingsWriteBack : public ::testing::TestWithParam<WriteBackCase> {};

TEST_P(SettingsWriteBack, NeverLosesOrExposesWhatIsThere) {
    const WriteBackCase& c = GetParam();
    TempDir dir;
    ASSERT_EQ(mkdir((dir / "elsewhere").c_str(), 0700), 0);
    const std::string path = dir / "kelpo.conf";
    c.make(dir.path(), path);
    if (HasFatalFailure()) return;
    const Place before = Look(path), targetBefore = Look(dir / "elsewhere/kelpo.conf");

    std::optional<OrdinaryReader> ordinary;
    if (c.unreadable && geteuid() == 0) {
        ordinary.emplace(dir.path(), path);
        if (!ordinary->active()) GTEST_SKIP() << "root reads a file of mode 000, and no ordinary account could be taken";
    }
    std::vector<SettingsProblem> problems;
    SettingsFile file = ReadSettingsFile(path, problems);
    const std::string first = WriteBackSetting(path, file, kChange, "80");
    const std::string second = WriteBackSetting(path, file, kChange, "60");  // the player presses again
    ordinary.reset();

    if (c.written) {
        EXPECT_EQ(first, "");
        EXPECT_EQ(second, "");
        EXPECT_EQ(ReadFile(path), std::string(c.written).replace(std::string(c.written).find("80"), 2, "60"));
        struct stat st {};
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, c.mode);
    } else {
        EXPECT_NE(first, "") << "the player is told the change is not kept";
        EXPECT_NE(second, "");
        EXPECT_EQ(Look(path), before) << "what is at the settings file's place is left as it was";
        EXPECT_EQ(file.Get(kChange), "60") << "the change holds for the run";
    }
    EXPECT_EQ(Look(dir / "elsewhere/kelpo.conf"), targetBefore);
    // Only the settings file and the folder: no temporary file left, nor one made beside.
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"elsewhere", "kelpo.conf"}));
}

INSTANTIATE_TEST_SUITE_P(Places, SettingsWriteBack, ::testing::ValuesIn(kWriteBackCases),
                         [](const ::testing::TestParamInfo<WriteBackCase>& p) { return std::string(p.param.name); });

// A file with the program's temporary name is removed only when it is its own and no write-back
// holds it: one a second game is writing just now (locked), one the player named alike, and
// anything but a regular file stay.
TEST(SettingsFile, RemovesOnlyItsOwnLeftTemporaryFiles) {
    TempDir dir;
    const std::string path = dir / "kelpo.conf";
    WriteFile(path, "scale = 2\n");
    WriteFile(path + ".partial-left01", "left by a killed write-back");
    WriteFile(path + ".partial-inuse1", "a second game's, being written");
    WriteFile(path + ".backup", "the player's");
    WriteFile(path + ".partial-mine", "the player's: not six letters");
    WriteFile(path + ".partial-a.b_c-", "the player's: not letters or digits");
    ASSERT_EQ(mkdir((path + ".partial-folder").c_str(), 0700), 0);
    ASSERT_EQ(symlink("kelpo.conf.backup", (path + ".partial-link01").c_str()), 0);
    const int inUse = open((path + ".partial-inuse1").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(inUse, 0);
    ASSERT_EQ(flock(inUse, LOCK_EX), 0);

    std::vector<SettingsProblem> problems;
    SettingsFile file = ReadSettingsFile(path, problems);
    EXPECT_EQ(WriteBackSetting(path, file, "scale", "3"), "");
    close(inUse);

    EXPECT_EQ(NamesIn(dir.path()),
              (std::vector<std::string>{"kelpo.conf", "kelpo.conf.backup", "kelpo.conf.partial-a.b_c-",
                                        "kelpo.conf.partial-folder", "kelpo.conf.partial-inuse1",
                                        "kelpo.conf.partial-link01", "kelpo.conf.partial-mine"}));
    EXPECT_EQ(ReadFile(path + ".partial-inuse1"), "a second game's, being written");
    EXPECT_EQ(ReadFile(path), "scale = 3\n");
}

TEST(SettingsFile, AnUnchangedValueIsNotWritten) {
    TempDir dir;
    const std::string path = dir / "kelpo.conf";
    WriteFile(path, "music-volume = 70\n");
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    std::vector<SettingsProblem> problems;
    SettingsFile file = ReadSettingsFile(path, problems);
    EXPECT_EQ(WriteBackSetting(path, file, "music-volume", "70"), "");
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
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
