// F12's screenshots: which folder they go to, and the two pictures written there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
