// The watermelon bonus game, run tick by tick in the simulator from an open shop: the title card
// and its keys, the dissolve, the walk with its drift and steering, the hit ranges of the three
// melons, the prizes and the way they reach the tally. The sheets are painted by the tests (every
// frame a colour of its own with a transparent corner, the beach a pattern of positions), so
// pixel checks never depend on the generated pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "counter/floor.h"
#include "media/pictures.h"
#include "platform/platform.h"
#include "screens/day.h"
#include "screens/melon.h"
#include "shell/game_state.h"
#include "shell/random.h"
#include "shell/state_dump.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

using plat::ScriptEvent;

constexpr int OnlookerX[6] = {128, 96, 64, 384, 416, 448};
constexpr int OnlookerY[6] = {82, 123, 148, 82, 123, 148};
int MelonX(int j) { return 170 + 85 * j; }

uint32_t FrameColour(int k) { return plat::Rgb(0x80 + k, 0x80, 0x80); }
// The beach as the test paints it below the sprites: every pixel names its window position.
uint32_t BeachColour(int x, int y) { return plat::Rgb(x >> 8, x & 255, y); }

// The game's generator, run on its own, to follow the draws the game makes.
struct Draws {
    uint32_t state;
    int Next() {
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7FFF);
    }
};

// The walk up as the player steering it should see it: the splitter's x after T = 127, and for
// every tick which side's onlooker (+1 right, -1 left, 0 none) shouted and which one it was.
struct Walk {
    int x = 256;
    int shout[128] = {};
    int onlooker[128] = {};
};
Walk ExpectedWalk(uint32_t state, int onlooker, bool right, bool left) {
    Draws rnd{state};
    Walk w;
    for (int t = 1; t <= 127; ++t) {
        if (t % 20 == 0) onlooker = rnd.Next() % 3;
        const int first = rnd.Next() % 6;
        const int d = first + rnd.Next() % 6;
        if (d <= 1) {
            w.x += 2;
        } else if (d <= 8) {
            if (right) {
                w.x += 2;
                w.shout[t] = 1;
            } else if (left) {
                w.x -= 2;
                w.shout[t] = -1;
            }
        } else {
            w.x -= 2;
        }
        w.onlooker[t] = onlooker;
    }
    return w;
}

// The melon the stick at x comes down on, or -1.
int MelonAt(int x) {
    for (int j = 0; j < 3; ++j) {
        if (154 + 85 * j <= x && x <= 186 + 85 * j) return j;
    }
    return -1;
}

class MelonTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::MakeSoundFiles(dir.path());
        testing_support::DayFileSpec day;
        day.customers = {};  // the tests leave the shop before any play tick
        for (int d = 1; d <= 31; ++d) testing_support::WriteFile(dir / ("Dat" + std::to_string(d) + ".dat"), testing_support::DayFileBytes(day));
        sim = std::make_unique<Simulation>(dir.path());
    }
    void Restart() {
        sim.reset();
        sim = std::make_unique<Simulation>(dir.path());
    }

    // Day 3's shop opened, as the guest would leave it: the shutter has just finished.
    void OpenShop() {
        sim->Start(3);
        PrepareShop();
        TickUntilScene(ShopPlay);
    }
    // The guest has left: the title card is up (its first tick not run yet) and the test's
    // sheets are in place for the game to use.
    void EnterTitle() {
        OpenShop();
        EnterMelonTitle();
        PaintSheets();
    }
    // The game has started by a key on the title card; T = 0.
    void StartGame() {
        EnterTitle();
        Key(plat::vk::Return);
        ASSERT_EQ(G.CurrentScene, MelonGame);
        ASSERT_EQ(MelonClock, 0);
    }
    // Runs the game up to the tick that makes T = `t`.
    void RunTo(int t) {
        while (MelonClock < t && G.CurrentScene == MelonGame && !sim->exited()) sim->Tick();
        ASSERT_EQ(MelonClock, t);
    }
    // Puts the splitter at x just before the split and makes melon 1's prize `prize`.
    void SplitAt(int x, int prize = -1) {
        RunTo(167);
        Splitter.x = x;
        if (prize >= 0) {
            MelonPrizes[0] = (prize + 2) % 3;
            MelonPrizes[1] = prize;
            MelonPrizes[2] = (prize + 1) % 3;
        }
        sim->Tick();
        ASSERT_EQ(MelonClock, 168);
    }
    void TickUntilScene(int scene, int limit = 500) {
        for (int k = 0; k < limit && G.CurrentScene != scene && !sim->exited(); ++k) sim->Tick();
        ASSERT_EQ(G.CurrentScene, scene);
    }
    // One tick; returns the log lines it wrote.
    std::vector<std::string> TickLog() {
        const size_t before = log().size();
        sim->Tick();
        return std::vector<std::string>(log().begin() + long(before), log().end());
    }
    void Key(int code) { sim->Deliver({sim->ticks(), ScriptEvent::KeyDown, code}); }
    void KeyUp(int code) { sim->Deliver({sim->ticks(), ScriptEvent::KeyUp, code}); }
    std::vector<std::string>& log() { return sim->backend().log; }
    int Count(const std::string& text) {
        return int(std::count_if(log().begin(), log().end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    // Frame k of the sheets is a square of its own colour with a transparent 4 x 4 top-left
    // corner; the beach fills the black sheet from row 64 on.
    static void PaintSheets() {
        for (int k = 0; k < 32; ++k) {
            const int fx = 32 * (k % 16), fy = 32 * (k / 16);
            plat::Fill(BlackSheet, fx, fy, 32, 32, FrameColour(k));
            plat::Fill(WhiteSheet, fx, fy, 32, 32, FrameColour(k));
            plat::Fill(BlackSheet, fx, fy, 4, 4, 0x000000);
            plat::Fill(WhiteSheet, fx, fy, 4, 4, 0xFFFFFF);
        }
        for (int y = 0; y < 288; ++y) {
            for (int x = 0; x < 512; ++x) BlackSheet.Row(64 + y)[x] = BeachColour(x, y);
        }
    }
    // The frame whose colour the centre of the 32 x 32 cell at (x, y) of the window shows, or -1.
    static int FrameAt(int x, int y) {
        const uint32_t p = plat::Window().At(x + 16, y + 16);
        for (int k = 0; k < 32; ++k) {
            if (p == FrameColour(k)) return k;
        }
        return -1;
    }
    // The tally's bonus line (y 224, 14 px high) as it should read, compared on every pixel.
    static bool BonusLineReads(const std::string& cp932) {
        plat::Surface expected(512, 14, 0xFFFF00);
        plat::DrawText(expected, 256 - 14 * int(cp932.size()) / 4, 0, cp932, {plat::Face::Mincho, 14, 400, false}, 0x000000);
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < 512; ++x) {
                if (BackgroundSurface.At(x, 224 + y) != expected.At(x, y)) return false;
            }
        }
        return true;
    }

    testing_support::TempDir dir;
    std::unique_ptr<Simulation> sim;
};

const std::string BonusLabel = "\x83\x7B\x81\x5B\x83\x69\x83\x58";  // "ボーナス"

// ---- The title card -------------------------------------------------------------------------

TEST_F(MelonTest, TheTitleCardShowsItsSixWordsOnBlackAndPlaysItsTune) {
    EnterTitle();
    EXPECT_EQ(G.CurrentScene, MelonTitle);
    EXPECT_EQ(G.InputEnabled, 1);
    EXPECT_EQ(MelonTitleCounter, 0);
    const auto lines = TickLog();
    EXPECT_TRUE(Has(lines, "KELPO7.MID alias BgmMidi"));
    EXPECT_TRUE(Has(lines, "play BgmMidi"));
    EXPECT_EQ(MelonTitleCounter, 1);

    plat::Surface expected(512, 288, 0x000000);
    const plat::Font font{plat::Face::Mincho, 30, 400, false};
    const struct {
        const char* text;
        uint32_t colour;
        int x, y;
    } words[] = {
        {"\x89\xC4", 0xFF0000, 64, 98},                                   // 夏
        {"\x82\xBE\x82\xA9\x82\xE7", 0xFFFFFF, 96, 98},                   // だから
        {"\x8A\x43", 0x0000FF, 128, 155},                                 // 海
        {"\x82\xC5", 0xFFFFFF, 160, 155},                                 // で
        {"\x82\xB7\x82\xA2\x82\xA9", 0x00FF00, 192, 155},                 // すいか
        {"\x82\xED\x82\xE8\x83\x51\x81\x5B\x83\x80", 0xFFFFFF, 288, 155}, // わりゲーム
    };
    for (const auto& w : words) plat::DrawText(expected, w.x, w.y, w.text, font, w.colour, 0x000000);
    int coloured = 0;
    for (int y = 0; y < 288; ++y) {
        for (int x = 0; x < 512; ++x) {
            ASSERT_EQ(BackgroundSurface.At(x, y), expected.At(x, y)) << x << "," << y;
            ASSERT_EQ(plat::Window().At(x, y), expected.At(x, y)) << x << "," << y;
            coloured += expected.At(x, y) != 0;
        }
    }
    EXPECT_GT(coloured, 0);
    // Later ticks leave the card alone.
    plat::Fill(BackgroundSurface, 0, 0, 8, 8, 0x123456);
    sim->Tick();
    EXPECT_EQ(plat::Window().At(0, 0), 0u);
}

