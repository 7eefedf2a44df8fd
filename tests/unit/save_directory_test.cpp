// Where the saved game is kept: in the user's data directory, seeded once from the data
// directory's save, unless the player named a writable data directory with --data. Whether the data directory is writable is
// given to the rule directly (permission bits mean nothing to root, who runs CI), so the
// read-only case is the same test for everyone; tests/e2e/install.sh also runs the installed
// game on a real read-only mount where this machine allows one.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "save_directory.h"
#include "screens/save_file.h"
#include "shell/game_state.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

const std::string kShipped = "1\r\n0\r\n0\r\n5\r\n08/01 00:00\r\n";

TEST(UserSaveDirectory, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/x/data", "/home/p", "/x/data/kelpo"},
        {"/x/data/", "/home/p", "/x/data/kelpo"},
        {nullptr, "/home/p", "/home/p/.local/share/kelpo"},
        {"", "/home/p", "/home/p/.local/share/kelpo"},
        {"relative/data", "/home/p", "/home/p/.local/share/kelpo"},  // ignored: not absolute
        {"/", "/home/p", "/kelpo"},
        {nullptr, nullptr, ""},
        {"", "", ""},
        {nullptr, "relative", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " | " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(UserSaveDirectory(c.xdg, c.home), c.expected);
    }
}

class SaveDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(data / "SaveData.txt", kShipped);
    }
    SaveDirectoryChoice Choose(bool writable, bool explicitData = false) {
        return ChooseSaveDirectory(data.path(), writable, explicitData, xdg.path().c_str(), "/nonexistent-home",
                                   "SAVEDATA.TXT");
    }
    std::string Kept() const { return xdg / "kelpo/SaveData.txt"; }
    testing_support::TempDir data, xdg;
};

TEST_F(SaveDirectoryTest, AWritableDataDirectoryNamedWithDataKeepsTheSaveAndTouchesNothingElse) {
    const SaveDirectoryChoice choice = Choose(true, true);
    EXPECT_EQ(choice.directory, "");
    EXPECT_EQ(choice.note, "");
    EXPECT_FALSE(fs::exists(xdg / "kelpo"));
}

// The rules side by side: (writable, named with --data) -> where the save is kept.
TEST_F(SaveDirectoryTest, OnlyAWritableDataDirectoryNamedWithDataKeepsItsSave) {
    struct Case {
        bool writable, explicitData, inData;
    };
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}, Case{false, false, false}}) {
        SCOPED_TRACE(std::string(c.writable ? "writable" : "read-only") + (c.explicitData ? ", --data" : ", found"));
        EXPECT_EQ(Choose(c.writable, c.explicitData).directory, c.inData ? "" : xdg / "kelpo/");
    }
}

// A game saved in a build tree's data directory, from before saves moved to the user's data
// directory, goes over once; the file it came from stays as it was.
TEST_F(SaveDirectoryTest, ASaveInTheBuildTreeIsCarriedOverOnce) {
    const std::string played = "12\n64000\n1\n5\n08/12 20:00\n";
    WriteFile(data / "SaveData.txt", played);
    EXPECT_EQ(Choose(true).directory, xdg / "kelpo/");
    EXPECT_EQ(ReadFile(Kept()), played);
    EXPECT_EQ(ReadFile(data / "SaveData.txt"), played);
    // Later the build writes a fresh data directory: the player's game is not replaced.
    WriteFile(data / "SaveData.txt", kShipped);
    Choose(true);
    EXPECT_EQ(ReadFile(Kept()), played);
}

TEST_F(SaveDirectoryTest, AReadOnlyDataDirectorySendsTheSaveToTheUsersDataDirectorySeededOnce) {
    const SaveDirectoryChoice choice = Choose(false);
    EXPECT_EQ(choice.directory, xdg / "kelpo/");
    EXPECT_EQ(choice.note, "kelpo: saved games are kept in " + (xdg / "kelpo"));
    EXPECT_EQ(ReadFile(Kept()), kShipped);

    // The player's own save is never replaced by the shipped one on a later start.
    WriteFile(Kept(), "9\n1000\n0\n5\n08/09 09:09\n");
    EXPECT_EQ(Choose(false).directory, xdg / "kelpo/");
    EXPECT_EQ(ReadFile(Kept()), "9\n1000\n0\n5\n08/09 09:09\n");
}

