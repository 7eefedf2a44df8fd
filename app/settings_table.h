// Every setting of the desktop game, declared once: its name in the settings file, its type and
// range, its default, its command-line form and one line of help, in English and in Japanese.
//
// Who reads the table: the settings file (game_settings.h ApplySettings) and the command line
// (command_line.h ParseCommandLine) parse every value through ParseSettingValue, the one parser
// per type, so a value means the same in both places; `kelpo --help` prints its list of settings
// from it (SettingsHelp); the write-back of a change made in play (game_settings.h
// WriteBackChange) names the file's line by it; and the generator of the data files
// (tools/assetgen/texts_help.cpp) writes the help page's list of settings and window keys from
// it. The manual page and the README are checked against it by tests/unit/settings_table_test.cpp.
//
// Plain data and the standard library only: no SDL, so that the generator can include it. What
// needs SDL (the renderers this SDL has, whether a key's name is one of SDL's) is asked by the
// callers in game_settings.h and handed in.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class Setting {
    Scale,
    Fullscreen,
    Renderer,
    Language,
    MusicVolume,
    EffectsVolume,
    Mute,
    AutoPause,
    Rumble,
    Soundfont,
    KeyLeft,
    KeyUp,
    KeyRight,
    KeyDown,
    KeySpace,
    KeyEnter,
    KeyEscape,
};

enum class SettingType {
    Switch,   // on | off (also yes/no, true/false, 1/0); on the command line --name and --no-name
    Whole,    // a whole number from low to high
    Choice,   // one of a few names
    Path,     // a file's name, not empty
    KeyList,  // SDL key names, comma-separated
};

// The largest window scale (sdl::kMaxScale, which game_settings.h checks is the same).
constexpr int kLargestScale = 16;

struct SettingInfo {
    Setting setting;
    const char* name;  // in the settings file: "music-volume"
    SettingType type;
    int low = 0, high = 0;         // Whole: the range
    const char* choices = nullptr; // Choice: the names, separated by '|'; nullptr: given by the caller
    const char* values;            // what the value may be, as the help writes it: "0 .. 100", "on | off"
    const char* option;            // on the command line: "--music-volume", "--mute" (and "--no-mute"); nullptr: none
    const char* placeholder;       // the option's value as the help writes it ("N"); nullptr for a switch
    const char* byDefault;         // the default, as the help writes it
    const char* help;              // one sentence
    const char* byDefaultJa;
    const char* helpJa;
};

