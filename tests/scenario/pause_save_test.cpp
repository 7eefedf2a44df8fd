// The pause menu over a frozen shop, saving and loading the one saved game, and the ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "customers/seating.h"
#include "media/pictures.h"
#include "platform/platform.h"
#include "screens/day.h"
#include "screens/ending.h"
#include "shell/scene.h"
#include "screens/save_file.h"
#include "shell/game_state.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

using plat::ScriptEvent;
using testing_support::DayFileBytes;
using testing_support::DayFileSpec;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Counted from the start of a day, so the later tests add it to the current tick after a load to
// reach the opened shop again.
constexpr int kShopOpens = 69;  // 40 ticks of day card and 29 of the opening shutter

// Every test gets its own data directory and simulation, but the scene, score and surfaces the
// tests look at are globals, so only one simulation should exist at a time.
class PauseSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::MakeSoundFiles(dir.path());
        DayFileSpec day;
        day.customers = {1, 1, 1};
        // Only days 3, 12 and 31 have a day file; a test that plays another day must write its
        // own.
        for (int d : {3, 12, 31}) WriteFile(dir / ("Dat" + std::to_string(d) + ".dat"), DayFileBytes(day));
        WriteFile(dir / "SaveData.txt", "1\r\n0\r\n0\r\n5\r\n08/01 00:00\r\n");
        sim = std::make_unique<Simulation>(dir.path());
    }
    // Needs a fresh simulation, because the target is the absolute tick 99 (69 + 30). The ASSERT
    // leaves only this helper when it fails; the calling test still goes on.
    void StartDay(int day) {
        sim->Start(day);
        RunTo(kShopOpens + 30);
        ASSERT_EQ(G.CurrentScene, ShopPlay);
    }
    // Takes an absolute tick, not a duration: a tick already reached returns at once. The check
    // for exit keeps the loop from running forever once the program has ended.
    void RunTo(int tick) {
        while (sim->ticks() < tick && !sim->exited()) sim->Tick();
    }
    // Delivers the event directly, without a tick, so a test can check its effect on the next
    // line.
    void Send(ScriptEvent::Kind kind, int a = 0, int b = 0) { sim->Deliver({sim->ticks(), kind, a, b}); }
    void Key(int code) { Send(ScriptEvent::KeyDown, code); }
    void Esc() { Send(ScriptEvent::Command, plat::cmd::Escape); }
    // Counts log lines that contain the text, so a line holding it twice counts once.
    int Count(const std::string& text) {
        const auto& log = sim->backend().log;
        return int(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    // Whether the window shows `text` as the pause menu draws its item lines at row y.
    bool ShowsItem(int y, const std::string& text, uint32_t colour) {
        // The expected strip is as wide as the window, so leftovers beside the text fail the
        // comparison as well as wrong letters or colours.
        plat::Surface expected(512, 20, 0x000000);
        // Centres the text on column 256 at 10 pixels a character: the 9 characters of EXIT GAME
        // start at 256 - 45 = 211.
        const int x = 256 - 5 * int(text.size());
        plat::DrawText(expected, x, 0, text, {plat::Face::Mincho, 20, 400, false}, colour, 0x000000);
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 512; ++c)
                if (plat::Window().At(c, y + r) != expected.At(c, r)) return false;
        return true;
    }
    // Declared before the simulation so that it is destroyed after it; the directory outlives its
    // user.
    testing_support::TempDir dir;
    std::unique_ptr<Simulation> sim;
};