TEST_F(MelonTest, TheTitleCardLasts100TicksOrUntilAKey) {
    const struct {
        const char* name;
        int ticksBeforeKey;  // -1: no key
        int kind;            // key-down code, or the Esc command
    } cases[] = {
        {"no key", -1, 0},
        {"Enter on the first tick", 1, plat::vk::Return},
        {"a left arrow late", 99, plat::vk::Left},
        {"Esc", 40, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        EnterTitle();
        log().clear();  // the day start rang the same bell
        if (c.ticksBeforeKey < 0) {
            for (int k = 1; k < 100; ++k) sim->Tick();
            EXPECT_EQ(G.CurrentScene, MelonTitle);
            EXPECT_EQ(MelonTitleCounter, 99);
            sim->Tick();
        } else {
            for (int k = 0; k < c.ticksBeforeKey; ++k) sim->Tick();
            EXPECT_EQ(G.CurrentScene, MelonTitle);
            if (c.kind < 0) {
                sim->Deliver({sim->ticks(), ScriptEvent::Command, plat::cmd::Escape});
            } else {
                Key(c.kind);
            }
        }
        EXPECT_EQ(G.CurrentScene, MelonGame);
        EXPECT_EQ(G.InputEnabled, 1);
        EXPECT_EQ(MelonClock, 0);
        EXPECT_EQ(MelonResult, 999);
        EXPECT_EQ(Splitter.x, 256);
        EXPECT_EQ(Splitter.y, 224);
        EXPECT_EQ(Count("KAN.WAV alias Comm"), 1);
        EXPECT_EQ(Count("KELPO2.MID alias BgmMidi"), 1);
        // The beach came in whole, from below the sprites of the black sheet.
        for (int y = 0; y < 288; ++y) {
            for (int x = 0; x < 512; ++x) ASSERT_EQ(plat::Window().At(x, y), BeachColour(x, y)) << x << "," << y;
        }
    }
}

TEST_F(MelonTest, KeysDuringTheGameOnlyHoldTheArrows) {
    StartGame();
    sim->Deliver({sim->ticks(), ScriptEvent::Command, plat::cmd::Escape});
    Key(plat::vk::Return);
    Key(plat::vk::Right);
    EXPECT_EQ(G.CurrentScene, MelonGame);
    EXPECT_EQ(G.RightHeld, 1);
    KeyUp(plat::vk::Right);
    EXPECT_EQ(G.RightHeld, 0);
}

// ---- The dissolve ---------------------------------------------------------------------------

TEST_F(MelonTest, TheDissolveCopiesEveryBlockOnceInTheOrderOfTheDraws) {
    sim->Start();
    for (uint32_t seed : {0u, 10000u, 0xDEADBEEFu}) {
        SCOPED_TRACE(seed);
        for (int y = 0; y < 321; ++y) {
            for (int x = 0; x < 512; ++x) BackgroundSurface.Row(y)[x] = plat::Rgb(x, y, x ^ y);
        }
        plat::Fill(plat::Window(), 0, 0, 512, 288, 0x00FEFEFE);
        // The draws a dissolve of 86 x 49 blocks takes: a block already copied is drawn again.
        Draws rnd{seed};
        bool copied[86][49] = {};
        long draws = 0;
        for (int n = 0; n < 86 * 49; ++n) {
            int c, r;
            do {
                c = rnd.Next() % 86;
                r = rnd.Next() % 49;
                draws += 2;
            } while (copied[c][r]);
            copied[c][r] = true;
        }
        RandomState = seed;
        DissolveIn();
        EXPECT_EQ(RandomState, rnd.state) << "after " << draws << " draws";
        for (int y = 0; y < 288; ++y) {
            for (int x = 0; x < 512; ++x) ASSERT_EQ(plat::Window().At(x, y), BackgroundSurface.At(x, y)) << x << "," << y;
        }
    }
}

// ---- The walk up ----------------------------------------------------------------------------

TEST_F(MelonTest, TheArrowsSteerAgainstTheDriftAndTheCrowdShouts) {
    const struct {
        const char* name;
        bool right, left;
    } cases[] = {
        {"no key", false, false},
        {"right", true, false},
        {"left", false, true},
        {"both: right wins", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartGame();
        if (c.right) Key(plat::vk::Right);
        if (c.left) Key(plat::vk::Left);
        const Walk w = ExpectedWalk(RandomState, MelonOnlooker, c.right, c.left);
        int shouts = 0;
        for (int t = 1; t <= 127; ++t) {
            // Shouts are never erased by the game; the test wipes them to see each tick's own.
            for (int i = 0; i < 6; ++i) {
                RestoreFromBackground(plat::Window(), OnlookerX[i] - 32, OnlookerY[i] - 32, 96, 32);
            }
            const int px = Splitter.x, py = Splitter.y;
            sim->Tick();
            ASSERT_EQ(MelonClock, t);
            EXPECT_EQ(Splitter.y, 224 - t);
            const int o = w.onlooker[t];
            ASSERT_EQ(MelonOnlooker, o);
            // The frame expected in the cell at (cx, cy), unless the splitter's old or new place
            // (restored and drawn after the crowd) covers the cell's centre.
            auto expectFrame = [&](int cx, int cy, int frame) {
                auto inside = [&](int sx, int sy) { return sx <= cx + 16 && cx + 16 < sx + 32 && sy <= cy + 16 && cy + 16 < sy + 32; };
                if (inside(px, py) || inside(Splitter.x, Splitter.y)) return;
                EXPECT_EQ(FrameAt(cx, cy), frame) << "t " << t << " at " << cx << "," << cy;
            };
            for (int i = 0; i < 6; ++i) {
                // A shout redraws the crowd with this tick's T.
                const int poseT = w.shout[t] != 0 ? t : t - 1;
                expectFrame(OnlookerX[i], OnlookerY[i], (poseT / 5 % 2) * 6 + 16 + i);
                const bool rightShout = w.shout[t] == 1 && i == 3 + o;
                const bool leftShout = w.shout[t] == -1 && i == o;
                expectFrame(OnlookerX[i], OnlookerY[i] - 32, rightShout ? 28 : leftShout ? 31 : -1);
                if (i >= 3) expectFrame(OnlookerX[i] + 32, OnlookerY[i] - 32, rightShout ? 29 : -1);
                if (i < 3) expectFrame(OnlookerX[i] - 32, OnlookerY[i] - 32, leftShout ? 30 : -1);
            }
            shouts += w.shout[t] != 0;
        }
        EXPECT_EQ(Splitter.x, w.x);
        if (c.right || c.left) {
            EXPECT_GT(shouts, 80);  // the keys act on ten ticks in twelve
        }
        if (c.right) {
            EXPECT_GT(Splitter.x, 400);
        } else if (c.left) {
            EXPECT_LT(Splitter.x, 100);
        }
    }
}

TEST_F(MelonTest, WithoutKeysTheSplitterHitsTheMiddleMelonUnlessTheDriftMovedItOut) {
    int middle = 0, drifted = 0;
    for (uint32_t seed = 1; seed <= 400 && (middle < 2 || drifted < 2); ++seed) {
        SCOPED_TRACE(seed);
        Restart();
        StartGame();
        RandomState = seed;
        const Walk w = ExpectedWalk(seed, MelonOnlooker, false, false);
        RunTo(168);
        ASSERT_EQ(Splitter.x, w.x);
        const bool inMiddle = 239 <= w.x && w.x <= 271;
        (inMiddle ? middle : drifted) += 1;
        const int j = MelonAt(w.x);
        EXPECT_EQ(MelonResult, j < 0 ? 999 : MelonPrizes[j]);
        if (inMiddle) {
            EXPECT_EQ(MelonResult, MelonPrizes[1]);
        }
    }
    EXPECT_GE(middle, 2);
    EXPECT_GE(drifted, 2);
}

// ---- The split, the walk back and the prize ------------------------------------------------

TEST_F(MelonTest, TheStickHitsAMelonOnlyWithinItsRange) {
    const struct {
        int x;
        int melon;  // -1: between or beside the melons
    } cases[] = {
        {153, -1}, {154, 0}, {170, 0}, {186, 0}, {187, -1}, {200, -1}, {238, -1}, {239, 1}, {271, 1},
        {272, -1}, {323, -1}, {324, 2}, {356, 2}, {357, -1}, {-40, -1}, {600, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Restart();
        StartGame();
        SplitAt(c.x);
        const int prize = c.melon < 0 ? 2 : MelonPrizes[c.melon];
        EXPECT_EQ(MelonResult, c.melon < 0 ? 999 : prize);
        EXPECT_EQ(G.BonusKind, prize);
        RunTo(192);
        const auto lines = TickLog();
        const char* fanfare = prize == 0 ? "BYON.WAV alias Comm" : prize == 1 ? "play Tyarin" : "BOOOH.WAV alias Comm";
        EXPECT_TRUE(Has(lines, fanfare)) << fanfare;
        TickUntilScene(DayTally);
        const std::string line = prize == 0   ? BonusLabel + " \x81\x40\x81\x40\x81\x40\x82\x52\x82\x74\x82\x6F"
                                 : prize == 1 ? BonusLabel + "        10000 \x89\x7E"
                                              : BonusLabel + " \x82\xCD\x82\xB8\x82\xEA";  // はずれ
        EXPECT_TRUE(BonusLineReads(line));
    }
}

TEST_F(MelonTest, ThePicturesAndSoundsFollowTheTimeline) {
    const struct {
        int x;
        int hit;  // -1: the stick misses
    } cases[] = {{256, 1}, {200, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Restart();
        StartGame();
        std::vector<int> commTicks;
        for (int t = 1; t <= 288; ++t) {
            if (t == 168) {
                // "３ＵＰ" in the middle, so that every effect of this game opens one of its own.
                Splitter.x = c.x;
                MelonPrizes[0] = 2;
                MelonPrizes[1] = 0;
                MelonPrizes[2] = 1;
            }
            const auto lines = TickLog();
            ASSERT_EQ(MelonClock, t);
            if (Has(lines, "alias Comm")) commTicks.push_back(t);
            const int x = Splitter.x, y = Splitter.y;
            for (int i = 0; i < 6; ++i) ASSERT_EQ(FrameAt(OnlookerX[i], OnlookerY[i]), ((t - 1) / 5 % 2) * 6 + 16 + i);

            int splitter = -1;
            if (t <= 127) {
                splitter = t / 5 % 4;
            } else if (t <= 147) {
                splitter = 13;
            } else if (t <= 167) {
                splitter = 14;
            } else if (t >= 188) {
                splitter = c.hit >= 0 ? 4 + t / 5 % 3 : 11 + t / 5 % 2;
                ASSERT_EQ(y, 130 + (t - 188));
            }
            if (splitter >= 0) {
                ASSERT_EQ(FrameAt(x, y), splitter) << "t " << t;
            } else {
                ASSERT_EQ(plat::Window().At(x + 16, 120), BeachColour(x + 16, 120)) << "t " << t;  // not drawn
            }

            for (int j = 0; j < 3; ++j) {
                const bool open = t >= 268 || (t >= 168 && j == c.hit);
                const uint32_t melon = FrameColour(open ? 8 + MelonPrizes[j] : 7);
                ASSERT_EQ(plat::Window().At(MelonX(j) + 16, 90), melon) << "t " << t << " j " << j;
                // The lower part of the melon hit, where the splitter stood, stays whole too.
                if (j == c.hit && t >= 168) {
                    ASSERT_EQ(plat::Window().At(MelonX(j) + 16, 105), melon) << "t " << t;
                }
            }
        }
        // The melons are drawn masked: a transparent corner shows the beach.
        EXPECT_EQ(plat::Window().At(MelonX(0), 80), BeachColour(MelonX(0), 80));
        EXPECT_EQ(commTicks, (std::vector<int>{20, 148, 193}));
        EXPECT_EQ(G.CurrentScene, MelonGame);
        sim->Tick();
        EXPECT_EQ(G.CurrentScene, ShutterClose);
    }
}

TEST_F(MelonTest, ThePrizesAreAlwaysARotationOfTheThreeKinds) {
    bool seen[3] = {};
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        Restart();
        EnterTitle();
        RandomState = seed;
        const int a = Draws{seed}.Next() % 3;
        Key(plat::vk::Space);
        ASSERT_EQ(G.CurrentScene, MelonGame);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(MelonPrizes[j], (a + j) % 3);
        seen[a] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(MelonTest, ThreeUpForgivesUpToThreeAndTheDayEndForgivesOneMore) {
    const struct {
        int prize, unhappy, after;
    } cases[] = {
        {0, 0, 0}, {0, 2, 0}, {0, 4, 0}, {0, 5, 1}, {1, 2, 1}, {2, 2, 1}, {2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "prize " << c.prize << " unhappy " << c.unhappy);
        Restart();
        StartGame();
        G.UnhappyCount = c.unhappy;
        SplitAt(256, c.prize);
        EXPECT_EQ(G.BonusKind, c.prize);
        RunTo(288);
        EXPECT_EQ(G.UnhappyCount, c.unhappy);
        sim->Tick();
        EXPECT_EQ(G.CurrentScene, ShutterClose);
        EXPECT_EQ(G.UnhappyCount, c.after);
    }
}

TEST_F(MelonTest, TenThousandYenGoIntoTheScoreAtOnceAndTheTallyCountsThemIn20Steps) {
    StartGame();
    G.Score = 7000;
    G.TallyScore = 7000;
    G.DayTakings = 1500;
    SplitAt(256, 1);
    RunTo(288);
    EXPECT_EQ(G.Score, 7000);
    EXPECT_EQ(G.BonusAmount, 0);
    sim->Tick();
    EXPECT_EQ(G.Score, 17000);
    EXPECT_EQ(G.BonusAmount, 10000);
    EXPECT_EQ(G.BonusKind, 1);
    TickUntilScene(DayTally);
    ASSERT_EQ(DayScreens.tallyTick, 0);
    // From the tally's tick 10 the bonus and the takings move 500 yen a tick each, together.
    for (int k = 1; k <= 35; ++k) {
        sim->Tick();
        const int steps = std::max(0, k - 9);
        EXPECT_EQ(G.TallyScore, 7000 + 500 * std::min(steps, 3) + 500 * std::min(steps, 20)) << "tick " << k;
    }
    EXPECT_EQ(G.BonusAmount, 0);
    EXPECT_EQ(G.Score, 17000);
}

// ---- The whole way from the shop to the tally -----------------------------------------------

TEST_F(MelonTest, TheGuestsDepartureLeadsThroughBothScenesToTheTallyWithItsBonusLine) {
    OpenShop();
    G.UnhappyCount = 3;
    const int left = sim->ticks();
    EnterMelonTitle();
    PaintSheets();
    TickUntilScene(MelonGame);
    EXPECT_EQ(sim->ticks() - left, 100);
    const int started = sim->ticks();
    RunTo(167);
    Splitter.x = 200;  // between the first two melons
    TickUntilScene(ShutterClose);
    EXPECT_EQ(sim->ticks() - started, 289);
    EXPECT_EQ(G.BonusKind, 2);
    EXPECT_EQ(G.UnhappyCount, 2);
    EXPECT_EQ(G.InputEnabled, 0);
    TickUntilScene(DayTally);
    EXPECT_TRUE(BonusLineReads(BonusLabel + " \x82\xCD\x82\xB8\x82\xEA"));
    std::vector<std::string> scenes;
    for (const std::string& l : log()) {
        if (l.find(" scene ") != std::string::npos) scenes.push_back(l.substr(l.find("scene")));
    }
    ASSERT_GE(scenes.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(scenes.end() - 4, scenes.end()),
              (std::vector<std::string>{"scene 10", "scene 9", "scene 7", "scene 4"}));
    const std::string dump = DumpState();
    for (const char* field : {"MelonClock = 289", "MelonResult = 999", "Splitter.x = 200", "MelonTitleCounter = 100",
                              "MelonPrizes[2] = ", "MelonOnlooker = "}) {
        EXPECT_NE(dump.find(field), std::string::npos) << field;
    }
}

}  // namespace
