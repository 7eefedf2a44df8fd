// kelpo-sim --continue: straight into the saved game, as the pause menu's LOAD DATA loads it,
// with the generated data and a save each test writes itself.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screens/save_file.h"
#include "shell/game_state.h"
#include "shell/scene.h"
#include "shell/state_dump.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using plat::ScriptEvent;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// A data directory of the generated game without its save: every file a link to the build's.
void LinkDataWithoutSave(const std::string& dir) {
    for (const fs::directory_entry& entry : fs::directory_iterator(KELPO_DATA_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name == "SaveData.txt") continue;
        fs::create_symlink(entry.path(), fs::path(dir) / name);
    }
}

struct SimRun {
    int status = -1;
    std::string err, log;
};

SimRun RunSim(const TempDir& out, const std::string& args) {
    const std::string cmd = std::string(KELPO_SIM) + " " + args + " --log " + out / "log" + " 2>" + out / "err";
    const int status = std::system(cmd.c_str());
    SimRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadFile(out / "err");
    run.log = ReadFile(out / "log");
    return run;
}

// The state dump without what only says which way the game came to the saved day: the title's
// timer, the story's counter and the pause menu's highlight. Everything else must agree.
std::string WithoutTheRoadTaken(const std::string& dump) {
    std::string kept;
    for (const std::string& line : testing_support::SplitLines(dump)) {
        if (line.rfind("TitleTimer = ", 0) == 0 || line.rfind("StoryCounter = ", 0) == 0 ||
            line.rfind("MenuCursor = ", 0) == 0)
            continue;
        kept += line + "\n";
    }
    return kept;
}

// The long way round to the saved game, in-process: the title's GAME START, the story skipped,
// day 1's card, and at the first moment of play Esc and LOAD DATA. Then a repaint: the game
// reseeds its random numbers on every paint, so the two runs draw the same customers from here
// on however many the road there drew. Returns the dumps `after` ticks past the load.
std::vector<std::string> TheLongWayRound(const std::string& dir, const std::vector<int>& after) {
    Simulation sim(dir);
    sim.Start();
    auto send = [&](ScriptEvent::Kind kind, int a = 0) { sim.Deliver({sim.ticks(), kind, a, 0}); };
    auto runTo = [&](int tick) {
        while (sim.ticks() < tick && !sim.exited()) sim.Tick();
    };
    runTo(70);
    send(ScriptEvent::KeyDown, plat::vk::Return);  // GAME START, the title menu's first item
    send(ScriptEvent::KeyUp, plat::vk::Return);
    runTo(80);
    send(ScriptEvent::KeyDown, plat::vk::Space);  // the story skipped
    send(ScriptEvent::KeyUp, plat::vk::Space);
    EXPECT_EQ(G.CurrentScene, DayIntro);
    while (G.CurrentScene != ShopPlay && sim.ticks() < 400) sim.Tick();
    EXPECT_EQ(G.CurrentDay, 1);
    send(ScriptEvent::Command, plat::cmd::Escape);
    EXPECT_EQ(G.CurrentScene, PauseMenu);
    send(ScriptEvent::KeyDown, plat::vk::Down);  // LOAD DATA
    send(ScriptEvent::KeyUp, plat::vk::Down);
    send(ScriptEvent::KeyDown, plat::vk::Return);
    send(ScriptEvent::KeyUp, plat::vk::Return);
    EXPECT_EQ(G.CurrentScene, DayIntro);
    send(ScriptEvent::Paint);
    const int loaded = sim.ticks();
    std::vector<std::string> dumps;
    for (int t : after) {
        runTo(loaded + t);
        dumps.push_back(DumpState());
    }
    return dumps;
}

// A whole save, one written on Windows (CR LF) and a short one: each continued gives the very
// state the long way round gives, in the opening shutter and well into play. (On the card itself
// the long way still holds what day 1's opening left, until the saved day's shop is set out.)
TEST(Continue, GivesTheStateOfTheLongWayRoundThroughThePauseMenu) {
    struct Case {
        const char* what;
        std::string save;
    };
    const Case cases[] = {
        {"whole", "12\n86500\n2\n5\n08/15 21:05\n"},
        {"CR LF", "7\r\n4000\r\n1\r\n5\r\n08/03 09:00\r\n"},
        {"three lines", "12\n4000\n0\n"},
    };
    const std::vector<int> after = {45, 100, 400};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir, out;
        LinkDataWithoutSave(dir.path());
        WriteFile(dir / "SaveData.txt", c.save);
        const std::vector<std::string> longWay = TheLongWayRound(dir.path(), after);

        std::string args = "--data " + dir.path() + " --continue --script " + out / "script" + " --ticks 400" +
                           " --state 0:" + out / "s0";
        for (int t : after) args += " --state " + std::to_string(t) + ":" + out / ("s" + std::to_string(t));
        WriteFile(out / "script", "0 paint\n");  // the repaint the long way had right after loading
        const SimRun run = RunSim(out, args);
        ASSERT_EQ(run.status, 0) << run.err;
        for (size_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE(after[i]);
            const std::string continued = ReadFile(out / ("s" + std::to_string(after[i])));
            ASSERT_FALSE(continued.empty());
            EXPECT_EQ(WithoutTheRoadTaken(continued), WithoutTheRoadTaken(longWay[i]));
        }
        const std::string card = ReadFile(out / "s0");
        EXPECT_NE(card.find("CurrentScene = 3\n"), std::string::npos);  // the saved day's card
        EXPECT_EQ(card.find("CurrentDay = 1\n"), std::string::npos);
        EXPECT_EQ(ReadFile(dir / "SaveData.txt"), c.save);
    }
}

