// The real game's command line. main() calls ParseCommandLine once, after the settings file has
// been applied (game_settings.h), so an option overrides the file. The settings' options come
// from the table (settings_table.h) and their values go through the same ApplySetting as the
// file's lines; the options that are no settings (--data, --record, --continue, --help,
// --version) are here by hand.
#pragma once

#include <string>
#include <vector>

#include "game_settings.h"

struct CommandLine {
    std::string dataDir;        // empty: not given
    GameSettings settings;      // the settings file's, with the options over them
    bool continueGame = false;  // --continue: the saved game right after the first paint
    bool help = false;          // --help: show the help and exit (the options after it are not read)
    bool version = false;       // --version: likewise
    std::string error;          // not empty: the command line is wrong, and this says how
};

// `args` are the arguments after the program's name; `fromFile` what the settings file said.
// --name=VALUE is the same as --name VALUE. Reading stops at the first error.
inline CommandLine ParseCommandLine(const std::vector<std::string>& args, const GameSettings& fromFile) {
    CommandLine line;
    line.settings = fromFile;
    for (size_t i = 0; i < args.size() && line.error.empty(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasValue = false;
        if (arg.rfind("--", 0) == 0) {
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg.resize(eq);
                hasValue = true;
            }
        }
        auto takeValue = [&](const std::string& what) {
            if (hasValue) return true;
            if (i + 1 >= args.size()) {
                line.error = "option " + arg + " needs " + what;
                return false;
            }
            value = args[++i];
            return true;
        };
        auto noValue = [&]() {
            if (hasValue) line.error = "option " + arg + " takes no value";
            return !hasValue;
        };
        // A setting's option: "--scale N", or a switch's "--mute" and "--no-mute".
        const SettingInfo* setting = nullptr;
        bool negated = false;
        for (const SettingInfo& s : SettingsTable()) {
            if (!s.option) continue;
            if (arg == s.option) setting = &s;
            else if (s.type == SettingType::Switch && arg == NegatedOption(s)) setting = &s, negated = true;
        }
        if (setting) {
            if (setting->type == SettingType::Switch) {
                if (noValue()) ApplySetting(*setting, negated ? "off" : "on", line.settings);
                continue;
            }
            if (!takeValue(WantedValue(*setting, ChoicesOf(*setting)))) break;
            const std::string problem = ApplySetting(*setting, value, line.settings);
            if (!problem.empty()) line.error = arg + " " + problem;
        } else if (arg == "--help" || arg == "-h") {
            if (noValue()) line.help = true;
            return line;
        } else if (arg == "--version") {
            if (noValue()) line.version = true;
            return line;
        } else if (arg == "--data") {
            if (!takeValue("a directory")) break;
            line.dataDir = value;
            if (line.dataDir.empty()) line.error = "option --data needs a directory";
        } else if (arg == "--continue") {
            if (noValue()) line.continueGame = true;
        } else if (arg == "--record") {
            if (!takeValue("a file name")) break;
            line.settings.options.recordPath = value;
            if (value.empty()) line.error = "option --record needs a file name";
        } else if (arg.rfind("-", 0) == 0) {
            line.error = "unknown option '" + arg + "'";
        } else {
            line.error = "unexpected argument '" + arg + "'";
        }
    }
    return line;
}
