// F12's screenshots: which folder they go to, and the two pictures written there without ever
// writing over, or through, anything already in the folder.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/screenshot.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteFile;

// Checks the choice of the pictures folder from environment-like values and a user-dirs.dirs file,
// then the files SaveScreenshots writes. The first test passes its settings as arguments, so the
// real desktop's settings play no part. The others save into a temporary directory with a fixed
// time, which makes the file names exact.
TEST(PicturesFolder, FollowsTheDesktopsRules) {
    TempDir config;
    WriteFile(config / "user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    TempDir absolute;
    WriteFile(absolute / "user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/pics/\"\n");
    TempDir relative;
    WriteFile(relative / "user-dirs.dirs", "XDG_PICTURES_DIR=\"pics\"\n");
    struct Case {
        const char* pictures;
        std::string configHome;
        const char* home;
        std::string expected;
    };
    // An absolute first value wins and loses its trailing slash; a relative one is passed over. In
    // the file $HOME becomes the given home, and a relative entry or a missing file falls back to
    // Pictures under home. With no home either, the answer is empty.
    const Case cases[] = {
        {"/p/shots/", "", "/home/p", "/p/shots"},
        {"relative", "", "/home/p", "/home/p/Pictures"},
        {nullptr, config.path(), "/home/p", "/home/p/Bilder"},
        {nullptr, absolute.path(), "/home/p", "/srv/pics"},
        {nullptr, relative.path(), "/home/p", "/home/p/Pictures"},
        {nullptr, "/nonexistent", "/home/p/", "/home/p/Pictures"},
        {nullptr, "", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pictures ? c.pictures : "(unset)") + " | " + c.configHome);
        // An empty configHome stands for an unset variable and is passed as null.
        EXPECT_EQ(sdl::PicturesFolder(c.pictures, c.configHome.empty() ? nullptr : c.configHome.c_str(), c.home),
                  c.expected);
    }
}

TEST(Screenshots, WritesTheFrameAtOneAndAtTheWindowsScale) {
    TempDir dir;
    plat::Surface frame(512, 288, 0x102030);
    frame.Row(10)[20] = 0xFFFFFF;
    // Year, month from 1, day, hour, minute, second; each part after the year is padded to two
    // digits, giving 20260815-210509.
    const int when[6] = {2026, 8, 15, 21, 5, 9};
    // Not created here, so the save has to make the folder itself.
    const std::string folder = dir / "Pictures";
    const sdl::ScreenshotResult first = sdl::SaveScreenshots(frame, 3, folder, when);
    ASSERT_EQ(first.error, "");
    EXPECT_EQ(first.oneTimes, folder + "/kelpo-20260815-210509.png");
    EXPECT_EQ(first.scaled, folder + "/kelpo-20260815-210509-3x.png");
    EXPECT_TRUE(fs::is_regular_file(first.oneTimes));
    EXPECT_TRUE(fs::is_regular_file(first.scaled));
    EXPECT_GT(fs::file_size(first.scaled), fs::file_size(first.oneTimes));

    // A second press in the same second keeps the first pictures; at scale 1 only one is written.
    const sdl::ScreenshotResult second = sdl::SaveScreenshots(frame, 1, folder, when);
    ASSERT_EQ(second.error, "");
    EXPECT_EQ(second.oneTimes, folder + "/kelpo-20260815-210509-2.png");
    EXPECT_EQ(second.scaled, "");
}

TEST(Screenshots, AFolderThatCannotBeMadeIsSaid) {
    TempDir dir;
    // A plain file holding the name makes creating the folder fail whatever the user's
    // permissions.
    WriteFile(dir / "Pictures", "a file where the folder should be");
    const int when[6] = {2026, 8, 15, 21, 5, 9};
    const sdl::ScreenshotResult r = sdl::SaveScreenshots(plat::Surface(512, 288), 2, dir / "Pictures", when);
    EXPECT_NE(r.error, "");
    EXPECT_EQ(r.oneTimes, "");
    // The empty folder is what PicturesFolder gives without a home, and it must end in an error
    // too.
    EXPECT_NE(sdl::SaveScreenshots(plat::Surface(512, 288), 2, "", when).error, "");
}

// The desktop writes user-dirs.dirs for the shell to read: each value a double-quoted shell word,
// backslashes before $ ` " and \, and $HOME at the start. A value the shell would expand in
// other ways, or one that is not closed, is left for the default folder.
TEST(PicturesFolder, ReadsUserDirsAsTheShellWould) {
    struct Case {
        const char* file;
        const char* expected;
    };
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/home/p/My \"Pics\""},
        {"XDG_PICTURES_DIR=\"$HOME/back\\\\slash\"\n", "/home/p/back\\slash"},
        {"XDG_PICTURES_DIR=\"/srv/a \\$b \\`c\\`\"\n", "/srv/a $b `c`"},
        {"XDG_PICTURES_DIR=\"$HOME/kept\\n\"\n", "/home/p/kept\\n"},  // \n is no escape inside quotes
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/p"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/p"},
        {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", "/home/p/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/$USER\"\n", "/home/p/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/`id`\"\n", "/home/p/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/never closed\n", "/home/p/Pictures"},
        {"XDG_PICTURES_DIR=\"/x\"y\n", "/home/p/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/p/B"},  // the last one counts
        {"  XDG_PICTURES_DIR=\"/x\"  # mine\n", "/x"},
        {"# XDG_PICTURES_DIR=\"/x\"\n", "/home/p/Pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir config;
        WriteFile(config / "user-dirs.dirs", c.file);
        EXPECT_EQ(sdl::PicturesFolder(nullptr, config.path().c_str(), "/home/p"), c.expected);
    }
}

