// The one parser per type of setting, as the settings file and the command line use it: a value
// is judged alike in both places; and a change made in play is kept under the table's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"
#include "game_settings.h"
#include "settings_table.h"
#include "test_support.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// What a setting holds now, written as the file would write it, to compare the two ways in.
std::string ValueOf(const GameSettings& g, Setting s) {
    const sdl::Options& o = g.options;
    switch (s) {
    case Setting::Scale: return std::to_string(o.scale);
    case Setting::Fullscreen: return o.fullscreen ? "on" : "off";
    case Setting::Renderer: return o.renderer;
    case Setting::Language:
        return !g.language ? "" : *g.language == plat::Language::Japanese ? "ja" : "en";
    case Setting::MusicVolume: return std::to_string(o.audio.musicVolume);
    case Setting::EffectsVolume: return std::to_string(o.audio.effectsVolume);
    case Setting::Mute: return o.mute ? "on" : "off";
    case Setting::AutoPause: return o.autoPause ? "on" : "off";
    case Setting::Rumble: return o.rumble ? "on" : "off";
    case Setting::Soundfont: return o.audio.soundfont;
    case Setting::KeySpace: return o.keys.Translate(SDLK_z) == SDLK_SPACE ? "Z" : "-";
    default: return "?";
    }
}

struct FromFile {
    GameSettings settings;
    std::vector<SettingsProblem> problems;
};

FromFile ReadText(const std::string& text) {
    FromFile r;
    const SettingsFile file = SettingsFile::Parse(text, r.problems);
    ApplySettings(file, r.settings, r.problems);
    return r;
}

struct Case {
    const char* name;      // the setting
    const char* text;      // its value
    const char* expected;  // what it holds after; nullptr: refused, and it keeps its default
};

// Each case is given as a file's line and, where the setting has an option taking a value, as
// that option both ways it may be written (--name VALUE, --name=VALUE).
const Case kCases[] = {
    {"music-volume", "50", "50"},
    {"music-volume", "0100", "100"},  // leading zeros mean nothing, in both places
    {"music-volume", "0", "0"},
    {"music-volume", "000", "0"},
    {"music-volume", "101", nullptr},
    {"music-volume", "-1", nullptr},
    {"music-volume", "+5", nullptr},
    {"music-volume", "5 0", nullptr},
    {"music-volume", "99999999999999999999", nullptr},
    {"music-volume", "", nullptr},
    {"effects-volume", "0x10", nullptr},
    {"scale", "0", nullptr},
    {"scale", "16", "16"},
    {"scale", "17", nullptr},
    {"scale", "", nullptr},
    {"renderer", "software", "software"},
    {"renderer", "bogus", nullptr},
    {"renderer", "", nullptr},
    {"renderer", "Software", nullptr},
    {"language", "en", "en"},
    {"language", "fr", nullptr},
    {"language", "", nullptr},
    {"soundfont", "/x/y.sf2", "/x/y.sf2"},
    {"soundfont", "", nullptr},
    {"fullscreen", "yes", "on"},
    {"fullscreen", "sometimes", nullptr},
    {"fullscreen", "", nullptr},
    {"mute", "1", "on"},
    {"key.space", "Space, Z", "Z"},
    {"key.space", "Space,,Z", "-"},
    {"key.space", "NoSuchKey", "-"},
    {"key.space", "", "-"},
};

TEST(SettingsTable, AValueIsJudgedAlikeInTheFileAndOnTheCommandLine) {
    const GameSettings defaults;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.name) + " = '" + c.text + "'");
        const SettingInfo* s = FindSetting(c.name);
        ASSERT_NE(s, nullptr);
        const std::string before = ValueOf(defaults, s->setting);
        const bool refused = c.expected == nullptr || (s->type == SettingType::KeyList && std::string(c.expected) == "-");

        const FromFile file = ReadText(std::string(c.name) + " = " + c.text + "\n");
        EXPECT_EQ(ValueOf(file.settings, s->setting), refused ? before : c.expected);
        ASSERT_EQ(file.problems.size(), refused ? 1u : 0u);
        if (refused) {
            EXPECT_EQ(file.problems[0].line, 1);
            EXPECT_EQ(file.problems[0].message.rfind(std::string(c.name) + " wants ", 0), 0u) << file.problems[0].message;
        }

        if (!s->option || s->type == SettingType::Switch) continue;
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{s->option, c.text}, std::vector<std::string>{std::string(s->option) + "=" + c.text}}) {
            const CommandLine line = ParseCommandLine(args, defaults);
            EXPECT_EQ(line.error.empty(), !refused) << line.error;
            if (refused) {
                EXPECT_EQ(line.error.rfind(std::string(s->option) + " wants ", 0), 0u) << line.error;
                // The same words follow the name in both places.
                EXPECT_EQ(line.error.substr(std::string(s->option).size()),
                          file.problems[0].message.substr(std::string(c.name).size()));
            } else {
                EXPECT_EQ(ValueOf(line.settings, s->setting), c.expected);
            }
        }
    }
}

