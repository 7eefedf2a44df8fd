// The session recorder behind `kelpo --record FILE`: the lines it writes, a file it cannot
// open, and a write that fails (a full disk), which is said once and ends the recording.
#include "platform/front/recorder.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

TEST(Recorder, WritesOneLineAnEventWithItsTick) {
    testing_support::TempDir dir;
    front::Recorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(dir / "rec", error)) << error;
    recorder.Clock(0, {2026, 8, 9, 10, 11});
    recorder.KeyDown(3, 32);
    recorder.LeftClick(7, 10, 20);
    recorder.Close();
    EXPECT_FALSE(recorder.Active());
    EXPECT_EQ(testing_support::ReadFile(dir / "rec"), "0 clock 2026-08-09 10:11\n3 key-down 32\n7 left-click 10 20\n");
}

TEST(Recorder, AFileThatCannotBeOpenedIsSaidWithTheReason) {
    testing_support::TempDir dir;
    front::Recorder recorder;
    std::string error;
    EXPECT_FALSE(recorder.Open(dir / "no-such-dir/rec", error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(recorder.Active());
}

// /dev/full takes the open and fails every write, as a full disk does.
TEST(Recorder, AFailedWriteIsSaidOnceAndTheRecordingStops) {
    front::Recorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open("/dev/full", error)) << error;
    testing::internal::CaptureStderr();
    recorder.KeyDown(1, 37);
    recorder.KeyUp(2, 37);
    recorder.Paint(3);
    recorder.Close();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "kelpo: cannot write the recording /dev/full: No space left on device; it stops here\n");
    EXPECT_FALSE(recorder.Active());
}

}  // namespace