TEST_F(PauseSaveTest, EscFreezesTheShopUnderTheMenuAndReturnRepaintsItAsItWas) {
    StartDay(3);
    const plat::Surface before = plat::Window();
    const std::string stateBefore = std::to_string(G.Score) + "/" + std::to_string(sim->ticks());
    Esc();
    EXPECT_EQ(G.CurrentScene, PauseMenu);
    EXPECT_EQ(plat::Window().At(5, 5), 0u);
    // Items stand 28 rows apart from row 84, so item 4 is at 196. Red marks the selected item,
    // white the others.
    EXPECT_TRUE(ShowsItem(84, "RETURN TO GAME", 0xFF0000));
    EXPECT_TRUE(ShowsItem(112, "LOAD DATA [STAGE1 08/01 00:00]", 0xFFFFFF));
    EXPECT_TRUE(ShowsItem(196, "EXIT GAME", 0xFFFFFF));
    RunTo(sim->ticks() + 50);  // nothing moves while the menu shows
    EXPECT_EQ(G.CurrentScene, PauseMenu);
    // Cleared so that the count below covers only the music started by the return to the shop.
    sim->backend().log.clear();
    Key(plat::vk::Return);  // item 0: back to the game
    EXPECT_EQ(G.CurrentScene, ShopPlay);
    EXPECT_EQ(Count("play BgmMidi"), 1);
    EXPECT_TRUE(plat::Window().pixels == before.pixels) << "the shop is repainted as it was";
}

