// Virtual game controllers played from a script: for the end-to-end tests and for whoever
// needs to try controllers on a machine that has none, never for players. With
// KELPO_TEST_PADS=FILE in the environment the SDL backend attaches SDL's virtual controllers and
// moves their buttons and sticks at the ticks FILE gives, so the real game is played through
// SDL's own game-controller layer, exactly as by a controller plugged in, and the game can be
// driven without a single keyboard event (tests/e2e/controller_day.sh does).
//
// FILE has one step a line; '#' starts a comment. T counts the ticks run, as in event scripts:
// a step at T is carried out after tick T and before tick T + 1 (at 0: after the first paint),
// and the events it makes reach the game before tick T + 1. Steps keep their order.
//
//   T attach PAD              plug in controller PAD (1 .. 8), a controller with a motor
//   T detach PAD              unplug it
//   T press PAD BUTTON        SDL's names of the buttons: a, b, x, y, back, start, dpup,
//   T release PAD BUTTON        dpdown, dpleft, dpright, leftshoulder, ...
//   T axis PAD AXIS VALUE     SDL's names of the axes: leftx, lefty, rightx, righty, ...;
//                               VALUE from -32768 to 32767
//
// A pad that is asked to rumble says so on standard error: "kelpo: test pad PAD rumbles".
//
// Who calls what: main() reads KELPO_TEST_PADS and hands FILE to the backend
// (sdl::Options::padScript); the backend's Open() reads it (ScriptedPads::Load); its loop calls
// ScriptedPads::StepsDue after the first paint and after every tick, and after each step hands
// SDL's controller events to the game before anything else happens.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sdl {

struct PadStep {
    enum Kind { Attach, Detach, Press, Release, Axis } kind = Attach;
    int t = 0;
    int pad = 1;    // 1 .. kMaxScriptedPads
    int what = 0;   // SDL_GameControllerButton or SDL_GameControllerAxis
    int value = 0;  // the axis's value
};

constexpr int kMaxScriptedPads = 8;

// The largest script the test pads read: the end-to-end tests' are a few hundred bytes.
constexpr int64_t kMaxPadScriptBytes = 1 << 20;

// Takes a script apart. On a line it cannot read returns false with "line N: what" in `error`.
// A step for a pad that is not plugged in at that moment is an error too, so a script's mistakes
// show at once instead of as a game that does not move.
bool ParsePadScript(std::string_view text, std::vector<PadStep>& steps, std::string& error);

class ScriptedPads {
public:
    ~ScriptedPads();

    // Reads the script at `path`; false with what is wrong in `error`. Anything but a regular
    // file is refused before it is read, and so is a file larger than kMaxPadScriptBytes.
    bool Load(const std::string& path, std::string& error);

    // Carries out, in order, every step not yet carried out whose tick is `tick` or earlier, and
    // after each calls `handOn` (the backend, which hands SDL's events to the game). SDL's
    // controller layer must be up. A step SDL refuses is said on standard error once and skipped.
    template <typename HandOn>
    void StepsDue(int tick, HandOn&& handOn) {
        while (next_ < steps_.size() && steps_[next_].t <= tick) {
            Carry(steps_[next_++]);
            handOn();
        }
    }

private:
    struct Pad {
        int number = 0;
        SDL_Joystick* joystick = nullptr;
        static int SDLCALL Rumble(void* self, Uint16 low, Uint16 high);
    };
    void Carry(const PadStep& step);

    std::vector<PadStep> steps_;
    size_t next_ = 0;
    std::map<int, std::unique_ptr<Pad>> pads_;  // plugged in, by number
};

}  // namespace sdl
