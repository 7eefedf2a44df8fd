// The event-script format shared by tests, bug reports and replays: one event a line, '#' starts
// a comment, T is the number of ticks the game has run when the event arrives:
//   T key-down CODE     T key-up CODE       T command ID
//   T mouse-move X Y    T left-click X Y    T right-click X Y
//   T paint             T clock YYYY-MM-DD HH:MM
// Written by `kelpo --record` and read by `kelpo-sim --script`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace plat {

struct ScriptEvent {
    enum Kind { KeyDown, KeyUp, Command, MouseMove, LeftClick, RightClick, Paint, Clock };
    int t = 0;
    Kind kind = Paint;
    int a = 0, b = 0;        // code, id, or x and y
    LocalTimeValue clock{};  // for Clock
};

// Parses a whole script. Events keep the order of their lines; T must not go backwards. On a bad
// line returns false with "line N: what is wrong" in `error`.
bool ParseEventScript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error);

// One event as a script line (without the line end).
std::string FormatScriptEvent(const ScriptEvent& e);

// The words of one line of a script, parted by blanks and tabs. Also read by the test pads'
// script (sdl/scripted_pads.cpp), which is written in the same manner.
std::vector<std::string_view> ScriptWords(std::string_view line);

// `w` as a whole number from `lo` to `hi`, in decimal digits with an optional '-'; false, with
// `out` untouched, for anything else.
bool ScriptNumber(std::string_view w, int lo, int hi, int& out);

}  // namespace plat
