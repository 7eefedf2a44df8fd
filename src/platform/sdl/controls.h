// What the player's keys and game controllers stand for on the desktop. The SDL backend asks
// these while it handles SDL's events, before anything reaches the game: the game still receives
// its own key codes and commands, whatever key or button the player pressed.
//
// KeyBindings: the settings file may bind each of the game's keys (the four arrows, Space,
// Enter, Esc) to other keys, several per key. A bound key then stands for the game's key; the
// game key's own key stops meaning it unless it is listed again. Keys nobody bound mean
// themselves, so the hidden Ctrl keys and the window's own keys (F11, Alt+Enter) are untouched.
//
// PadButtonOf, PadAxisOf: SDL's game-controller buttons and axes in the front's terms; what they
// stand for is the front's map (front/pad_keys.h), which every backend shares.
//
// RumbleOnCommand: the controllers that can rumble give a short one when the game plays the
// sound of its blast. The backend hands every media command the game sends through it: the game
// itself knows nothing of controllers, and its boom is the one moment it shows a blast (the bomb
// going off, and the game-over screen blown away when its countdown runs out).
#pragma once

#include <SDL.h>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/front/pad_keys.h"
#include "platform/media_command.h"

namespace sdl {

// The game's keys and their names are the front's (pad_keys.h).
using front::GameKey;
using front::GameKeyByName;
using front::kGameKeys;

// The keyboard key that is the game key by default (SDLK_LEFT ... SDLK_ESCAPE).
SDL_Keycode DefaultKey(GameKey key);

class KeyBindings {
public:
    // Binds `key` to the keys named in `names`, a comma-separated list of SDL's key names
    // ("Left", "A", "Keypad 4", "Space"), replacing its default key. Returns "" or what is
    // wrong (an unknown key name); on error nothing changes.
    std::string Bind(GameKey key, std::string_view names);

    // The key the pressed key `pressed` is to be handled as: the default key of the game key it
    // is bound to, SDLK_UNKNOWN for a default key whose game key was moved to other keys, or
    // `pressed` itself.
    SDL_Keycode Translate(SDL_Keycode pressed) const;

private:
    std::map<SDL_Keycode, SDL_Keycode> bound_;  // pressed key -> the default key it stands for
    std::array<bool, kGameKeys> rebound_{};
};

// An SDL_GameControllerButton, and an SDL_GameControllerAxis, in the front's terms (Other for
// those that stand for nothing).
front::PadButton PadButtonOf(int button);
front::PadAxis PadAxisOf(int axis);

// The player's file of controller mappings (gamecontrollerdb.txt beside the settings file) is in
// SDL's format: one mapping a line, "GUID,name,element:binding,...,platform:Linux,", where the
// GUID is 32 hexadecimal digits (or the word xinput); lines starting with # are comments. SDL
// reads such a file without a word about the lines it cannot use, and only takes the lines whose
// platform field names its own platform. The backend checks the file with these before handing
// it to SDL, and says the first line SDL would pass over without using.
//
// What is wrong with one line of the file (without its line end), or "" for a mapping, a
// comment or a blank line. A mapping for another platform is no fault: one file may serve many.
std::string MappingLineProblem(std::string_view line);

struct MappingsCheck {
    int badLines = 0;       // lines with a problem
    int firstBadLine = 0;   // the number of the first of them, from 1; 0: none
    std::string firstLine;  // that line as it stands
    std::string problem;    // and what is wrong with it
};
MappingsCheck CheckMappings(std::string_view text);

// Whether the media command `command` (parsed) plays the blast's sound effect ("play Doon",
// with or without "wait", in any case), the moment the controllers rumble.
bool IsBlastEffect(const plat::ParsedMediaCommand& command);

// How strong and how long the blast's rumble is (of 65535, in milliseconds).
constexpr Uint16 kRumbleLow = 0xC000, kRumbleHigh = 0x6000;
constexpr Uint32 kRumbleMs = 400;

// Called by the backend for every media command the game sends: when `enabled` (the rumble
// setting) and the command is the blast's effect, every controller in `pads` that has a rumble
// motor rumbles once. Returns how many did.
int RumbleOnCommand(const plat::ParsedMediaCommand& command, bool enabled,
                    const std::map<SDL_JoystickID, SDL_GameController*>& pads);

}  // namespace sdl