TEST(SettingsTable, EverySwitchHasItsOptionBothWays) {
    for (const SettingInfo& s : SettingsTable()) {
        if (s.type != SettingType::Switch) continue;
        SCOPED_TRACE(s.name);
        for (const char* start : {"on", "off"}) {
            GameSettings fromFile;
            ASSERT_EQ(ApplySetting(s, start, fromFile), "");
            const CommandLine on = ParseCommandLine({s.option}, fromFile);
            const CommandLine off = ParseCommandLine({NegatedOption(s)}, fromFile);
            EXPECT_EQ(on.error, "");
            EXPECT_EQ(off.error, "");
            EXPECT_EQ(ValueOf(on.settings, s.setting), "on");
            EXPECT_EQ(ValueOf(off.settings, s.setting), "off");
            EXPECT_EQ(ParseCommandLine({std::string(s.option) + "=on"}, fromFile).error,
                      "option " + std::string(s.option) + " takes no value");
        }
    }
    // The options as they were always spelled.
    for (const char* option : {"--mute", "--no-auto-pause", "--no-rumble"})
        EXPECT_EQ(ParseCommandLine({option}, GameSettings{}).error, "") << option;
}

// Of a name given twice, the later line that can be used wins, and each bad line is reported
// once, with its own number.
TEST(SettingsTable, ANameGivenTwice) {
    struct Twice {
        const char* text;
        const char* expected;
        std::vector<int> badLines;
    };
    const Twice cases[] = {
        {"music-volume = 40\nmusic-volume = 60\n", "60", {}},
        {"music-volume = 40\nmusic-volume = loud\n", "40", {2}},
        {"music-volume = loud\nmusic-volume = 60\n", "60", {1}},
        {"music-volume = loud\n# between\nmusic-volume = 101\n", "100", {1, 3}},
        {"music-volume = 40\nscale = 2\nmusic-volume = 0100\n", "100", {}},
    };
    for (const Twice& c : cases) {
        SCOPED_TRACE(c.text);
        const FromFile r = ReadText(c.text);
        EXPECT_EQ(ValueOf(r.settings, Setting::MusicVolume), c.expected);
        std::vector<int> lines;
        for (const SettingsProblem& p : r.problems) lines.push_back(p.line);
        EXPECT_EQ(lines, c.badLines);
    }
    // The keys too: a later bad list leaves the earlier binding as it was.
    const FromFile keys = ReadText("key.space = Space, Z\nkey.space = Space, NoSuchKey\n");
    EXPECT_EQ(ValueOf(keys.settings, Setting::KeySpace), "Z");
    ASSERT_EQ(keys.problems.size(), 1u);
    EXPECT_EQ(keys.problems[0].line, 2);
    // On the command line, the later option wins.
    const CommandLine line = ParseCommandLine({"--music-volume", "40", "--music-volume=60"}, GameSettings{});
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.settings.options.audio.musicVolume, 60);
}

// The table's defaults are the ones the backend starts with when nothing is said.
TEST(SettingsTable, TheDefaultsOfSwitchesAndNumbersAreTheOptions) {
    const GameSettings defaults;
    for (const SettingInfo& s : SettingsTable()) {
        if (s.type != SettingType::Switch && !(s.type == SettingType::Whole && s.setting != Setting::Scale)) continue;
        EXPECT_EQ(ValueOf(defaults, s.setting), s.byDefault) << s.name;
    }
}

// A change made in play is written back under the name the table gives it, as the file writes
// its values, the player's other lines kept.
TEST(SettingsTable, ATypedChangeIsKeptUnderItsName) {
    using Which = sdl::SettingChange::Which;
    struct Kept {
        sdl::SettingChange change;
        const char* line;
    };
    const Kept cases[] = {
        {{Which::MusicVolume, 80}, "music-volume = 80"},
        {{Which::EffectsVolume, 30}, "effects-volume = 30"},
        {{Which::Scale, 3}, "scale = 3"},
        {{Which::Fullscreen, 1}, "fullscreen = on"},
        {{Which::Fullscreen, 0}, "fullscreen = off"},
    };
    for (const Kept& c : cases) {
        SCOPED_TRACE(c.line);
        TempDir dir;
        const std::string path = dir / "kelpo.conf";
        WriteFile(path, "# mine\nmusic-volume = 70\n");
        std::vector<SettingsProblem> problems;
        SettingsFile file = ReadSettingsFile(path, problems);
        EXPECT_EQ(WriteBackChange(path, file, c.change), "");
        const std::string text = ReadFile(path);
        EXPECT_EQ(text.rfind("# mine\n", 0), 0u) << text;
        EXPECT_NE(text.find(std::string("\n") + c.line + "\n"), std::string::npos) << text;
        // What was written is read back as the same value.
        const FromFile again = ReadText(text);
        EXPECT_TRUE(again.problems.empty());
    }
}

}  // namespace