TEST(Continue, StartsTheSavedDaysCardWithTheSavedScoreAndSaysNothingOfAWholeSave) {
    TempDir dir, out;
    LinkDataWithoutSave(dir.path());
    WriteFile(dir / "SaveData.txt", "12\n86500\n2\n5\n08/15 21:05\n");
    const SimRun run = RunSim(out, "--data " + dir.path() + " --continue --state 0:" + out / "s0");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::string state = ReadFile(out / "s0");
    for (const char* line : {"CurrentScene = 3\n", "CurrentDay = 12\n", "Score = 86500\n", "UnhappyCount = 2\n",
                             "UnhappyLimit = 5\n"})
        EXPECT_NE(state.find(line), std::string::npos) << line;
    // The title was painted first, as on every start, then the day began.
    EXPECT_NE(run.log.find("0 scene 1\n0 "), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("0 scene 3\n"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("message"), std::string::npos) << run.log;
}

TEST(Continue, WithoutASavedGameSaysSoAndEndsWithStatus2CreatingNothing) {
    TempDir dir, out;
    LinkDataWithoutSave(dir.path());
    const auto before = std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator());
    const SimRun run = RunSim(out, "--data " + dir.path() + " --continue --ticks 50");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "kelpo-sim: there is no saved game to continue: no SaveData.txt in " + dir.path() +
                           " (a game is saved in play with Esc, SAVE DATA)\n");
    EXPECT_EQ(run.log, "");  // nothing ran
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), before);
}

TEST(Continue, TogetherWithStartDayIsABadCommandLine) {
    TempDir out;
    const SimRun run = RunSim(out, std::string("--data ") + KELPO_DATA_DIR + " --continue --start-day 3");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--continue and --start-day"), std::string::npos) << run.err;
}

// A broken save is said on standard error and then loaded as the pause menu loads it: the game's
// own message, what it does next, and the file left exactly as it was.
TEST(Continue, ABrokenSaveIsSaidAndThenDoesWhatLoadingItDoesInTheGame) {
    struct Case {
        const char* what;
        std::string save;
        bool directory;    // a directory stands in the save's place
        std::string says;  // on standard error
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {"three lines", "12\n4000\n0\n", false, "is broken: it has 3 of its 5 lines",
         {"0 message FileReadError\n", "0 scene 3\n"}},
        // Nothing read: the saved day is still 0, which has no day file, and the game ends there.
        {"empty", "", false, "is broken: it has 0 of its 5 lines",
         {"0 message FileReadError\n", "0 message FileOpenError[DAT0.DAT]\n", "0 exit 0\n"}},
        {"over 64 KiB", std::string(MaxSaveFileBytes + 1, '7'), false, "is broken: it is larger than any save",
         {"0 message FileReadError\n", "0 message FileOpenError[DAT0.DAT]\n", "0 exit 0\n"}},
        {"a directory", "", true, "/SaveData.txt: it is not a regular file",
         {"0 message FileOpenError[SAVEDATA.TXT]\n", "0 exit 0\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir, out;
        LinkDataWithoutSave(dir.path());
        const std::string save = dir / "SaveData.txt";
        if (c.directory) {
            fs::create_directory(save);
            WriteFile(save + "/inside", "kept");
        } else {
            WriteFile(save, c.save);
        }
        const SimRun run = RunSim(out, "--data " + dir.path() + " --continue --ticks 10");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("kelpo-sim: "), std::string::npos);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        for (const std::string& line : c.logged) EXPECT_NE(run.log.find(line), std::string::npos) << line << run.log;
        if (c.directory) {
            EXPECT_EQ(ReadFile(save + "/inside"), "kept");
        } else {
            EXPECT_EQ(ReadFile(save), c.save);
        }
        EXPECT_FALSE(fs::exists(save + ".new"));
    }
}

// The check before --continue leaves no trace in the game: what the game shows next is the same
// whether or not it has looked.
TEST(Continue, LookingAtTheSaveChangesNothingInTheGame) {
    TempDir dir;
    LinkDataWithoutSave(dir.path());
    WriteFile(dir / "SaveData.txt", "12\n86500\n2\n5\n08/15 21:05\n");
    Simulation sim(dir.path());
    sim.Start();
    const std::string before = DumpState();
    EXPECT_EQ(CheckSaveFile().kind, SaveFileCheck::Whole);
    EXPECT_EQ(DumpState(), before);
    EXPECT_EQ(SavedGame.day, 0);
}

}  // namespace
