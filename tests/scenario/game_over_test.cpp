// The explosion screen, the game-over countdown, the skip key, continue and the way back to the
// title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "media/pictures.h"
#include "platform/platform.h"
#include "screens/game_over.h"
#include "shell/game_state.h"
#include "shell/scene.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

using plat::ScriptEvent;

// Plays the game-over screen on a simulation whose data directory is made for the test, and reads
// the result from the game's globals, the window's pixels and the backend's log. SetUp leaves day
// 12 in progress, with a score and four strikes for a continue to wipe out. Most tests then enter
// game over through Lose, advance GameOverCounter with Tick and deliver keys between ticks. The
// last test starts from the explosion instead and follows it into game over.
class GameOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The files are written before the simulation is built on the directory. Day 12 needs its
        // own file because continuing opens that day again.
        testing_support::MakeSoundFiles(dir.path());
        testing_support::DayFileSpec day;
        day.text = "DAY12";
        testing_support::WriteFile(dir / "Dat12.dat", testing_support::DayFileBytes(day));
        sim = std::make_unique<Simulation>(dir.path());
        sim->Start();
        G.CurrentDay = 12;
        G.Score = 150000;
        G.UnhappyCount = 4;
        G.UnhappyLimit = 5;
    }
    void Lose() {
        G.CurrentScene = ShopPlay;
        EnterGameOver();
        // Clearing the log last keeps the lines from start-up and from entering the screen out of
        // later counts.
        sim->backend().log.clear();
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) sim->Tick();
    }
    void Key(int code) { sim->Deliver({sim->ticks(), ScriptEvent::KeyDown, code}); }
    // The countdown as the screen shows it: compare the window with the text drawn afresh.
    std::string Shown() {
        // Tries the hundred texts from 0.0 to 9.9 and returns the one whose pixels equal the
        // window's 30 x 20 area at (369, 171), or "?" if none does. A pixel the text leaves
        // unpainted stays 0x123456, so stale window contents there would spoil the match.
        for (int a = 0; a <= 9; ++a) {
            for (int b = 0; b <= 9; ++b) {
                char text[8];
                std::snprintf(text, sizeof text, "%d.%d", a, b);
                plat::Surface expected(30, 20, 0x123456);
                plat::DrawText(expected, 0, 0, text, {plat::Face::Mincho, 20, 400, false}, 0xFFFFFF, 0x000000);
                bool same = true;
                for (int y = 0; y < 20 && same; ++y)
                    for (int x = 0; x < 30 && same; ++x) same = plat::Window().At(369 + x, 171 + y) == expected.At(x, y);
                if (same) return text;
            }
        }
        return "?";
    }
    int Count(const std::string& text) {
        const auto& log = sim->backend().log;
        return int(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    // Declared before sim, so the directory is destroyed after the simulation that uses it.
    testing_support::TempDir dir;
    std::unique_ptr<Simulation> sim;
};

TEST_F(GameOverTest, TheCountdownRunsFrom9Point9To0Point0AndTheBlastLeadsToTheTitle) {
    Lose();
    EXPECT_EQ(G.CurrentScene, GameOver);
    EXPECT_EQ(G.InputEnabled, 0);
    Tick();
    EXPECT_EQ(G.InputEnabled, 1);
    // Lose emptied the log, so this line comes from the first tick, which also turns input on.
    EXPECT_EQ(Count("KELPO6.MID alias BgmMidi"), 1);
    // In tenths the figure is 99 - t / 2, rounded down: t = 1 gives 99, t = 2 gives 98, t = 19
    // gives 90.
    EXPECT_EQ(Shown(), "9.9");
    Tick();
    EXPECT_EQ(Shown(), "9.8");
    Tick(17);  // t = 19
    EXPECT_EQ(Shown(), "9.0");
    Tick();
    EXPECT_EQ(Shown(), "8.9");
    Tick(179);  // t = 199
    EXPECT_EQ(Shown(), "0.0");
    EXPECT_EQ(G.InputEnabled, 1);
    Tick();  // t = 200: 0.0 and the blast
    EXPECT_EQ(G.InputEnabled, 0);
    EXPECT_EQ(Count("play Doon"), 1);
    Tick(19);  // t = 219
    EXPECT_EQ(G.CurrentScene, GameOver);
    Tick();
    EXPECT_EQ(G.CurrentScene, TitleMenu);
    EXPECT_EQ(G.TitleTimer, 60);
    EXPECT_EQ(G.InputEnabled, 1);
}

TEST_F(GameOverTest, TheSkipKeyJumpsToTheNextWholeSecond) {
    Lose();
    Tick(7);  // t = 7: 9.6
    sim->Deliver({sim->ticks(), ScriptEvent::Command, plat::cmd::Escape});
    // The key moves the counter up to the next multiple of 20, here 7 to 20 and below 185 to 200,
    // and redraws without waiting for a tick.
    EXPECT_EQ(GameOverCounter, 20);
    EXPECT_EQ(Shown(), "8.9");
    Tick(165);  // t = 185
    sim->Deliver({sim->ticks(), ScriptEvent::Command, plat::cmd::Escape});
    EXPECT_EQ(GameOverCounter, 200);  // 0.0 was drawn, and the blast covers it
    EXPECT_EQ(G.InputEnabled, 0);  // the blast is on: keys are ignored from here
    Key(plat::vk::Return);
    EXPECT_EQ(G.CurrentScene, GameOver);
    Tick(20);
    EXPECT_EQ(G.CurrentScene, TitleMenu);
}

TEST_F(GameOverTest, EnterAt0Point0StillContinuesTheSameDayWithScoreAndStrikesReset) {
    Lose();
    // The last tick on which Enter still counts; at 200 the blast shuts input off.
    Tick(199);
    EXPECT_EQ(Shown(), "0.0");
    Key(plat::vk::Return);
    EXPECT_EQ(G.CurrentScene, DayIntro);
    EXPECT_EQ(G.CurrentDay, 12);
    EXPECT_EQ(G.Score, 0);
    EXPECT_EQ(G.UnhappyCount, 0);
    EXPECT_EQ(G.UnhappyLimit, 5);
}

TEST_F(GameOverTest, OtherKeysDoNothingOnTheGameOverScreen) {
    Lose();
    Tick(5);
    for (int code : {plat::vk::Left, plat::vk::Up, int('A')}) Key(code);
    EXPECT_EQ(G.CurrentScene, GameOver);
    EXPECT_EQ(GameOverCounter, 5);
}

TEST_F(GameOverTest, AnExplosionCoversTheScreenForTwentyTicksThenTheGameOverScreenDrawsOverIt) {
    // The blast tile in the play sheets: an opaque orange cell.
    plat::Fill(WhiteSheet, 224, 32, 32, 32, 0xFF8000);
    // The same colour in both sheets makes the cell opaque; white here with black there would be
    // transparent.
    plat::Fill(BlackSheet, 224, 32, 32, 32, 0xFF8000);
    ClearPhaseFlags();
    ExplosionCounter = 0;
    SetScene(Explosion);
    Tick();
    EXPECT_EQ(plat::Window().At(0, 0), 0xFF8000u);
    // The opposite corner of the 512 x 288 window, which takes 16 by 9 tiles of 32 pixels to
    // cover.
    EXPECT_EQ(plat::Window().At(511, 287), 0xFF8000u);
    EXPECT_EQ(Count("play Doon"), 1);
    Tick(19);
    EXPECT_EQ(G.CurrentScene, Explosion);
    Tick();  // the explosion's 21st tick enters game over, whose phase comes earlier in the order
    EXPECT_EQ(G.CurrentScene, GameOver);
    EXPECT_EQ(GameOverCounter, 0);
    EXPECT_EQ(plat::Window().At(0, 0), 0xFF8000u);
    Tick();
    EXPECT_EQ(GameOverCounter, 1);
    EXPECT_EQ(plat::Window().At(0, 0), 0u);  // the black game-over screen
    EXPECT_EQ(Shown(), "9.9");
}

}  // namespace