TEST_F(SaveDirectoryTest, TheShippedSaveIsFoundWhateverTheCaseOfItsName) {
    fs::remove(data / "SaveData.txt");
    WriteFile(data / "savedata.TXT", kShipped);
    EXPECT_EQ(Choose(false).directory, xdg / "kelpo/");
    EXPECT_EQ(ReadFile(xdg / "kelpo/savedata.TXT"), kShipped);
    // A save already there under another spelling counts as there.
    WriteFile(data / "savedata.TXT", "2\n0\n0\n5\n08/02 00:00\n");
    Choose(false);
    EXPECT_EQ(ReadFile(xdg / "kelpo/savedata.TXT"), kShipped);
}

TEST_F(SaveDirectoryTest, WithNowhereToMakeTheDirectoryTheSaveStaysAndTheNoteSaysWhy) {
    // A regular file where the directory should go stops even root.
    WriteFile(xdg / "blocker", "");
    const std::string under = xdg / "blocker";
    SaveDirectoryChoice choice =
        ChooseSaveDirectory(data.path(), false, false, under.c_str(), nullptr, "SAVEDATA.TXT");
    EXPECT_EQ(choice.directory, "");
    EXPECT_EQ(choice.note.rfind("kelpo: cannot make " + under + "/kelpo to keep saved games in: ", 0), 0u) << choice.note;

    choice = ChooseSaveDirectory(data.path(), false, false, nullptr, nullptr, "SAVEDATA.TXT");
    EXPECT_EQ(choice.directory, "");
    EXPECT_NE(choice.note.find("no home directory"), std::string::npos) << choice.note;

    // A writable data directory keeps the save then, and the note says where.
    choice = ChooseSaveDirectory(data.path(), true, false, under.c_str(), nullptr, "SAVEDATA.TXT");
    EXPECT_EQ(choice.directory, "");
    EXPECT_NE(choice.note.find("; the saved game stays in " + data.path()), std::string::npos) << choice.note;
}

// The whole way round: the game, told to keep its save in the user's data directory, shows the
// seeded save in its pause menu, saves there, reads the new save back from there, and leaves
// the shipped file as it was.
TEST_F(SaveDirectoryTest, TheGameSavesAndReadsBackInTheUsersDataDirectory) {
    testing_support::MakeSoundFiles(data.path());
    testing_support::DayFileSpec day;
    day.customers = {1, 1, 1};
    WriteFile(data / "Dat3.dat", testing_support::DayFileBytes(day));
    const SaveDirectoryChoice choice = Choose(false);

    Simulation sim(data.path());
    G.SaveDirectory = choice.directory;  // as main() sets it before the view is constructed
    sim.Start(3);
    while (sim.ticks() < 100) sim.Tick();
    ASSERT_EQ(G.CurrentScene, ShopPlay);
    G.Score = 86500;
    sim.backend().clock = {2026, 8, 15, 21, 5};
    auto send = [&](plat::ScriptEvent::Kind kind, int a) { sim.Deliver({sim.ticks(), kind, a, 0}); };
    send(plat::ScriptEvent::Command, plat::cmd::Escape);
    EXPECT_EQ(SavedGame.day, 1);  // the seeded copy
    send(plat::ScriptEvent::KeyDown, plat::vk::Down);
    send(plat::ScriptEvent::KeyDown, plat::vk::Down);  // SAVE DATA
    send(plat::ScriptEvent::KeyDown, plat::vk::Return);
    ASSERT_FALSE(sim.exited());

    EXPECT_EQ(ReadFile(Kept()), "3\n86500\n0\n5\n08/15 21:05\n");
    EXPECT_FALSE(fs::exists(Kept() + ".new"));
    EXPECT_EQ(ReadFile(data / "SaveData.txt"), kShipped);
    EXPECT_FALSE(fs::exists(data / "SaveData.txt.new"));
    // The menu, drawn again after the save, read it back from the user's data directory.
    EXPECT_EQ(SavedGame.day, 3);
    EXPECT_EQ(SavedGame.score, 86500);
    EXPECT_STREQ(SavedGame.stamp, "08/15 21:05");
    for (const std::string& line : sim.backend().log) EXPECT_EQ(line.find("SAVEDATA"), std::string::npos) << line;
}

}  // namespace
