// The window's rules for keys, for every real backend (the desktop's sdl/ and the page's web/).
// A backend turns its API's key event into the platform's virtual-key code (the front's key
// terms: plat::vk, upper-case ASCII for letters and digits, FunctionKey(n) for F1 .. F12) and
// asks two things, in this order:
//
//   WindowKeys::Take   whether the key belongs to the window, and what the window is to do:
//                      F1 the help page, F5 .. F9 the volumes and sound off, F11 and Alt+Enter
//                      fullscreen, F12 a screenshot. Neither the key-down nor the key-up of such
//                      a key reaches the game.
//   GameKeyAction      otherwise (after the desktop's own key bindings): what the game gets. Esc
//                      and Ctrl+letter are the accelerator table's commands and never key-downs;
//                      every other key a key-down or key-up of its code.
#pragma once

#include <set>

namespace front {

// F1 .. F12 as virtual-key codes (n from 1 to 12).
constexpr int FunctionKey(int n) { return 111 + n; }

// The keys besides letters, digits and the function keys that a backend reports, with their
// virtual-key codes; the game knows only Return, Escape, Space and the arrows (plat::vk).
namespace key {
constexpr int Backspace = 8, Tab = 9, Shift = 16, Control = 17, Alt = 18, PageUp = 33, PageDown = 34, End = 35,
              Home = 36, Insert = 45, Delete = 46;
}

// The code of a letter or digit as the layout gives it ('a' and 'A' are 'A'), or 0 for any
// other character.
int LetterOrDigitKey(char c);

// What the window does with one of its keys.
enum class WindowKey { None, Help, MusicDown, MusicUp, EffectsDown, EffectsUp, SoundOnOff, Fullscreen, Screenshot };

// The window key a key-down of `vk` (with Alt held or not) is, or None.
WindowKey WindowKeyOf(int vk, bool alt);

class WindowKeys {
public:
    // A key-down or key-up from the keyboard. True when the key stays with the window; `act` is
    // then what the window is to do now (None: nothing, e.g. a key-up or an auto-repeat of F11).
    // The volume keys step on while held; the help page, fullscreen and the screenshot come
    // once a press. A key-up stays with the window when its key-down did (the Enter of
    // Alt+Enter, whether or not Alt is still held), and always for F1, F5 .. F9, F11 and F12.
    bool Take(int vk, bool down, bool alt, bool repeat, WindowKey& act);

private:
    std::set<int> kept_;  // keys whose key-down the window kept, until their key-up
};

// What the game is to get from a key that is not the window's.
struct GameKeyAction {
    enum Kind { Nothing, Command, KeyDown, KeyUp } kind = Nothing;
    int value = 0;  // the command's id, or the key's virtual-key code
    bool operator==(const GameKeyAction& o) const { return kind == o.kind && value == o.value; }
};

// Esc's key-down is the Esc command (again on auto-repeat, as accelerators fire), its key-up
// nothing; Ctrl (without Alt) with a letter of the accelerator table is its command; a code of 0
// (a key the game never hears of) is nothing; every other key is a key-down or key-up.
GameKeyAction GameKeyActionOf(int vk, bool down, bool ctrl, bool alt);

}  // namespace front
