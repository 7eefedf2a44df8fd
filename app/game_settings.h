// What the settings file's names mean to the real game. main() reads the player's kelpo.conf
// (settings_file.h) and calls ApplySettings before it reads the command line, which then
// overrides what the file said. A value that cannot be used is reported with its line number
// and the setting keeps its default; an unknown name is reported and ignored. Nothing here is
// ever fatal.
//
//   scale = 1 .. 16            fullscreen = on | off       renderer = software | opengl | ...
//   music-volume = 0 .. 100    effects-volume = 0 .. 100   mute = on | off
//   auto-pause = on | off      rumble = on | off           language = ja | en
//   soundfont = /path/to/file.sf2
//   key.left, key.up, key.right, key.down, key.space, key.enter, key.escape = SDL key names,
//     comma-separated ("key.space = Space, Z")
//
// The file of extra controller mappings is gamecontrollerdb.txt in the same folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "language_choice.h"
#include "platform/sdl/sdl_backend.h"
#include "settings_file.h"

// `language` is set when the file names one (the locale decides otherwise).
inline void ApplySettings(const SettingsFile& file, sdl::Options& options, std::optional<plat::Language>& language,
                          std::vector<SettingsProblem>& problems) {
    for (const std::string& name : file.Names()) {
        const std::string value = *file.Get(name);
        const int line = file.LineOf(name);
        auto bad = [&](const std::string& wanted) {
            problems.push_back({line, name + " wants " + wanted + ", not '" + value + "'"});
        };
        auto onOff = [&](bool& target) {
            if (const auto v = ParseSwitch(value)) target = *v;
            else bad("on or off");
        };
        auto volume = [&](int& target) {
            if (const auto v = ParseWhole(value, 0, 100)) target = *v;
            else bad("a whole number from 0 to 100");
        };
        if (name == "scale") {
            if (const auto v = ParseWhole(value, 1, sdl::kMaxScale)) options.scale = *v;
            else bad("a whole number from 1 to " + std::to_string(sdl::kMaxScale));
        } else if (name == "fullscreen") {
            onOff(options.fullscreen);
        } else if (name == "renderer") {
            options.renderer = value;
        } else if (name == "music-volume") {
            volume(options.audio.musicVolume);
        } else if (name == "effects-volume") {
            volume(options.audio.effectsVolume);
        } else if (name == "mute") {
            onOff(options.mute);
        } else if (name == "auto-pause") {
            onOff(options.autoPause);
        } else if (name == "rumble") {
            onOff(options.rumble);
        } else if (name == "language") {
            if (const auto v = ParseLanguage(value)) language = v;
            else bad("ja or en");
        } else if (name == "soundfont") {
            options.audio.soundfont = value;
        } else if (name.rfind("key.", 0) == 0) {
            sdl::GameKey key;
            if (!sdl::GameKeyByName(name.substr(4), key)) {
                problems.push_back({line, "'" + name + "' is no game key (key.left, key.up, key.right, key.down, "
                                          "key.space, key.enter, key.escape)"});
                continue;
            }
            const std::string error = options.keys.Bind(key, value);
            if (!error.empty()) problems.push_back({line, name + ": " + error});
        } else {
            problems.push_back({line, "unknown setting '" + name + "'"});
        }
    }
}
