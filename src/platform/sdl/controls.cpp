/*
 * Translates SDL's keys, controller buttons and axes into the game's terms, rumbles controllers on
 * one sound effect and checks controller mapping text. Key handling is the only part with state:
 * Bind fills a table of bound keys and a flag per game key, and Translate reads both for a pressed
 * key. The other functions work from their arguments alone, CheckMappings by running
 * MappingLineProblem on each line.
 */
#include "platform/sdl/controls.h"

#include <cctype>

namespace sdl {

namespace {

// Indexed by int(GameKey), so the order here must follow that enum.
constexpr SDL_Keycode kDefaults[kGameKeys] = {SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_SPACE, SDLK_RETURN, SDLK_ESCAPE};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

SDL_Keycode DefaultKey(GameKey key) { return kDefaults[int(key)]; }

// The whole list is parsed into `keys` before bound_ is touched, so an error on the last name
// still leaves the old bindings whole.
std::string KeyBindings::Bind(GameKey key, std::string_view names) {
    std::vector<SDL_Keycode> keys;
    while (true) {
        const size_t comma = names.find(',');
        // Without a comma, substr takes all that is left. The copy gives SDL the terminated string
        // it needs.
        const std::string name(Trim(names.substr(0, comma)));
        // Catches an empty list as well as "A,,B" and a trailing comma.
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
    // The map holds one meaning per key: a key bound earlier to another game key moves to this
    // one, and a name listed twice counts once.
    for (SDL_Keycode k : keys) bound_[k] = DefaultKey(key);
    rebound_[int(key)] = true;
    return "";
}

SDL_Keycode KeyBindings::Translate(SDL_Keycode pressed) const {
    // Bound keys are looked up before the muted defaults. With Left bound to "A", A gives
    // SDLK_LEFT and the left arrow gives SDLK_UNKNOWN; with "Left, A" the arrow is found here and
    // still works.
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

// The alias comparison is case-sensitive, so matching in any case depends on the parser having
// lowered it.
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

std::string MappingLineProblem(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') return "";
    const size_t first = line.find(',');
    const std::string_view guid = line.substr(0, first);
    // The loop can only clear the flag, so a GUID of 31 digits fails however valid they are.
    bool hex = guid.size() == 32;
    for (char c : guid) hex = hex && std::isxdigit(static_cast<unsigned char>(c));
    if (!hex && guid != "xinput") return "it does not start with a GUID of 32 hexadecimal digits";
    // With no first comma the search is skipped, since npos + 1 would wrap to 0 and scan from the
    // start.
    const size_t second = first == std::string_view::npos ? first : line.find(',', first + 1);
    if (second == std::string_view::npos) return "there is no name and mapping after the GUID";
    bool platform = false;
    std::string_view fields = line.substr(second + 1);
    while (!fields.empty()) {
        const size_t comma = fields.find(',');
        const std::string_view field = Trim(fields.substr(0, comma));
        // The rest is cut off before the checks, so `continue` below cannot loop forever; `field`
        // still points into the line's text.
        fields.remove_prefix(comma == std::string_view::npos ? fields.size() : comma + 1);
        if (field.empty()) continue;  // the line's closing comma
        const size_t colon = field.find(':');
        // Both sides of the first colon must be filled: "a", ":b0" and "a:" are all refused.
        if (colon == 0 || colon == std::string_view::npos || colon + 1 == field.size()) {
            std::string problem(1, '\'');  // built up by parts: GCC 12 warns falsely of "'" + string
            problem.append(field).append("' is not element:binding");
            return problem;
        }
        if (field.substr(0, colon) != "platform") continue;
        // SDL reads the platform's name up to the next comma, and passes over a line where none
        // follows it.
        if (comma == std::string_view::npos) return "its platform: field does not end with a comma";
        platform = true;
    }
    if (!platform) return "it has no platform: field, without which SDL passes over a line of a file";
    return "";
}

MappingsCheck CheckMappings(std::string_view text) {
    MappingsCheck check;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Comments and blank lines count too, so the number matches what an editor shows:
        // "#x\nbad\n" gives firstBadLine 2.
        ++number;
        std::string problem = MappingLineProblem(line);
        if (problem.empty()) continue;
        // The increment runs for each bad line, while the details are kept from the first alone.
        if (check.badLines++ == 0) {
            check.firstBadLine = number;
            check.firstLine = std::string(line);
            check.problem = std::move(problem);
        }
    }
    return check;
}

}  // namespace sdl
