// The script of the test pads (KELPO_TEST_PADS): what a good script's lines become, and that a
// script's mistakes are said with their line instead of leaving the end-to-end test's game
// standing still.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/scripted_pads.h"
#include "test_support.h"

namespace {

using sdl::PadStep;

// Feeds whole scripts to ParsePadScript and checks both outcomes: the list of steps in file order,
// or false with a message naming the line. The parser follows which pads are plugged in and the
// last tick as it reads, so a line can be wrong only because of the lines before it.
TEST(PadScript, ReadsEveryStep) {
    std::vector<PadStep> steps;
    std::string error;
    ASSERT_TRUE(sdl::ParsePadScript("# two pads\n"
                                    "0 attach 1\n"
                                    "0 attach 2   # plugged in together\n"
                                    "\n"
                                    "5 press 1 a\n"
                                    "5 release 1 a\n"
                                    "9 axis 2 leftx -32768\n"
                                    "9 press 2 dpdown\n"
                                    "12 detach 1\n",
                                    steps, error))
        << error;
    // Nine lines give seven steps, since the comment line and the blank one add none; the assert
    // also guards the indexing below.
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].kind, PadStep::Attach);
    EXPECT_EQ(steps[1].pad, 2);
    EXPECT_EQ(steps[2].kind, PadStep::Press);
    EXPECT_EQ(steps[2].t, 5);
    // The meaning of what depends on kind: an SDL button for a press, an SDL axis for an axis
    // step.
    EXPECT_EQ(steps[2].what, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(steps[3].kind, PadStep::Release);
    EXPECT_EQ(steps[4].kind, PadStep::Axis);
    EXPECT_EQ(steps[4].what, SDL_CONTROLLER_AXIS_LEFTX);
    // The lowest value an axis may have, so the range check must include its end.
    EXPECT_EQ(steps[4].value, -32768);
    EXPECT_EQ(steps[5].what, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(steps[6].kind, PadStep::Detach);
    EXPECT_EQ(steps[6].t, 12);
}

TEST(PadScript, SaysTheLineOfAMistake) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"0 attach 1\n3 press 1 jump\n", "line 2: no button is called 'jump'"},
        {"0 attach 1\n3 axis 1 leftx 40000\n", "line 2: an axis's value is from -32768 to 32767"},
        {"0 attach 1\n3 axis 1 wheel 0\n", "line 2: no axis is called 'wheel'"},
        {"0 press 1 a\n", "line 1: pad 1 is not plugged in"},
        {"0 attach 1\n1 detach 1\n2 release 1 a\n", "line 3: pad 1 is not plugged in"},
        {"0 attach 1\n0 attach 1\n", "line 2: pad 1 is plugged in already"},
        {"0 detach 3\n", "line 1: pad 3 is not plugged in"},
        {"0 attach 9\n", "line 1: a step needs a pad from 1 to 8"},
        {"5 attach 1\n4 press 1 a\n", "line 2: the tick count goes backwards"},
        {"x attach 1\n", "line 1: the tick count is not a number from 0 up"},
        {"0 attach 1 2\n", "line 1: attach takes only the pad"},
        {"0 attach 1\n0 wiggle 1\n", "line 2: no step is called 'wiggle'"},
        {"0 attach 1\n0 press 1\n", "line 2: press needs one button"},
    };
    for (const auto& c : cases) {
        // Fresh for each script, so no steps or message carry over from the one before.
        std::vector<PadStep> steps;
        std::string error;
        EXPECT_FALSE(sdl::ParsePadScript(c.text, steps, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// The file of the test pads is opened as every file the game reads: what is no regular file, or
// is larger than any script, is refused before a byte is read, with what it is. A FIFO once held
// the game before its window for ever, and /dev/zero was read for gigabytes.
//
// So that a reader that opens the FIFO after all cannot hang the test, something writes a whole
// script into it: a writer that waits for a reader, writes and closes. Such a reader then takes
// the script and the test fails instead. When no reader came, the test opens the FIFO itself
// (without waiting) to let the writer go.
TEST(PadScriptFile, WhatIsNoScriptIsRefusedAtOnce) {
    using testing_support::SpecialFile;
    struct Case {
        const char* name;
        std::string path;  // "" for the special file made in a temporary folder
        SpecialFile kind;
        const char* says;
    };
    testing_support::TempDir dir;
    const std::string tooLarge = dir / "huge.txt";
    ASSERT_TRUE(testing_support::MakeSparseFile(tooLarge, sdl::kMaxPadScriptBytes + 1));
    const Case cases[] = {
        {"fifo", "", SpecialFile::Fifo, "is not a regular file"},
        {"directory", "", SpecialFile::Directory, "is not a regular file"},
        {"socket", "", SpecialFile::Socket, "is not a regular file"},
        {"link-to-dev-zero", "", SpecialFile::Device, "is not a regular file"},
        {"/dev/zero", "/dev/zero", SpecialFile::Device, "is not a regular file"},
        {"too large", tooLarge, SpecialFile::Device, "is larger than a script of test pads can be"},
        {"missing", dir / "none.txt", SpecialFile::Device, "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.path;
        if (path.empty()) {
            path = dir / c.name;
            ASSERT_TRUE(testing_support::MakeSpecialFile(path, c.kind));
        }
        std::thread writer;
        if (c.kind == SpecialFile::Fifo && c.path.empty()) {
            writer = std::thread([path] {
                const int fd = ::open(path.c_str(), O_WRONLY);
                const std::string script = "0 attach 1\n";
                if (fd >= 0 && ::write(fd, script.data(), script.size()) < 0) {}
                if (fd >= 0) ::close(fd);
            });
        }
        sdl::ScriptedPads pads;
        std::string error;
        EXPECT_FALSE(pads.Load(path, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        if (writer.joinable()) {
            const int release = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
            writer.join();  // the FIFO is kept open for reading until the writer is done with it
            if (release >= 0) ::close(release);
        }
    }
    // And a script in a plain file is read.
    testing_support::WriteFile(dir / "pads.txt", "0 attach 1\n5 press 1 a\n");
    sdl::ScriptedPads pads;
    std::string error;
    EXPECT_TRUE(pads.Load(dir / "pads.txt", error)) << error;
}

}  // namespace