// A frame that does not compress to nothing, so that its pictures are some kilobytes long.
plat::Surface NoisyFrame() {
    plat::Surface frame(512, 288);
    uint32_t seed = 12345;
    for (uint32_t& pixel : frame.pixels) {
        seed = seed * 1103515245u + 12345u;
        pixel = seed >> 8;
    }
    return frame;
}

// Everything in `folder`, hidden names too, sorted.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A link to nowhere where a picture is to go: the name is taken, the link is left as it is, and
// what it points at is never made (it would be outside the pictures folder). A link where the
// picture is written before it is given its name is no taken name: it is replaced, not followed.
TEST(Screenshots, NothingInTheFolderIsFollowedOrWrittenOver) {
    const int when[6] = {2026, 8, 15, 21, 5, 9};
    struct Case {
        const char* link;
        std::vector<std::string> after;  // the folder afterwards
    };
    const Case cases[] = {
        {"kelpo-20260815-210509.png",
         {"kelpo-20260815-210509-2-2x.png", "kelpo-20260815-210509-2.png", "kelpo-20260815-210509.png"}},
        {"kelpo-20260815-210509-2x.png",
         {"kelpo-20260815-210509-2-2x.png", "kelpo-20260815-210509-2.png", "kelpo-20260815-210509-2x.png"}},
        {".kelpo-20260815-210509.png.part", {"kelpo-20260815-210509-2x.png", "kelpo-20260815-210509.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        TempDir dir;
        fs::create_directories(dir / "Pictures");
        fs::create_directories(dir / "elsewhere");
        const std::string target = dir / "elsewhere/planted.png";
        fs::create_symlink(target, dir / "Pictures/" + c.link);
        const sdl::ScreenshotResult r = sdl::SaveScreenshots(NoisyFrame(), 2, dir / "Pictures", when);
        EXPECT_EQ(r.error, "");
        EXPECT_FALSE(fs::exists(target));
        EXPECT_EQ(Names(dir / "Pictures"), c.after);
        EXPECT_TRUE(fs::is_regular_file(r.oneTimes));
        EXPECT_TRUE(fs::is_regular_file(r.scaled));
        if (c.link[0] != '.') {
            EXPECT_TRUE(fs::is_symlink(dir / "Pictures/" + c.link));
        }
    }
}

// One second has 999 names; when all are taken nothing is written over, nothing is left, and
// the player is told why.
TEST(Screenshots, WhenEveryNameOfTheSecondIsTakenNothingIsWritten) {
    TempDir dir;
    const int when[6] = {2026, 8, 15, 21, 5, 9};
    WriteFile(dir / "kelpo-20260815-210509.png", "mine");
    for (int n = 2; n <= sdl::kScreenshotNamesPerSecond; ++n)
        WriteFile(dir / "kelpo-20260815-210509-" + std::to_string(n) + ".png", "mine");
    const sdl::ScreenshotResult r = sdl::SaveScreenshots(NoisyFrame(), 1, dir.path(), when);
    EXPECT_NE(r.error.find("every name for a screenshot in this second is taken"), std::string::npos) << r.error;
    EXPECT_EQ(r.oneTimes, "");
    const std::vector<std::string> names = Names(dir.path());
    EXPECT_EQ(names.size(), size_t(sdl::kScreenshotNamesPerSecond));
    for (const std::string& name : names) EXPECT_EQ(testing_support::ReadFile(dir / name), "mine") << name;
}

// A disk that fills up while a picture is written, made for this process alone: no file may
// grow past `bytes`, and a write beyond fails (EFBIG) instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

// A picture cut short by a full disk leaves nothing behind, neither an empty file nor a part of
// one; a 1x picture written whole before the disk filled up stays, and is said.
TEST(Screenshots, AFullDiskLeavesNoPartOfAPicture) {
    const int when[6] = {2026, 8, 15, 21, 5, 9};
    const plat::Surface frame = NoisyFrame();
    TempDir reference;
    const sdl::ScreenshotResult whole = sdl::SaveScreenshots(frame, 2, reference.path(), when);
    ASSERT_EQ(whole.error, "");
    const auto oneSize = fs::file_size(whole.oneTimes), scaledSize = fs::file_size(whole.scaled);
    ASSERT_GT(scaledSize, oneSize + 1000);
    struct Case {
        rlim_t limit;
        bool oneTimesKept;
    };
    const Case cases[] = {
        {0, false},                  // not a byte fits
        {rlim_t(oneSize / 2), false},  // the 1x picture is cut off half-way
        {rlim_t(oneSize + 1000), true},  // the 1x picture fits, the larger one does not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        TempDir dir;
        sdl::ScreenshotResult r;
        {
            FileSizeLimit full(c.limit);
            r = sdl::SaveScreenshots(frame, 2, dir.path(), when);
        }
        EXPECT_NE(r.error.find("cannot write"), std::string::npos) << r.error;
        EXPECT_EQ(r.scaled, "");
        if (c.oneTimesKept) {
            EXPECT_EQ(r.oneTimes, dir / "kelpo-20260815-210509.png");
            EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"kelpo-20260815-210509.png"});
            EXPECT_EQ(testing_support::ReadFile(r.oneTimes), testing_support::ReadFile(whole.oneTimes));
        } else {
            EXPECT_EQ(r.oneTimes, "");
            EXPECT_EQ(Names(dir.path()), std::vector<std::string>{});
        }
    }
}

}  // namespace
