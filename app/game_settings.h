// What the settings (settings_table.h) do to the real game. main() reads the player's kelpo.conf
// (settings_file.h) and calls ApplySettings, then ParseCommandLine (command_line.h) applies the
// command line over what the file said; both give every value to ApplySetting, so a value the
// file takes is one the command line takes, and the other way round. In the file, a value that
// cannot be used is reported with its line number and the line is skipped (an earlier good line
// for the same name keeps its value); an unknown name is reported and ignored. Nothing in the
// file is ever fatal. A change the player makes in play comes back from the backend as an
// sdl::SettingChange, which WriteBackChange keeps in the file under the table's name.
//
// The file of extra controller mappings is gamecontrollerdb.txt in the same folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "language_choice.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/sdl_backend.h"
#include "settings_file.h"
#include "settings_table.h"

static_assert(kLargestScale == sdl::kMaxScale, "the table's largest scale is the window's");

// Everything the settings decide: the backend's options, and the language when a setting names
// one (the locale decides otherwise).
struct GameSettings {
    sdl::Options options;
    std::optional<plat::Language> language;
};

// The names a Choice may take: the renderers of this build of SDL for the renderer, the table's
// own names for the others.
inline std::vector<std::string> ChoicesOf(const SettingInfo& s) {
    if (s.setting == Setting::Renderer) return sdl::RenderDriverNames();
    return TableChoices(s);
}

inline sdl::GameKey GameKeyOf(Setting setting) {
    switch (setting) {
    case Setting::KeyUp: return sdl::GameKey::Up;
    case Setting::KeyRight: return sdl::GameKey::Right;
    case Setting::KeyDown: return sdl::GameKey::Down;
    case Setting::KeySpace: return sdl::GameKey::Space;
    case Setting::KeyEnter: return sdl::GameKey::Enter;
    case Setting::KeyEscape: return sdl::GameKey::Escape;
    default: return sdl::GameKey::Left;
    }
}

// Gives setting `s` the value `text` in `settings`. Returns "" when it did, else what the setting
// wants (SettingValue::problem), and `settings` is as it was.
inline std::string ApplySetting(const SettingInfo& s, std::string_view text, GameSettings& settings) {
    const SettingValue v = ParseSettingValue(s, text, ChoicesOf(s));
    if (!v.problem.empty()) return v.problem;
    sdl::Options& o = settings.options;
    switch (s.setting) {
    case Setting::Scale: o.scale = v.number; break;
    case Setting::Fullscreen: o.fullscreen = v.on; break;
    case Setting::Renderer: o.renderer = v.text; break;
    case Setting::Language: settings.language = ParseLanguage(v.text); break;
    case Setting::MusicVolume: o.audio.musicVolume = v.number; break;
    case Setting::EffectsVolume: o.audio.effectsVolume = v.number; break;
    case Setting::Mute: o.mute = v.on; break;
    case Setting::AutoPause: o.autoPause = v.on; break;
    case Setting::Rumble: o.rumble = v.on; break;
    case Setting::Soundfont: o.audio.soundfont = v.text; break;
    case Setting::KeyLeft:
    case Setting::KeyUp:
    case Setting::KeyRight:
    case Setting::KeyDown:
    case Setting::KeySpace:
    case Setting::KeyEnter:
    case Setting::KeyEscape: {
        // Bind leaves the bindings as they were when a name is not one of SDL's.
        const std::string error = o.keys.Bind(GameKeyOf(s.setting), v.text);
        if (!error.empty()) return "wants " + WantedValue(s, {}) + ": " + error;
        break;
    }
    }
    return "";
}

// Applies every line of the settings file in its order; what cannot be used is appended to
// `problems` with its line's number.
inline void ApplySettings(const SettingsFile& file, GameSettings& settings, std::vector<SettingsProblem>& problems) {
    for (const SettingsFile::Entry& e : file.Entries()) {
        const SettingInfo* s = FindSetting(e.name);
        if (!s) {
            if (e.name.rfind("key.", 0) == 0) {
                std::string keys;
                for (const SettingInfo& k : SettingsTable())
                    if (k.type == SettingType::KeyList) keys += (keys.empty() ? "" : ", ") + std::string(k.name);
                problems.push_back({e.line, "'" + e.name + "' is no game key (" + keys + ")"});
            } else {
                problems.push_back({e.line, "unknown setting '" + e.name + "'"});
            }
            continue;
        }
        const std::string problem = ApplySetting(*s, e.value, settings);
        if (!problem.empty()) problems.push_back({e.line, e.name + " " + problem});
    }
}

// The table's setting for a change the backend reports.
inline Setting SettingOf(sdl::SettingChange::Which which) {
    switch (which) {
    case sdl::SettingChange::Which::Scale: return Setting::Scale;
    case sdl::SettingChange::Which::Fullscreen: return Setting::Fullscreen;
    case sdl::SettingChange::Which::MusicVolume: return Setting::MusicVolume;
    case sdl::SettingChange::Which::EffectsVolume: return Setting::EffectsVolume;
    }
    return Setting::Scale;
}

// Called by main()'s settingChanged when the player changes a setting in play: keeps the change
// in `file` (the settings as read at start) under the table's name and writes the file back to
// `path` (WriteBackSetting). Returns "" when the file holds the value, else why it does not.
inline std::string WriteBackChange(const std::string& path, SettingsFile& file, const sdl::SettingChange& change) {
    const SettingInfo& s = InfoOf(SettingOf(change.which));
    return WriteBackSetting(path, file, s.name, SettingText(s, change.value));
}
