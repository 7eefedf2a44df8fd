// What the settings file's lines do to the real game's options, and which lines are reported.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "game_settings.h"

namespace {

// One settings text and the numbers of the lines that must be reported for it, counted from 1, in
// the order of the reports.
struct Case {
    const char* text;
    std::vector<int> badLines;
};

// Hands one problem list to both the parser and the settings step, so a line refused by either
// ends up in badLines. Numbers are appended without clearing, so a caller starts with an empty
// vector.
sdl::Options Apply(const char* text, std::vector<int>& badLines) {
    std::vector<SettingsProblem> problems;
    const SettingsFile file = SettingsFile::Parse(text, problems);
    GameSettings settings;
    ApplySettings(file, settings, problems);
    for (const SettingsProblem& p : problems) badLines.push_back(p.line);
    return settings.options;
}

TEST(GameSettings, EveryNameSetsItsOption) {
    std::vector<int> bad;
    const sdl::Options o = Apply(
        "scale = 3\nfullscreen = on\nrenderer = software\nmusic-volume = 40\neffects-volume = 0\n"
        "mute = yes\nauto-pause = off\nrumble = off\nsoundfont = /x/y.sf2\nkey.space = Z\n",
        bad);
    EXPECT_TRUE(bad.empty());
    EXPECT_EQ(o.scale, 3);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.renderer, "software");
    EXPECT_EQ(o.audio.musicVolume, 40);
    EXPECT_EQ(o.audio.effectsVolume, 0);
    EXPECT_TRUE(o.mute);
    EXPECT_FALSE(o.autoPause);
    EXPECT_FALSE(o.rumble);
    EXPECT_EQ(o.audio.soundfont, "/x/y.sf2");
    // The setting has the game's key on the left and the player's on the right, so translation
    // runs backwards: with key.space = Z, a Z comes out as space.
    EXPECT_EQ(o.keys.Translate(SDLK_z), SDLK_SPACE);
}

TEST(GameSettings, TheLanguageIsOneOfTheTwo) {
    for (const auto& [text, expected, bad] :
         {std::tuple{"language = en\n", std::optional(plat::Language::English), false},
          std::tuple{"language = ja\n", std::optional(plat::Language::Japanese), false},
          std::tuple{"language = fr\n", std::optional<plat::Language>(), true}}) {
        // Apply returns just the options, and the language sits beside them in GameSettings, so
        // the steps are spelled out here. For fr the language must stay empty, not become English.
        std::vector<SettingsProblem> problems;
        const SettingsFile file = SettingsFile::Parse(text, problems);
        GameSettings settings;
        ApplySettings(file, settings, problems);
        EXPECT_EQ(settings.language, expected) << text;
        EXPECT_EQ(problems.size(), bad ? 1u : 0u) << text;
    }
}

TEST(GameSettings, BadValuesAreReportedAndKeepTheDefault) {
    const Case cases[] = {
        {"scale = 0\n", {1}},
        {"scale = 17\n", {1}},
        {"# a comment\nmusic-volume = 101\n", {2}},
        {"mute = maybe\n", {1}},
        {"rumble = strong\n", {1}},
        {"key.jump = A\n", {1}},
        {"key.left = NoSuchKey\n", {1}},
        {"colour = blue\n", {1}},
        {"scale = 2\nbroken\nfullscreen = sometimes\n", {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> bad;
        const sdl::Options o = Apply(c.text, bad);
        EXPECT_EQ(bad, c.badLines);
        // Scale is not compared, as the last text sets it to 2 with a good line.
        const sdl::Options defaults;
        EXPECT_EQ(o.audio.musicVolume, defaults.audio.musicVolume);
        EXPECT_EQ(o.mute, defaults.mute);
        EXPECT_EQ(o.fullscreen, defaults.fullscreen);
        EXPECT_EQ(o.rumble, defaults.rumble);
        EXPECT_EQ(o.keys.Translate(SDLK_LEFT), SDLK_LEFT);
    }
}

}  // namespace
