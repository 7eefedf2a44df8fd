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
// Who calls it: SdlBackend, just before it hands an event to the game; ExitProcess closes it.
#pragma once

#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace sdl {

class Recorder {
public:
    ~Recorder() { Close(); }

    // Opens (truncates) the file; false with a reason in `error` when it cannot be written.
    bool Open(const std::string& path, std::string& error);
    // True while lines are written: after Open, until Close or a failed write.
    bool Active() const { return file_ != nullptr; }
    void Close();

    void KeyDown(int ticks, int code) { Line(ticks, "key-down " + std::to_string(code)); }
    void KeyUp(int ticks, int code) { Line(ticks, "key-up " + std::to_string(code)); }
    void Command(int ticks, int id) { Line(ticks, "command " + std::to_string(id)); }
    void MouseMove(int ticks, int x, int y) { Line(ticks, "mouse-move " + Xy(x, y)); }
    void LeftClick(int ticks, int x, int y) { Line(ticks, "left-click " + Xy(x, y)); }
    void RightClick(int ticks, int x, int y) { Line(ticks, "right-click " + Xy(x, y)); }
    void Paint(int ticks) { Line(ticks, "paint"); }
    void Clock(int ticks, const plat::LocalTimeValue& t);

private:
    static std::string Xy(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
    void Line(int ticks, const std::string& text);
    void Fail(int error);

    std::FILE* file_ = nullptr;
    std::string path_;
};

}  // namespace sdl