// In the order --help, the manual page and the README list them.
inline const std::vector<SettingInfo>& SettingsTable() {
    static const std::vector<SettingInfo> table = {
        {Setting::Scale, "scale", SettingType::Whole, 1, kLargestScale, nullptr, "1 .. 16", "--scale", "N",
         "the largest that fits the desktop",
         "Every game pixel is shown as N x N screen pixels; a window resized by its edges keeps its new scale here.",
         "デスクトップに収まる最大の倍率",
         "ゲームの1ドットを N×N ドットで表示する。ウィンドウのふちを動かして大きさを変えると、その倍率がここに保存される。"},
        {Setting::Fullscreen, "fullscreen", SettingType::Switch, 0, 0, nullptr, "on | off", "--fullscreen", nullptr,
         "off", "Start in fullscreen; Alt+Enter and F11 switch it, and it is kept.", "off",
         "全画面で始める。Alt+Enter と F11 で切りかえると、ここに保存される。"},
        {Setting::Renderer, "renderer", SettingType::Choice, 0, 0, nullptr, "NAME", "--renderer", "NAME",
         "the accelerated one, or software where that would run in software",
         "Draw the window with the SDL renderer NAME, one of those this build of SDL has.",
         "アクセラレーションのあるもの。それがソフトウェアで動くときは software",
         "ウィンドウを SDL のレンダラー NAME で描く（この SDL にあるものから選ぶ）。"},
        {Setting::Language, "language", SettingType::Choice, 0, 0, "ja|en", "ja | en", "--lang", "ja|en", "the locale",
         "Play in Japanese or in English.", "デスクトップの言語（ロケール）", "日本語（ja）か英語（en）で遊ぶ。"},
        {Setting::MusicVolume, "music-volume", SettingType::Whole, 0, 100, nullptr, "0 .. 100", "--music-volume", "N",
         "100", "The tunes' volume, 0 silent; F5 and F6 change it, and it is kept.", "100",
         "音楽の音量。0 で無音。F5 と F6 で変えると、ここに保存される。"},
        {Setting::EffectsVolume, "effects-volume", SettingType::Whole, 0, 100, nullptr, "0 .. 100", "--effects-volume",
         "N", "100", "The sound effects' volume, 0 silent; F7 and F8 change it, and it is kept.", "100",
         "効果音の音量。0 で無音。F7 と F8 で変えると、ここに保存される。"},
        {Setting::Mute, "mute", SettingType::Switch, 0, 0, nullptr, "on | off", "--mute", nullptr, "off",
         "Play without sound, without opening a sound device at all.", "off",
         "音を出さずに遊ぶ（サウンドデバイスも開かない）。"},
        {Setting::AutoPause, "auto-pause", SettingType::Switch, 0, 0, nullptr, "on | off", "--auto-pause", nullptr,
         "on", "Open the pause menu, as Esc does, when the window loses the keyboard focus in play.", "on",
         "プレイ中にウィンドウがキーボードのフォーカスを失うと、Esc と同じようにポーズメニューを開く。"},
        {Setting::Rumble, "rumble", SettingType::Switch, 0, 0, nullptr, "on | off", "--rumble", nullptr, "on",
         "Rumble the game controllers that have a motor when a bomb goes off and when the game-over screen is blown "
         "away.",
         "on", "モーターのあるコントローラーを、ばくだんが爆発したときとゲームオーバーの画面が吹き飛ぶときにふるわせる。"},
        {Setting::Soundfont, "soundfont", SettingType::Path, 0, 0, nullptr, "FILE", "--soundfont", "FILE",
         "KELPO_SOUNDFONT or SDL_SOUNDFONTS, else the system's General MIDI soundfont",
         "Play the tunes through this General MIDI soundfont (.sf2 or .sf3).",
         "KELPO_SOUNDFONT か SDL_SOUNDFONTS、なければシステムの General MIDI サウンドフォント",
         "音楽をこの General MIDI サウンドフォント（.sf2 か .sf3）で鳴らす。"},
        {Setting::KeyLeft, "key.left", SettingType::KeyList, 0, 0, nullptr, "KEYS", nullptr, nullptr, "Left",
         "The keys that stand for the game's Left key.", "Left", "ゲームの ← キーのかわりになるキー。"},
        {Setting::KeyUp, "key.up", SettingType::KeyList, 0, 0, nullptr, "KEYS", nullptr, nullptr, "Up",
         "The keys that stand for the game's Up key.", "Up", "ゲームの ↑ キーのかわりになるキー。"},
        {Setting::KeyRight, "key.right", SettingType::KeyList, 0, 0, nullptr, "KEYS", nullptr, nullptr, "Right",
         "The keys that stand for the game's Right key.", "Right", "ゲームの → キーのかわりになるキー。"},
        {Setting::KeyDown, "key.down", SettingType::KeyList, 0, 0, nullptr, "KEYS", nullptr, nullptr, "Down",
         "The keys that stand for the game's Down key.", "Down", "ゲームの ↓ キーのかわりになるキー。"},
        {Setting::KeySpace, "key.space", SettingType::KeyList, 0, 0, nullptr, "KEYS", nullptr, nullptr, "Space",
         "The keys that stand for the game's Space key.", "Space", "ゲームの Space キーのかわりになるキー。"},
        {Setting::KeyEnter, "key.enter", SettingType::KeyList, 0, 0, nullptr, "KEYS", nullptr, nullptr, "Return",
         "The keys that stand for the game's Enter key.", "Return", "ゲームの Enter キーのかわりになるキー。"},
        {Setting::KeyEscape, "key.escape", SettingType::KeyList, 0, 0, nullptr, "KEYS", nullptr, nullptr, "Escape",
         "The keys that stand for the game's Esc key.", "Escape", "ゲームの Esc キーのかわりになるキー。"},
    };
    return table;
}

// The setting whose file name is `name`, or nullptr.
inline const SettingInfo* FindSetting(std::string_view name) {
    for (const SettingInfo& s : SettingsTable())
        if (name == s.name) return &s;
    return nullptr;
}

