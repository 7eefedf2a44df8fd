// The session recorder behind `kelpo --record FILE`: the lines it writes, a file it cannot
// open, and a write that fails (a full disk), which is said once and ends the recording.
#include "platform/front/recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/event_script.h"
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

namespace {

// Every kind of event the recorder writes reads back, through the simulator's own parser, as
// the very events that were recorded.
TEST(Recorder, ItsLinesReadBackAsTheEventsRecorded) {
    testing_support::TempDir dir;
    front::Recorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(dir / "rec", error)) << error;
    recorder.Clock(0, {2026, 12, 31, 23, 59});
    recorder.KeyDown(0, 13);
    recorder.KeyUp(1, 13);
    recorder.Command(2, 32771);
    recorder.MouseMove(3, 0, 287);
    recorder.LeftClick(3, 511, 0);
    recorder.RightClick(4, 7, 9);
    recorder.Paint(5);
    recorder.Close();
    std::vector<plat::ScriptEvent> events;
    ASSERT_TRUE(plat::ParseEventScript(testing_support::ReadFile(dir / "rec"), events, error)) << error;
    using K = plat::ScriptEvent;
    const std::vector<std::vector<int>> expected = {
        {0, K::Clock, 0, 0},      {0, K::KeyDown, 13, 0},   {1, K::KeyUp, 13, 0},     {2, K::Command, 32771, 0},
        {3, K::MouseMove, 0, 287}, {3, K::LeftClick, 511, 0}, {4, K::RightClick, 7, 9}, {5, K::Paint, 0, 0},
    };
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ((std::vector<int>{events[i].t, events[i].kind, events[i].a, events[i].b}), expected[i]) << i;
    const plat::LocalTimeValue& clock = events[0].clock;
    EXPECT_EQ((std::vector<int>{clock.year, clock.month, clock.day, clock.hour, clock.minute}),
              (std::vector<int>{2026, 12, 31, 23, 59}));
}

}  // namespace
