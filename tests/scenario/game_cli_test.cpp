// kelpo as a command, for what it decides before it opens a window.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

// A recording that cannot be written is said at once, before the window opens, and the game
// does not start: a session the player asked to record would otherwise be lost without a word.
TEST(GameCli, ARecordingThatCannotBeOpenedIsSaidAtOnce) {
    TempDir out;
    const std::string record = out / "no-such-dir/session.txt";
    const std::string cmd = std::string(KELPO_GAME) + " --data " + KELPO_DATA_DIR + " --record " + record + " 2>" +
                            out / "err";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFile(out / "err"), "kelpo: cannot write the recording " + record + ": No such file or directory\n");
}

// --continue without a saved game is refused before the window opens, with status 2, and no
// save is made: neither in a data directory of the player's nor in the user's data directory.
TEST(GameCli, ContinueWithoutASavedGameIsRefusedAtOnce) {
    TempDir data, home, out;
    const std::string cmd = "XDG_CONFIG_HOME=" + home.path() + " XDG_DATA_HOME=" + home.path() + " " + KELPO_GAME + " --data " + data.path() +
                            " --continue 2>" + out / "err";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(ReadFile(out / "err"), "kelpo: there is no saved game to continue: no SaveData.txt in " + data.path() +
                                         " (a game is saved in play with Esc, SAVE DATA)\n");
    EXPECT_TRUE(std::filesystem::is_empty(data.path()));
    EXPECT_TRUE(std::filesystem::is_empty(home.path()));
}

// Every name the settings file reads is in `kelpo --help` and in the manual page with its
// values, and so are the controllers' buttons: a player looks for them there.
TEST(GameCli, TheHelpAndTheManualNameEverySettingAndTheControllers) {
    TempDir out;
    const std::string cmd = std::string(KELPO_GAME) + " --help >" + out / "help";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string help = ReadFile(out / "help");
    const std::string manual = ReadFile(std::string(KELPO_FIXTURES_DIR) + "/../../packaging/kelpo.6");
    ASSERT_FALSE(manual.empty());
    const char* names[] = {"scale",      "fullscreen", "renderer",  "language",  "music-volume", "effects-volume",
                           "mute",       "auto-pause", "rumble",    "soundfont", "key.left",     "key.up",
                           "key.right",  "key.down",   "key.space", "key.enter", "key.escape"};
    for (const char* name : names) {
        EXPECT_NE(help.find(std::string(name)), std::string::npos) << name;
        // The manual writes a '-' as "\-".
        std::string roff;
        for (const char* c = name; *c; ++c) roff += *c == '-' ? std::string("\\-") : std::string(1, *c);
        EXPECT_NE(manual.find(roff), std::string::npos) << name;
    }
    for (const char* words : {"--no-rumble", "--continue", "kelpo.conf", "south button", "east button", "left stick"})
        EXPECT_NE(help.find(words), std::string::npos) << words;
    for (const char* words : {"no\\-rumble", "\\-\\-continue", "kelpo.conf", "south button", "east button", "left stick"})
        EXPECT_NE(manual.find(words), std::string::npos) << words;
}

}  // namespace