inline const SettingInfo& InfoOf(Setting setting) {
    for (const SettingInfo& s : SettingsTable())
        if (s.setting == setting) return s;
    return SettingsTable().front();  // not reached: every Setting is in the table
}

// A switch's option turned off: "--mute" gives "--no-mute".
inline std::string NegatedOption(const SettingInfo& s) { return "--no-" + std::string(s.option).substr(2); }

// The command-line forms of a setting as the help writes them: "--scale N", "--mute, --no-mute";
// "" for a setting only the file has.
inline std::string OptionForms(const SettingInfo& s) {
    if (!s.option) return "";
    if (s.type == SettingType::Switch) return std::string(s.option) + ", " + NegatedOption(s);
    return std::string(s.option) + " " + s.placeholder;
}

// The names of a Choice with its names in the table ("ja|en" gives ja, en).
inline std::vector<std::string> TableChoices(const SettingInfo& s) {
    std::vector<std::string> names;
    if (!s.choices) return names;
    std::string_view rest = s.choices;
    while (true) {
        const size_t bar = rest.find('|');
        names.emplace_back(rest.substr(0, bar));
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    return names;
}

// ---- The one parser per type --------------------------------------------------------------

// "on"/"off", "yes"/"no", "true"/"false", "1"/"0".
inline std::optional<bool> ParseSwitch(std::string_view s) {
    if (s == "on" || s == "yes" || s == "true" || s == "1") return true;
    if (s == "off" || s == "no" || s == "false" || s == "0") return false;
    return std::nullopt;
}

// A whole number from `low` to `high`, in decimal digits only: no sign, no blank, no other base.
// Leading zeros are taken and mean nothing ("0100" is 100, "050" is 50), as a decimal number is
// read everywhere else the player writes one; refusing them would turn "music-volume = 050" into
// the loud default instead of the half volume asked for. Any number of digits is judged by its
// value, so "0000000000100" is 100 and a long run of non-zero digits is out of range, never an
// overflow.
inline std::optional<int> ParseWhole(std::string_view s, int low, int high) {
    if (s.empty()) return std::nullopt;
    long long value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > high) return std::nullopt;
    }
    if (value < low) return std::nullopt;
    return int(value);
}

// What a parsed value is, by type; `problem` is "" when the value can be used, else what the
// setting wants, in words that follow its name ("wants a whole number from 0 to 100, not '0100'"),
// the same whether the name is the file's or the option's.
struct SettingValue {
    std::string problem;
    bool on = false;                 // Switch
    int number = 0;                  // Whole
    std::string text;                // Choice, Path: the value; KeyList: as given
    std::vector<std::string> keys;   // KeyList: the names, trimmed
};

// What a setting of this type wants, as its problem says it.
inline std::string WantedValue(const SettingInfo& s, const std::vector<std::string>& choices) {
    switch (s.type) {
    case SettingType::Switch: return "on or off";
    case SettingType::Whole: return "a whole number from " + std::to_string(s.low) + " to " + std::to_string(s.high);
    case SettingType::Choice: {
        if (choices.size() == 2) return choices[0] + " or " + choices[1];
        std::string list;
        for (const std::string& c : choices) list += (list.empty() ? "" : ", ") + c;
        return "one of " + list;
    }
    case SettingType::Path: return "a file name";
    case SettingType::KeyList: return "SDL key names, comma-separated";
    }
    return "";
}

