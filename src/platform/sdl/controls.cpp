#include "platform/sdl/controls.h"

namespace sdl {

namespace {

constexpr SDL_Keycode kDefaults[kGameKeys] = {SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_SPACE, SDLK_RETURN, SDLK_ESCAPE};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

SDL_Keycode DefaultKey(GameKey key) { return kDefaults[int(key)]; }

std::string KeyBindings::Bind(GameKey key, std::string_view names) {
    std::vector<SDL_Keycode> keys;
    while (true) {
        const size_t comma = names.find(',');
        const std::string name(Trim(names.substr(0, comma)));
        if (name.empty()) return "an empty key name in the list";
        const SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
        if (k == SDLK_UNKNOWN) return "'" + name + "' is not a key's name";
        keys.push_back(k);
        if (comma == std::string_view::npos) break;
        names.remove_prefix(comma + 1);
    }
    // A key bound before, to this game key, is let go of first: the new list replaces the old.
    for (auto it = bound_.begin(); it != bound_.end();)
        it = it->second == DefaultKey(key) ? bound_.erase(it) : std::next(it);
    for (SDL_Keycode k : keys) bound_[k] = DefaultKey(key);
    rebound_[int(key)] = true;
    return "";
}

SDL_Keycode KeyBindings::Translate(SDL_Keycode pressed) const {
    if (auto it = bound_.find(pressed); it != bound_.end()) return it->second;
    for (int i = 0; i < kGameKeys; ++i)
        if (rebound_[i] && kDefaults[i] == pressed) return SDLK_UNKNOWN;
    return pressed;
}

front::PadButton PadButtonOf(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return front::PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return front::PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return front::PadButton::DpadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return front::PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_A: return front::PadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return front::PadButton::East;
    case SDL_CONTROLLER_BUTTON_START: return front::PadButton::Start;
    default: return front::PadButton::Other;
    }
}

front::PadAxis PadAxisOf(int axis) {
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) return front::PadAxis::LeftX;
    if (axis == SDL_CONTROLLER_AXIS_LEFTY) return front::PadAxis::LeftY;
    return front::PadAxis::Other;
}

bool IsBlastEffect(const plat::ParsedMediaCommand& command) {
    return command.error == plat::media::Ok && command.parts.verb == plat::MediaVerb::Play &&
           command.parts.alias == "doon";
}

int RumbleOnCommand(const plat::ParsedMediaCommand& command, bool enabled,
                    const std::map<SDL_JoystickID, SDL_GameController*>& pads) {
    if (!enabled || !IsBlastEffect(command)) return 0;
    int rumbled = 0;
    for (const auto& [id, pad] : pads) {
        // A controller without a motor is left alone; one whose rumble fails (unplugged this
        // moment) only misses this one.
        if (SDL_GameControllerHasRumble(pad) && SDL_GameControllerRumble(pad, kRumbleLow, kRumbleHigh, kRumbleMs) == 0)
            ++rumbled;
    }
    return rumbled;
}

}  // namespace sdl
