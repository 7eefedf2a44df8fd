// plat::FindFileCaseless finds a data file whatever the case of the name asked for, and it keeps
// the names of a directory that has not changed for some seconds: a file made, removed or renamed
// there afterwards must be seen at once all the same.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/platform.h"
#include "test_support.h"

namespace {

// Sets the directory's modification time a minute back, so that its names are kept when read.
void Settle(const std::string& dir) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const timespec times[2] = {now, {now.tv_sec - 60, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
}

TEST(FindFileCaseless, SeesAFileMadeRemovedOrRenamedInADirectoryWhoseNamesAreKept) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "Sound.wav", "a");
    Settle(dir.path());
    EXPECT_EQ(plat::FindFileCaseless(dir / "SOUND.WAV"), dir / "Sound.wav");
    EXPECT_EQ(plat::FindFileCaseless(dir / "SOUND.WAV"), dir / "Sound.wav");  // from the kept names
    EXPECT_EQ(plat::FindFileCaseless(dir / "OTHER.WAV"), dir / "OTHER.WAV");

    testing_support::WriteFile(dir / "Other.wav", "b");  // made
    EXPECT_EQ(plat::FindFileCaseless(dir / "OTHER.WAV"), dir / "Other.wav");

    Settle(dir.path());
    EXPECT_EQ(plat::FindFileCaseless(dir / "SOUND.WAV"), dir / "Sound.wav");
    ASSERT_EQ(std::rename((dir / "Sound.wav").c_str(), (dir / "sound2.wav").c_str()), 0);  // renamed
    EXPECT_EQ(plat::FindFileCaseless(dir / "SOUND.WAV"), dir / "SOUND.WAV");
    EXPECT_EQ(plat::FindFileCaseless(dir / "SOUND2.WAV"), dir / "sound2.wav");

    Settle(dir.path());
    EXPECT_EQ(plat::FindFileCaseless(dir / "OTHER.WAV"), dir / "Other.wav");
    ASSERT_EQ(std::remove((dir / "Other.wav").c_str()), 0);  // removed
    EXPECT_EQ(plat::FindFileCaseless(dir / "OTHER.WAV"), dir / "OTHER.WAV");
}

}  // namespace