// Parses `text`, the value of setting `s` from the settings file or the command line. `choices`
// are the names a Choice may take (TableChoices, or the renderers SDL has for the renderer).
inline SettingValue ParseSettingValue(const SettingInfo& s, std::string_view text,
                                      const std::vector<std::string>& choices) {
    SettingValue v;
    auto refuse = [&](std::string_view why = {}) {
        v.problem = "wants " + WantedValue(s, choices);
        if (!why.empty()) {
            v.problem += ": ";
            v.problem.append(why);
        } else {
            v.problem += ", not '";
            v.problem.append(text);
            v.problem += '\'';
        }
        return v;
    };
    switch (s.type) {
    case SettingType::Switch:
        if (const auto on = ParseSwitch(text)) v.on = *on;
        else return refuse();
        break;
    case SettingType::Whole:
        if (const auto n = ParseWhole(text, s.low, s.high)) v.number = *n;
        else return refuse();
        break;
    case SettingType::Choice: {
        bool known = false;
        for (const std::string& c : choices) known = known || c == text;
        if (!known) return refuse();
        v.text = std::string(text);
        break;
    }
    case SettingType::Path:
        if (text.empty()) return refuse();
        v.text = std::string(text);
        break;
    case SettingType::KeyList: {
        if (text.empty()) return refuse();
        std::string_view rest = text;
        while (true) {
            const size_t comma = rest.find(',');
            std::string_view name = rest.substr(0, comma);
            while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
            while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
            if (name.empty()) return refuse("an empty key name in '" + std::string(text) + "'");
            v.keys.emplace_back(name);
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        v.text = std::string(text);
        break;
    }
    }
    return v;
}

// The value as the settings file is given it by a write-back: "on"/"off", a number in decimal.
inline std::string SettingText(const SettingInfo& s, int value) {
    if (s.type == SettingType::Switch) return value ? "on" : "off";
    return std::to_string(value);
}

// ---- The window's own keys ----------------------------------------------------------------

// The keys that belong to the window, never to the game (the SDL backend's HandleKeyDown acts on
// them), as --help and the help page list them.
struct WindowKey {
    const char* keys;
    const char* help;
    const char* helpJa;
};

inline const std::vector<WindowKey>& WindowKeys() {
    static const std::vector<WindowKey> keys = {
        {"F1", "Open the help page.", "このヘルプを開く。"},
        {"F5, F6", "Music volume down, up by a tenth, shown for a second; kept in the settings file.",
         "音楽の音量を一割ずつ下げる・上げる。一秒のあいだ画面に出て、設定ファイルに保存される。"},
        {"F7, F8", "Effects volume down, up by a tenth, shown for a second; kept in the settings file.",
         "効果音の音量を一割ずつ下げる・上げる。一秒のあいだ画面に出て、設定ファイルに保存される。"},
        {"F9", "All sound off, and on again.", "音をすべて消す・もどす。"},
        {"F11, Alt+Enter", "Switch between window and fullscreen; kept in the settings file.",
         "ウィンドウと全画面を切りかえる。設定ファイルに保存される。"},
        {"F12", "Save a screenshot, at the game's own size and at the window's scale, in the pictures folder.",
         "画面の写真を、ゲームそのままの大きさとウィンドウの倍率の二枚、ピクチャフォルダに保存する。"},
    };
    return keys;
}

// ---- The help's list of settings ----------------------------------------------------------

// `text` broken at blanks into lines of at most `width` bytes, each after `indent`.
inline std::string WrapHelp(std::string_view text, std::string_view indent, size_t width = 79) {
    std::string out, line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        if (!line.empty() && indent.size() + line.size() + 1 + word.size() > width) {
            out.append(indent).append(line).append("\n");
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line.append(word);
    }
    if (!line.empty()) out.append(indent).append(line).append("\n");
    return out;
}

// The settings as `kelpo --help` lists them: for each, a line with its file form and its
// command-line form, then its help and its default, wrapped and indented by six:
//
//   music-volume = 0 .. 100       --music-volume N
//       The tunes' volume, 0 silent; F5 and F6 change it, and it is kept. Default: 100.
inline std::string SettingsHelp() {
    std::string out;
    for (const SettingInfo& s : SettingsTable()) {
        std::string head = std::string("  ") + s.name + " = " + s.values;
        if (s.option) {
            head.resize(std::max<size_t>(head.size() + 2, 32), ' ');
            head += OptionForms(s);
        }
        out += head + "\n";
        out += WrapHelp(std::string(s.help) + " Default: " + s.byDefault + ".", "      ");
    }
    return out;
}

// The usage line's options for the settings: "[--scale N] [--[no-]fullscreen] ...".
inline std::vector<std::string> SettingsUsage() {
    std::vector<std::string> words;
    for (const SettingInfo& s : SettingsTable()) {
        if (!s.option) continue;
        if (s.type == SettingType::Switch) words.push_back("[--[no-]" + std::string(s.option).substr(2) + "]");
        else words.push_back("[" + std::string(s.option) + " " + s.placeholder + "]");
    }
    return words;
}
