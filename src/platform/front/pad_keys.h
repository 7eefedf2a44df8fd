// What game controllers stand for, for every real backend: the D-pad and the left stick act as
// the arrows, held and released like keys; the south button as Space, the east button and Start
// as Esc. Several controllers may be plugged in at once: a game key is held while any controller
// holds it, and let go when the last one lets go of it (or is unplugged).
//
// The backend names its API's buttons and axes in the terms below (the desktop from SDL's game
// controllers) and hands each change on as the keyboard's key-down or key-up of the game key's
// code, so the recording and the game see arrows, Space and Esc (GameKeyActionOf in keys.h).
#pragma once

#include <array>
#include <map>
#include <string_view>
#include <vector>

namespace front {

// The game's keys, by the names the settings file gives them ("key.left" ... "key.escape").
enum class GameKey { Left, Up, Right, Down, Space, Enter, Escape };
constexpr int kGameKeys = 7;

// The virtual-key code of a game key (plat::vk::Left ... plat::vk::Escape).
int GameKeyCode(GameKey key);

// "left" ... "escape" as in "key.left"; false for any other name.
bool GameKeyByName(std::string_view name, GameKey& key);

// A controller's buttons and axes, by their place on a standard pad.
enum class PadButton { DpadLeft, DpadUp, DpadRight, DpadDown, South, East, Start, Other };
enum class PadAxis { LeftX, LeftY, Other };  // the y axis grows downward

class PadKeys {
public:
    // A change of a game key, for the backend to hand on as a key-down or key-up of `code` (a
    // game key's virtual-key code).
    struct Change {
        int code;
        bool down;
        bool operator==(const Change& o) const { return code == o.code && down == o.down; }
    };

    // How far the stick must lean (of 32767) before it counts as an arrow, and how far back it
    // must come before the arrow is let go again: the gap keeps a stick resting near the edge
    // of the dead zone from chattering.
    static constexpr int kPress = 16000;
    static constexpr int kRelease = 10000;

    // A button of controller `pad` (the backend's id for it) pressed or let go.
    void Button(int pad, PadButton button, bool down, std::vector<Change>& out);
    // An axis of controller `pad` moved to `value` (-32768 .. 32767).
    void Axis(int pad, PadAxis axis, int value, std::vector<Change>& out);
    // Controller `pad` unplugged: everything it held is let go.
    void Removed(int pad, std::vector<Change>& out);

private:
    // What one controller holds, by source, for each game key.
    struct Pad {
        std::array<bool, kGameKeys> buttons{};
        std::array<bool, kGameKeys> stick{};
        bool start = false;  // Start, a second Esc beside the east button
    };
    void Hold(bool& source, GameKey key, bool on, std::vector<Change>& out);

    std::map<int, Pad> pads_;
    std::array<int, kGameKeys> holders_{};  // sources holding each game key, over all controllers
};

}  // namespace front
