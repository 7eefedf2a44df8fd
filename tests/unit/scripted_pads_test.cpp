// The script of the test pads (KELPO_TEST_PADS): what a good script's lines become, and that a
// script's mistakes are said with their line instead of leaving the end-to-end test's game
// standing still.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/scripted_pads.h"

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

}  // namespace
