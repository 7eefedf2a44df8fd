// The session recorder behind `kelpo --record FILE`: every event the game receives, one a line,
// in the event-script format the simulator replays:
//
//   T key-down CODE     T key-up CODE      T command ID
//   T mouse-move X Y    T left-click X Y   T right-click X Y
//   T paint             T clock YYYY-MM-DD HH:MM
//
// T is the number of ticks delivered before the event. The first paint is not written (the
// simulator makes it by itself); the clock is written at 0 and whenever the local minute has
// changed. Each line is flushed at once, so a session ended by a signal keeps a whole file.
//
// A write that fails (a full disk, a file system gone read-only) is said at once, on standard
// error, and the recording stops there: a recording with lines missing would replay to another
// game, so it keeps what it had up to then and nothing more. The failure is said once.
//
// Who calls it: the desktop backend (sdl/), just before it hands an event to the game; its
// ExitProcess closes it. Each line is plat::FormatScriptEvent's, the format the simulator reads.
#pragma once

#include <cstdio>
#include <string>

#include "platform/event_script.h"
#include "platform/platform.h"

namespace front {

class Recorder {
public:
    ~Recorder() { Close(); }

    // Opens (truncates) the file; false with a reason in `error` when it cannot be written.
    bool Open(const std::string& path, std::string& error);
    // True while lines are written: after Open, until Close or a failed write.
    bool Active() const { return file_ != nullptr; }
    void Close();

    void KeyDown(int ticks, int code) { Event({ticks, plat::ScriptEvent::KeyDown, code}); }
    void KeyUp(int ticks, int code) { Event({ticks, plat::ScriptEvent::KeyUp, code}); }
    void Command(int ticks, int id) { Event({ticks, plat::ScriptEvent::Command, id}); }
    void MouseMove(int ticks, int x, int y) { Event({ticks, plat::ScriptEvent::MouseMove, x, y}); }
    void LeftClick(int ticks, int x, int y) { Event({ticks, plat::ScriptEvent::LeftClick, x, y}); }
    void RightClick(int ticks, int x, int y) { Event({ticks, plat::ScriptEvent::RightClick, x, y}); }
    void Paint(int ticks) { Event({ticks, plat::ScriptEvent::Paint}); }
    void Clock(int ticks, const plat::LocalTimeValue& t) { Event({ticks, plat::ScriptEvent::Clock, 0, 0, t}); }
    // One event, as its script line.
    void Event(const plat::ScriptEvent& event);

private:
    void Fail(int error);

    std::FILE* file_ = nullptr;
    std::string path_;
};

}  // namespace front
