// The event-script reader: every event kind, comments, and the bad lines it must refuse with the
// line's number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/event_script.h"

namespace {

using plat::ParseEventScript;
using plat::ScriptEvent;

// Ten lines give eight events: the comment line and the blank line yield none, and a trailing
// comment or a carriage return is not part of the event. Several events may share one tick, and
// they keep their order.
TEST(EventScript, ReadsEveryKindAndWritesItBackTheSame) {
    const std::string text =
        "# a comment line\n"
        "0 clock 2026-08-15 21:05\n"
        "0 key-down 32   # held space\n"
        "3 key-up 32\r\n"
        "3 command 32771\n"
        "\n"
        "10 mouse-move 148 230\n"
        "10 left-click 0 287\n"
        "12 right-click -5 300\n"
        "40 paint\n";
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ParseEventScript(text, events, error)) << error;
    const std::vector<std::string> expected = {
        "0 clock 2026-08-15 21:05", "0 key-down 32",        "3 key-up 32",          "3 command 32771",
        "10 mouse-move 148 230",    "10 left-click 0 287", "12 right-click -5 300", "40 paint",
    };
    // Must stop the test on a mismatch, since the loop below indexes expected by the position in
    // events.
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(plat::FormatScriptEvent(events[i]), expected[i]);
    // Checked directly, because hour and minute swapped in both reading and writing would still
    // give the same text back.
    EXPECT_EQ(events[0].clock.minute, 5);
    EXPECT_EQ(events[0].clock.hour, 21);
}

TEST(EventScript, RefusesBadLinesWithTheirNumbers) {
    // Each message is only the start of the expected error. Several cases lie just past a limit,
    // such as key 256 and hour 24. Equal ticks are allowed, but going from 5 to 4 is refused, and
    // the second line is named.
    const std::pair<const char*, const char*> cases[] = {
        {"x key-down 32", "line 1: "},
        {"0 key-down\n", "line 1: "},
        {"0 key-down 32 33", "line 1: "},
        {"0 key-down 256", "line 1: "},
        {"0 key-down -1", "line 1: "},
        {"0 paint\n5 jump 3", "line 2: unknown event 'jump'"},
        {"5 paint\n4 paint", "line 2: the tick count goes backwards"},
        {"-1 paint", "line 1: "},
        {"0 clock 2026-13-01 10:00", "line 1: clock"},
        {"0 clock 2026-08-01 24:00", "line 1: clock"},
        {"0 clock 26-08-01 10:00", "line 1: clock"},
        {"0 mouse-move 1", "line 1: "},
        {"99999999999999 paint", "line 1: "},
        {"0 command 70000", "line 1: "},
        {"0", "line 1: an event is missing"},
    };
    for (auto [text, message] : cases) {
        SCOPED_TRACE(text);
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(ParseEventScript(text, events, error));
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    }
}

}  // namespace