TEST_F(PauseSaveTest, SavingWritesFiveLinesAndTheMenuShowsTheNewStamp) {
    StartDay(3);
    G.Score = 86500;
    G.UnhappyCount = 2;
    Send(ScriptEvent::Clock);
    // The stamp takes month, day, hour and minute from here, each padded to two digits; the year
    // does not reach the file.
    sim->backend().clock = {2026, 8, 15, 21, 5};
    Esc();
    Key(plat::vk::Down);
    Key(plat::vk::Down);  // SAVE DATA
    Key(plat::vk::Return);
    // The lines are day, score, unhappy customers, their limit and the stamp.
    EXPECT_EQ(ReadFile(dir / "SaveData.txt"), "3\n86500\n2\n5\n08/15 21:05\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "SaveData.txt.new"));
    // The menu is still open after saving and has been redrawn with the new stamp, while the
    // selection stays on SAVE DATA.
    EXPECT_TRUE(ShowsItem(112, "LOAD DATA [STAGE3 08/15 21:05]", 0xFFFFFF));
    EXPECT_TRUE(ShowsItem(140, "SAVE DATA", 0xFF0000));
}

TEST_F(PauseSaveTest, ASaveThatFailsPartWayLeavesTheOldSaveWhole) {
    StartDay(3);
    const std::string old = ReadFile(dir / "SaveData.txt");
    Esc();
    Key(plat::vk::Down);
    Key(plat::vk::Down);
    // With one-digit numbers the save is 20 bytes: four lines of 2, then 11 for the stamp and its
    // line feed. The cuts then fall before the first byte, after the day, after the third number
    // and four characters into the stamp.
    for (long cut : {0L, 1L, 5L, 12L}) {
        SCOPED_TRACE(cut);
        plat::ReplaceFileFailAfterBytes = cut;
        Key(plat::vk::Return);
        // The setting is global, so it is switched off at once; left on, it would reach into later
        // saves and tests.
        plat::ReplaceFileFailAfterBytes = -1;
        EXPECT_TRUE(sim->exited());
        EXPECT_EQ(ReadFile(dir / "SaveData.txt"), old);
        EXPECT_FALSE(std::filesystem::exists(dir / "SaveData.txt.new"));
        // Start again for the next cut.
        sim.reset();
        // The old simulation is reset first because make_unique would otherwise build the new one
        // while the old still exists, both over the same globals.
        sim = std::make_unique<Simulation>(dir.path());
        StartDay(3);
        Esc();
        Key(plat::vk::Down);
        Key(plat::vk::Down);
    }
    EXPECT_EQ(Count("message FileOpenError[SAVEDATA.TXT]"), 0);  // the new run's log is fresh
}

TEST_F(PauseSaveTest, AFailedSaveShowsFileOpenErrorAndEndsTheProgram) {
    StartDay(3);
    Esc();
    Key(plat::vk::Down);
    Key(plat::vk::Down);
    plat::ReplaceFileFailAfterBytes = 4;
    Key(plat::vk::Return);
    plat::ReplaceFileFailAfterBytes = -1;
    EXPECT_TRUE(sim->exited());
    EXPECT_EQ(Count("message FileOpenError[SAVEDATA.TXT]"), 1);
}

TEST_F(PauseSaveTest, LoadingRestartsTheSavedDayFromItsCardWithTheSavedScore) {
    WriteFile(dir / "SaveData.txt", "12\n150000\n3\n5\n08/20 10:30\n");
    StartDay(3);
    // A score unlike the saved one shows that loading replaces it.
    G.Score = 999;
    Esc();
    Key(plat::vk::Down);  // LOAD DATA
    Key(plat::vk::Space);
    EXPECT_EQ(G.CurrentScene, DayIntro);
    EXPECT_EQ(G.CurrentDay, 12);
    EXPECT_EQ(G.Score, 150000);
    EXPECT_EQ(G.UnhappyCount, 3);
    EXPECT_EQ(G.UnhappyLimit, 5);
}

TEST_F(PauseSaveTest, AThreeLineSaveKeepsTheEarlierLimitAndZeroEndsTheGameAtTheFirstUnhappyCustomer) {
    WriteFile(dir / "SaveData.txt", "12\n4000\n0\n");
    StartDay(3);
    Esc();  // drawing the menu reads the short file: the limit keeps its earlier value, 0
    EXPECT_EQ(Count("message FileReadError"), 1);
    Key(plat::vk::Down);
    Key(plat::vk::Return);
    EXPECT_EQ(G.UnhappyLimit, 0);
    EXPECT_EQ(G.Score, 4000);
    RunTo(sim->ticks() + kShopOpens + 1);
    ASSERT_EQ(G.CurrentScene, ShopPlay);
    // The count becomes 1 against a limit of 0, which is enough to end the game.
    AddUnhappy();
    EXPECT_EQ(G.CurrentScene, GameOver);
}

TEST_F(PauseSaveTest, AnEditedSaveWithHugeNumbersLoadsAndPlaysOnWithoutOverflow) {
    WriteFile(dir / "SaveData.txt", "3\n99999999999\n-99999999999\n2147483647\n08/31 23:59\n");
    StartDay(3);
    Esc();
    Key(plat::vk::Down);
    Key(plat::vk::Return);
    // Loading clamps each number to a thousand million either way. The limit, 2147483647, would
    // fit an int but is clamped too, which leaves room to add to it.
    EXPECT_EQ(G.Score, 1000000000);
    EXPECT_EQ(G.UnhappyCount, -1000000000);
    EXPECT_EQ(G.UnhappyLimit, 1000000000);
    RunTo(sim->ticks() + kShopOpens + 1);
    ASSERT_EQ(G.CurrentScene, ShopPlay);
    PayIn(5000);  // an overflow here would stop the sanitizer run
    AddUnhappy();
    // The clamp applies to loading only: the payment takes the score past it, to 1000000000 +
    // 5000.
    EXPECT_EQ(G.Score, 1000005000);
    EXPECT_EQ(G.CurrentScene, ShopPlay);
}

TEST_F(PauseSaveTest, ALongStampLineShowsOnlyItsFirstElevenCharacters) {
    WriteFile(dir / "SaveData.txt", "7\n0\n0\n5\n08/31 23:59 and a lot more on the line\n");
    StartDay(3);
    Esc();
    EXPECT_STREQ(SavedGame.stamp, "08/31 23:59");
    // There is no day file for stage 7; the menu needs only the number from the save.
    EXPECT_TRUE(ShowsItem(112, "LOAD DATA [STAGE7 08/31 23:59]", 0xFFFFFF));
}

TEST_F(PauseSaveTest, ASavedDay31IsPlayedAndFollowedByTheEnding) {
    WriteFile(dir / "SaveData.txt", "31\n0\n0\n5\n08/31 09:00\n");
    StartDay(3);
    Esc();
    Key(plat::vk::Down);
    Key(plat::vk::Return);
    EXPECT_EQ(G.CurrentDay, 31);
    RunTo(sim->ticks() + kShopOpens + 1);
    ASSERT_EQ(G.CurrentScene, ShopPlay);
    // The day is ended by hand instead of serving its customers; the 200 ticks below cover
    // everything up to the ending.
    ClearPhaseFlags();
    EndDay();
    RunTo(sim->ticks() + 200);
    EXPECT_EQ(G.CurrentScene, EndingScreen);
}

TEST_F(PauseSaveTest, TheExitItemGoesToTheTitleMenuAndCtrlCEndsTheProgram) {
    StartDay(3);
    Esc();
    Key(plat::vk::Up);  // from 0 to 4: EXIT GAME
    Key(plat::vk::Return);
    EXPECT_EQ(G.CurrentScene, TitleMenu);
    // Leaving by the menu enters the title at 60, whereas the ending enters it at 0 and so shows
    // the opening pictures.
    EXPECT_EQ(G.TitleTimer, 60);
    sim.reset();
    sim = std::make_unique<Simulation>(dir.path());
    StartDay(3);
    Esc();
    Send(ScriptEvent::Command, plat::cmd::CtrlC);
    EXPECT_TRUE(sim->exited());
}

class EndingTest : public PauseSaveTest {
protected:
    // Goes straight from the open shop to the ending. The score is set before StartEnding, as it
    // decides which ending plays: the first from 200000, the second below.
    void StartTheEnding(int score) {
        StartDay(3);
        G.Score = score;
        ClearPhaseFlags();
        StartEnding();
        // Ending.bmp is not in the test directory: paint its three frames ourselves.
        plat::Fill(WhiteSheet, 0, 0, 512, 288, 0xC00000);
        // The frames lie under one another, 288 rows each, and differ in colour, so the single
        // pixel at (500, 5) tells which one the window shows.
        plat::Fill(WhiteSheet, 0, 288, 512, 288, 0x00C000);
        plat::Fill(WhiteSheet, 0, 576, 512, 288, 0x0000C0);
        start = sim->ticks();
    }
    // Counts from the start of the ending: after RunEndingTo(c), ending ticks 0 to c - 1 have been
    // played.
    void RunEndingTo(int c) { RunTo(start + c); }
    int start = 0;
};

TEST_F(EndingTest, TheTargetExactlyGivesTheFirstEndingAndItsPictureChangesAtTick2800) {
    std::string text;
    for (int i = 0; i < 225; ++i) text += "line" + std::to_string(i) + "\r\n";
    WriteFile(dir / "Ending1.txt", text);
    StartTheEnding(200000);
    EXPECT_EQ(sim->backend().timerPeriod, 100);
    EXPECT_EQ(Count("KELPO8.MID alias BgmMidi"), 1);
    RunEndingTo(2800);  // ending ticks 0..2799
    EXPECT_EQ(plat::Window().At(500, 5), 0xC00000u);
    RunEndingTo(2801);
    EXPECT_EQ(plat::Window().At(500, 5), 0x00C000u);
    // 225 lines at 25 ticks each make 5625; after 60 more the ending still shows, and the next
    // tick leaves it.
    RunEndingTo(25 * 225 + 60);
    EXPECT_EQ(G.CurrentScene, EndingScreen);
    RunEndingTo(25 * 225 + 61);
    EXPECT_EQ(G.CurrentScene, TitleMenu);
    EXPECT_EQ(G.TitleTimer, 0);  // with the opening pictures
    EXPECT_EQ(G.InputEnabled, 1);
}

TEST_F(EndingTest, Below200000TheSecondEndingShowsItsOnePicture) {
    WriteFile(dir / "Ending2.txt", "the other ending\n");
    StartTheEnding(199500);
    RunEndingTo(10);
    EXPECT_EQ(plat::Window().At(500, 5), 0x0000C0u);
    // The run lasts 72 lines of 25 ticks and 61 more, 1861 in all, though the file holds a single
    // line.
    RunEndingTo(25 * 72 + 61);
    EXPECT_EQ(G.CurrentScene, TitleMenu);
}

TEST_F(EndingTest, ALine150CharactersLongIsShownAsTwoSuccessiveLines) {
    WriteFile(dir / "Ending2.txt", std::string(150, 'W') + "\nnext\n");
    StartTheEnding(0);
    RunEndingTo(1);
    RunEndingTo(26);  // the second line has entered at ending tick 25
    WriteBackSurfaces();  // the layers are kept aside while the text scrolls
    // Counts the pure white pixels in a band of 25 rows, the height of one text line.
    auto inkAt = [](int top) {
        int ink = 0;
        for (int y = top; y < top + 25; ++y)
            for (int x = 0; x < 512; ++x) ink += BlackSheet.At(x, y) == 0xFFFFFF;
        return ink;
    };
    EXPECT_GT(inkAt(288 - 25), 100);  // row 0: 99 characters of the long line
    EXPECT_GT(inkAt(288), 50);        // row 1: its last 51 characters
}

TEST_F(EndingTest, KeysDoNothingDuringTheEndingAndEscOpensNoMenu) {
    WriteFile(dir / "Ending2.txt", "x\n");
    StartTheEnding(0);
    RunEndingTo(5);
    for (int code : {int(plat::vk::Return), int(plat::vk::Space), int(plat::vk::Left)}) Key(code);
    Esc();
    Send(ScriptEvent::LeftClick, 10, 10);
    Send(ScriptEvent::RightClick, 10, 10);
    EXPECT_EQ(G.CurrentScene, EndingScreen);
    RunEndingTo(6);
    // Equal to the ticks played, so the keys and clicks neither restarted the ending nor moved it
    // on.
    EXPECT_EQ(EndingCounter, 6);
}

// A whole short game: the title, a new game, the story skipped, day 1 with nobody coming, Ctrl+N,
// the tally, the ending, and the title with its opening pictures again.
TEST(ShortGame, CtrlNOnDayOneRunsFromTheTitleThroughTheEndingBackToTheTitle) {
    testing_support::TempDir dir;
    testing_support::MakeSoundFiles(dir.path());
    DayFileSpec empty;
    empty.customers = {};
    WriteFile(dir / "Dat1.dat", DayFileBytes(empty));
    WriteFile(dir / "Story.txt", "story\n");
    WriteFile(dir / "Ending2.txt", "end\n");
    WriteFile(dir / "SaveData.txt", "1\n0\n0\n5\n08/01 00:00\n");
    const std::string script =
        "70 key-down 13\n"      // the menu's first item
        "80 key-down 32\n"      // skip the story
        "100 command 32782\n";  // Ctrl+N during the day card
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(plat::ParseEventScript(script, events, error)) << error;
    Simulation sim(dir.path());
    sim.Start();
    std::vector<int> scenes;
    // Notes a scene only when it differs from the last one noted, which gives the order of scenes
    // whatever their length. The 2400 ticks leave room for the 1861 of the second ending.
    sim.Run(events, 2400, [&](int) {
        if (scenes.empty() || scenes.back() != G.CurrentScene) scenes.push_back(G.CurrentScene);
    });
    // Ctrl+N comes during the day card, yet the shutter still opens and the shop is entered before
    // it closes.
    EXPECT_EQ(scenes, (std::vector<int>{TitleMenu, StoryScreen, DayIntro, ShutterOpen, ShopPlay, ShutterClose,
                                        DayTally, EndingScreen, TitleMenu}));
    // A small timer above zero means the title began again from its opening pictures and is
    // running.
    EXPECT_EQ(G.TitleTimer > 0 && G.TitleTimer < 500, true);
    EXPECT_FALSE(sim.exited());
}

}  // namespace
