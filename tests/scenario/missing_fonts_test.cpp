// A machine without the game's fonts: kelpo-sim run as a process with fontconfig pointed at a
// configuration of its own (FONTCONFIG_FILE), holding no font at all, or only the two fixed faces.
// The player is told in the game's message box, logged here as a "message" line, which face is
// missing, once per face and in the player's language, and the game goes on; standard error
// says it too.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using testing_support::ReadFile;
using testing_support::SplitLines;
using testing_support::TempDir;
using testing_support::WriteFile;

// A fontconfig configuration in `dir` that knows only the font files linked into `dir/fonts`.
std::string FontConfig(const TempDir& dir, const std::vector<std::string>& fonts) {
    const std::string folder = dir / "fonts";
    std::filesystem::create_directories(folder);
    for (const std::string& font : fonts) {
        std::error_code ec;
        std::filesystem::create_symlink(font, folder + "/" + std::filesystem::path(font).filename().string(), ec);
    }
    const std::string conf = dir / "fonts.conf";
    WriteFile(conf, "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + folder + "</dir><cachedir>" + (dir / "cache") +
                        "</cachedir></fontconfig>\n");
    return conf;
}

struct SimRun {
    int status = -1;
    std::vector<std::string> messages;  // the log's message lines, without their tick
    std::string log, err;
};

SimRun RunSim(const std::string& conf, const std::string& args) {
    TempDir out;
    const std::string cmd = "FONTCONFIG_FILE=" + conf + " " + KELPO_SIM + " --data " + KELPO_DATA_DIR + " " + args +
                            " --log " + (out / "log") + " 2>" + (out / "err");
    const int status = std::system(cmd.c_str());
    SimRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.log = ReadFile(out / "log");
    run.err = ReadFile(out / "err");
    for (const std::string& line : SplitLines(run.log)) {
        const size_t at = line.find(" message ");
        if (at != std::string::npos) run.messages.push_back(line.substr(at + 9));
    }
    return run;
}

const char* const kMincho = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";
const char* const kGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

struct Case {
    const char* what;
    std::vector<std::string> fonts;  // the faces the machine has
    const char* args;
    const char* message;             // the one box, as the player reads it
    const char* err;                 // the line on standard error
    const char* goesOn;              // a line of the log after the box
};

// No font at all: day 1's card and its shop, a day that draws its text in IPAMincho alone. Only
// the fixed faces: the English story, whose prose is set in the proportional IPAPGothic, then
// Enter into day 1. Either way the shop opens (scene 0) after the box.
const Case kCases[] = {
    {"no fonts, Japanese", {}, "--start-day 1 --ticks 400",
     "フォント IPAMincho が見つからないか開けないため、文字を表示できません。"
     "IPA フォント（fonts-ipafont-mincho と fonts-ipafont-gothic）を入れてください。",
     "kelpo: font IPAMincho not found; text will not be drawn\n", "69 scene 0"},
    {"no fonts, English", {}, "--lang en --start-day 1 --ticks 400",
     "The font IPAMincho is missing or cannot be opened, so the game's text cannot be shown. "
     "Install the IPA fonts (fonts-ipafont-mincho and fonts-ipafont-gothic).",
     "kelpo: font IPAMincho not found; text will not be drawn\n", "69 scene 0"},
    {"no proportional twin, English story", {kMincho, kGothic}, "--lang en --ticks 300 --script STORY",
     "The font IPAPGothic is missing or cannot be opened, so English text is set in fixed-width letters. "
     "Install the IPA fonts (fonts-ipafont-mincho and fonts-ipafont-gothic).",
     "kelpo: font IPAPGothic not found; Latin text is set in the fixed face\n", "269 scene 0"},
};

TEST(MissingFonts, TheBoxNamesTheFaceOnceAndTheGameGoesOn) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Enter at the title's first picture and again at the menu: a new game and its story, and
        // Enter again in the story: day 1.
        WriteFile(dir / "story", "0 key-down 13\n1 key-up 13\n5 key-down 13\n6 key-up 13\n200 key-down 13\n201 key-up 13\n");
        std::string args = c.args;
        if (const size_t at = args.find("STORY"); at != std::string::npos) args.replace(at, 5, dir / "story");
        const SimRun run = RunSim(FontConfig(dir, c.fonts), args);
        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.messages.size(), 1u) << run.log;
        EXPECT_EQ(run.messages[0], c.message);
        EXPECT_EQ(run.err, c.err);
        EXPECT_NE(run.log.find(std::string(1, '\n').append(c.goesOn).append(1, '\n')), std::string::npos) << run.log;
    }
}

// With the fonts there, nothing is said.
TEST(MissingFonts, NothingIsSaidWithTheFontsThere) {
    TempDir dir;
    const SimRun run = RunSim(FontConfig(dir, {kMincho, kGothic, "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf",
                                            "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"}),
                           "--lang en --start-day 1 --ticks 100");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.messages.empty()) << run.log;
    EXPECT_EQ(run.err, "");
}

}  // namespace
