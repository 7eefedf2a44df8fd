// The cockroach and the spray clouds: the odds per tick, the hit window, the meeting of a cloud
// from the player's column with a running cockroach, squashing and squashing again, the cost of
// a crossing, the life of a cloud, their pictures where they cross a customer, Ctrl+G, and the
// reset when the next shop opens.
//
// The first tests call SprayTick and CockroachTick directly on a floor painted by the test; the
// last ones run whole shop days in the simulator from small day files. Every sprite is painted
// by the test in its own colour, so a window pixel tells what was drawn there.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "counter/cockroach.h"
#include "counter/cook.h"
#include "counter/floor.h"
#include "counter/player.h"
#include "customers/customer_drawing.h"
#include "customers/customer_slots.h"
#include "customers/guest.h"
#include "media/pictures.h"
#include "platform/platform.h"
#include "screens/day.h"
#include "shell/game_state.h"
#include "shell/random.h"
#include "shell/scene.h"
#include "sim/simulation.h"
#include "sheet_paint.h"
#include "test_support.h"

namespace {

using testing_support::PaintSprite;
using testing_support::WindowAt;

using testing_support::DayFileBytes;
using testing_support::DayFileSpec;
using testing_support::WriteFile;

constexpr uint32_t kBackground = 0x102030;
constexpr uint32_t kRunning[3] = {0xA00000, 0xA00010, 0xA00020};
constexpr uint32_t kCloud[2] = {0x00A000, 0x00A010};
constexpr uint32_t kSquashed = 0x0000A0;
constexpr uint32_t kCustomer = 0x505050;

// Transparent sheets with the pests' pictures and every frame of customer type 0; a plain
// background, shown in the window too.
void PaintFloor() {
    std::fill(BlackSheet.pixels.begin(), BlackSheet.pixels.end(), 0u);
    std::fill(WhiteSheet.pixels.begin(), WhiteSheet.pixels.end(), 0xFFFFFFu);
    for (int f = 0; f < 3; ++f) PaintSprite(640 + 32 * f, 32, 32, 32, kRunning[f]);
    for (int f = 0; f < 2; ++f) PaintSprite(736 + 32 * f, 32, 32, 32, kCloud[f]);
    PaintSprite(800, 32, 32, 32, kSquashed);
    PaintSprite(0, 5 * 32, 32 * 30, 32, kCustomer);
    std::fill(BackgroundSurface.pixels.begin(), BackgroundSurface.pixels.end(), kBackground);
    plat::Fill(plat::Window(), 0, 0, plat::kClientWidth, plat::kClientHeight, kBackground);
}

// Every pixel of the w x h rectangle at (x, y) of the window has `colour`, apart from those for
// which `skip` says yes.
template <class Skip> ::testing::AssertionResult RectIs(int x, int y, int w, int h, uint32_t colour, Skip skip) {
    for (int py = y; py < y + h; ++py) {
        for (int px = x; px < x + w; ++px) {
            if (skip(px, py)) continue;
            if (WindowAt(px, py) != colour) {
                return ::testing::AssertionFailure() << "pixel " << px << "," << py << " is " << std::hex
                                                     << WindowAt(px, py) << ", not " << colour;
            }
        }
    }
    return ::testing::AssertionSuccess();
}
::testing::AssertionResult RectIs(int x, int y, int w, int h, uint32_t colour) {
    return RectIs(x, y, w, h, colour, [](int, int) { return false; });
}

// The game's generator, written out again so that the tests do not take its word for itself.
int32_t ModelDraw(uint32_t& state) {
    state = state * 214013u + 2531011u;
    return int32_t((state >> 16) & 0x7FFF);
}

class CockroachTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::MakeSoundFiles(dir.path());
        sim = std::make_unique<Simulation>(dir.path());
        sim->Start();
        ClearPhaseFlags();
        PaintFloor();
        seatCount = 8;
        for (CustomerSlotRecord& c : CustomerSlot) {
            c = CustomerSlotRecord{};
            c.x = c.y = -320;
        }
        SpecialGuest = SpecialGuestRecord{};
        PlayerState = PlayerStateRecord{};
        PlayerState.x = -320;  // out of the way
        Cook = CookRecord{};
        ResetCockroach();
        ClearSprays();
        SprayFrameCounter = 0;
        G.CockroachOdds = 0;
        G.Score = 0;
        G.DayTakings = 0;
        sim->backend().log.clear();
    }

    int Count(const std::string& text) {
        const auto& log = sim->backend().log;
        return int(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

    void Running(int x, int y = 160, int timer = 0) {
        Cockroach.state = 1;
        Cockroach.x = x;
        Cockroach.y = y;
        Cockroach.timer = timer;
    }

    testing_support::TempDir dir;
    std::unique_ptr<Simulation> sim;
};

// ---- Coming out ----

TEST_F(CockroachTest, WithOddsZeroNoCockroachEverComesOutThoughEveryTickDraws) {
    uint32_t model = RandomState;
    for (int t = 0; t < 50000; ++t) {
        CockroachTick();
        ModelDraw(model);
        ASSERT_EQ(Cockroach.state, 0) << "tick " << t;
    }
    // One draw on every tick without a cockroach: the shared sequence stays in step.
    EXPECT_EQ(RandomState, model);
    EXPECT_EQ(Count("GokiStar"), 0);
}

TEST_F(CockroachTest, ACockroachComesOutExactlyWhenTheDrawModTenThousandIsBelowTheOdds) {
    // 100000 ticks hold a few draws whose remainder equals the odds, so "below" is told apart
    // from "up to".
    for (int odds : {1, 50, 2500}) {
        SCOPED_TRACE(odds);
        G.CockroachOdds = odds;
        RandomState = 12345;
        uint32_t model = RandomState;
        int expected = 0, seen = 0, boundary = 0;
        for (int t = 0; t < 100000; ++t) {
            const int r = ModelDraw(model) % 10000;
            expected += r < odds;
            boundary += r == odds;
            CockroachTick();
            if (Cockroach.state == 1) {
                ASSERT_LT(r, odds) << "tick " << t;
                EXPECT_EQ(Cockroach.x, -32);
                EXPECT_EQ(Cockroach.y, 160);
                ++seen;
                ResetCockroach();
                sim->backend().log.clear();
            } else {
                ASSERT_GE(r, odds) << "tick " << t;
            }
        }
        EXPECT_EQ(seen, expected);
        EXPECT_GT(boundary, 0);
    }
    // With the odds of Ctrl+G, 200 of the 32768 values of a draw let it out (0..49, 10000..10049,
    // 20000..20049, 30000..30049): about one cockroach in 164 ticks.
    int share = 0;
    for (int v = 0; v < 32768; ++v) share += v % 10000 < 50;
    EXPECT_EQ(share, 200);
}

TEST_F(CockroachTest, ComingOutPlaysItsSoundAndDrawsNothingUntilItsFirstStep) {
    G.CockroachOdds = 10000;
    CockroachTick();
    EXPECT_EQ(Cockroach.state, 1);
    EXPECT_EQ(Count("play GokiStar"), 1);
    EXPECT_TRUE(RectIs(0, 0, 512, 288, kBackground));
    CockroachTick();
    EXPECT_EQ(Cockroach.x, -24);
    EXPECT_EQ(WindowAt(0, 160), kRunning[0]);
    EXPECT_EQ(WindowAt(7, 191), kRunning[0]);
    EXPECT_EQ(WindowAt(8, 160), kBackground);
}

// ---- Running and its pictures ----

TEST_F(CockroachTest, TheRunningFrameChangesEveryThreeTicksAndTheCloudsEveryFiveOfTheirCounter) {
    struct {
        int state, timer;
        int sheetX;  // -1: nothing drawn
    } cases[] = {
        {1, 0, 640}, {1, 2, 640}, {1, 3, 672}, {1, 5, 672}, {1, 6, 704}, {1, 8, 704}, {1, 9, 640}, {1, 68, 672},
        {2, 0, 800}, {2, 6, 800}, {0, 0, -1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << k.state << " timer " << k.timer);
        plat::Fill(plat::Window(), 0, 0, 512, 288, kBackground);
        Cockroach.state = k.state;
        Cockroach.timer = k.timer;
        DrawCockroachSprite(plat::Window(), 96, 160);
        const uint32_t want = k.sheetX == 640   ? kRunning[0]
                              : k.sheetX == 672 ? kRunning[1]
                              : k.sheetX == 704 ? kRunning[2]
                              : k.sheetX == 800 ? kSquashed
                                                : kBackground;
        EXPECT_TRUE(RectIs(96, 160, 32, 32, want));
    }
    struct {
        int counter, frame;
    } clouds[] = {{0, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 0}, {17, 1}};
    for (const auto& k : clouds) {
        SprayFrameCounter = k.counter;
        DrawSpraySprite(plat::Window(), 64, 96);
        EXPECT_TRUE(RectIs(64, 96, 32, 32, kCloud[k.frame])) << "counter " << k.counter;
    }
}

TEST_F(CockroachTest, ARunningCockroachMovesEightPixelsATickAndErasesBehindItself) {
    Running(96, 160, 0);
    CockroachTick();
    EXPECT_EQ(Cockroach.x, 104);
    EXPECT_EQ(Cockroach.timer, 1);
    EXPECT_TRUE(RectIs(104, 160, 32, 32, kRunning[0]));
    EXPECT_TRUE(RectIs(96, 160, 8, 32, kBackground));
    CockroachTick();
    CockroachTick();
    EXPECT_EQ(Cockroach.x, 120);
    EXPECT_TRUE(RectIs(120, 160, 32, 32, kRunning[1]));  // timer 3
    EXPECT_TRUE(RectIs(96, 160, 24, 32, kBackground));
}

// ---- The hit window ----

struct HitCase {
    int dx, dy;  // the cockroach relative to the cloud
    bool hit;
};

class HitWindowTest : public CockroachTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitWindowTest, ACloudHitsFromFourteenBeforeToFifteenAfterOnBothAxes) {
    const HitCase k = GetParam();
    LaunchSpray(0, 128, 144);  // after its step: (128, 152)
    Running(128 + k.dx, 152 + k.dy, 4);
    SprayTick();
    if (k.hit) {
        EXPECT_EQ(Cockroach.state, 2);
        EXPECT_EQ(Cockroach.timer, 0);
        EXPECT_EQ(SprayCloud[0].active, 0);
        EXPECT_EQ(SprayCloud[0].x, -100);
    } else {
        EXPECT_EQ(Cockroach.state, 1);
        EXPECT_EQ(Cockroach.timer, 4);
        EXPECT_EQ(SprayCloud[0].active, 1);
        EXPECT_EQ(SprayCloud[0].y, 152);
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, HitWindowTest,
                         ::testing::Values(HitCase{0, 0, true}, HitCase{-14, 0, true}, HitCase{15, 0, true},
                                           HitCase{-15, 0, false}, HitCase{16, 0, false}, HitCase{0, -14, true},
                                           HitCase{0, 15, true}, HitCase{0, -15, false}, HitCase{0, 16, false},
                                           HitCase{-14, 15, true}, HitCase{15, -15, false}));

TEST_F(CockroachTest, ACloudThatHitsIsNotDrawnAgainAndTheCockroachLiesSquashedThere) {
    LaunchSpray(1, 128, 144);
    Running(136, 160, 7);
    // A step of the cloud already drawn at (128, 144) on the window.
    DrawSpraySprite(plat::Window(), 128, 144);
    SprayTick();
    ASSERT_EQ(Cockroach.state, 2);
    EXPECT_TRUE(RectIs(128, 144, 32, 32, kBackground));  // erased, and not drawn at 152
    CockroachTick();
    EXPECT_EQ(Cockroach.x, 136);  // a squashed cockroach does not move
    EXPECT_TRUE(RectIs(136, 160, 32, 32, kSquashed));
}

// ---- A cloud from the player's column meets a running cockroach ----

struct MeetingCase {
    int startX;  // the cockroach's x before the tick that launches the cloud
    int step;    // the cloud's step that squashes it; 0: it gets by
};

class MeetingTest : public CockroachTest, public ::testing::WithParamInterface<MeetingCase> {};

TEST_P(MeetingTest, ACloudFromX128MeetsTheCockroachInItsEighthNinthOrTenthStep) {
    const MeetingCase k = GetParam();
    Running(k.startX);
    LaunchSpray(0, 128, 88);  // the player's feet
    int hitStep = 0;
    for (int step = 1; step <= 20 && hitStep == 0; ++step) {
        // The order of the phase: the cloud tests against where the cockroach stood after the
        // previous tick, then the cockroach runs on.
        const int cockroachX = Cockroach.x;
        SprayTick();
        if (Cockroach.state == 2) {
            hitStep = step;
            EXPECT_EQ(SprayCloud[0].y, 88 + 8 * step);
            EXPECT_GE(cockroachX, 114);
            EXPECT_LE(cockroachX, 143);
        }
        CockroachTick();
    }
    EXPECT_EQ(hitStep, k.step);
}

INSTANTIATE_TEST_SUITE_P(Starts, MeetingTest,
                         ::testing::Values(MeetingCase{40, 0},   // still at 112 when the cloud has gone by
                                           MeetingCase{48, 10},  // cloud y 168
                                           MeetingCase{56, 9},   // cloud y 160
                                           MeetingCase{64, 8},   // cloud y 152
                                           MeetingCase{80, 8},   // at 136 for step 8
                                           MeetingCase{88, 0}));  // already at 144 for step 8

// ---- Squashed ----

TEST_F(CockroachTest, ASecondCloudSquashingItAgainRestartsTheTimerAndTheSound) {
    Running(128, 160);
    LaunchSpray(0, 128, 144);
    SprayTick();
    ASSERT_EQ(Cockroach.state, 2);
    for (int t = 0; t < 4; ++t) CockroachTick();
    EXPECT_EQ(Cockroach.timer, 4);
    EXPECT_EQ(Count("play GokiEnd"), 1);

    LaunchSpray(1, 128, 144);
    SprayTick();
    EXPECT_EQ(Cockroach.state, 2);
    EXPECT_EQ(Cockroach.timer, 0);
    EXPECT_EQ(SprayCloud[1].active, 0);

    // Seven more ticks on the floor: drawn on six, gone on the seventh, the sound again first.
    for (int t = 1; t <= 6; ++t) {
        CockroachTick();
        EXPECT_EQ(Cockroach.state, 2) << t;
        EXPECT_TRUE(RectIs(128, 160, 32, 32, kSquashed)) << t;
    }
    EXPECT_EQ(Count("play GokiEnd"), 2);
    CockroachTick();
    EXPECT_EQ(Cockroach.state, 0);
    EXPECT_EQ(Cockroach.x, -100);
    EXPECT_EQ(Cockroach.y, 160);
    EXPECT_EQ(Cockroach.timer, 0);
    EXPECT_TRUE(RectIs(128, 160, 32, 32, kBackground));
    EXPECT_EQ(Count("play GokiEnd"), 2);
}

// ---- The spray cloud ----

TEST_F(CockroachTest, ACloudLastsSeventeenTicksAndPuffsWithTheSharedCounter) {
    LaunchSpray(0, 64, 88);
    EXPECT_EQ(SprayCloud[0].active, 1);
    EXPECT_TRUE(RectIs(0, 0, 512, 288, kBackground));  // launching draws nothing
    for (int t = 1; t <= 17; ++t) {
        SprayTick();
        ASSERT_EQ(SprayCloud[0].active, 1) << t;
        const int y = 88 + 8 * t;
        EXPECT_EQ(SprayCloud[0].y, y);
        EXPECT_EQ(SprayFrameCounter, t);
        EXPECT_TRUE(RectIs(64, y, 32, 32, kCloud[(t / 5) % 2])) << t;
        EXPECT_TRUE(RectIs(64, y - 8, 32, 8, kBackground)) << t;
    }
    SprayTick();
    EXPECT_EQ(SprayCloud[0].active, 0);
    EXPECT_EQ(SprayCloud[0].x, -100);
    EXPECT_EQ(SprayFrameCounter, 17);  // a spent cloud does not count
    EXPECT_TRUE(RectIs(0, 0, 512, 288, kBackground));
}

TEST_F(CockroachTest, WhereTheyCrossACustomerTheCockroachAndTheCloudStayWhole) {
    CustomerSlot[0].state = Waiting;
    CustomerSlot[0].type = 0;
    CustomerSlot[0].x = 128;
    CustomerSlot[0].y = 160;
    DrawCustomerSprite(plat::Window(), 0, 128, 160);
    Running(96, 160, 0);
    LaunchSpray(0, 128, 136);
    DrawSpraySprite(plat::Window(), 128, 136);

    SprayTick();     // the cloud to (128, 144), over the customer's head
    CockroachTick();  // the cockroach to (104, 160), into the customer's cell

    const auto inCockroach = [](int x, int y) { return x >= 104 && x < 136 && y >= 160 && y < 192; };
    const auto inCloud = [](int x, int y) { return x >= 128 && x < 160 && y >= 144 && y < 176; };
    EXPECT_TRUE(RectIs(104, 160, 32, 32, kRunning[0]));                // on top of both
    EXPECT_TRUE(RectIs(128, 144, 32, 32, kCloud[0], inCockroach));     // over the customer
    EXPECT_TRUE(RectIs(128, 160, 32, 32, kCustomer, [&](int x, int y) { return inCockroach(x, y) || inCloud(x, y); }));
    EXPECT_TRUE(RectIs(96, 160, 8, 32, kBackground));                  // erased behind it
    EXPECT_TRUE(RectIs(128, 136, 32, 8, kBackground));                 // and behind the cloud
}

// ---- Whole shop days ----

class CockroachDayTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::MakeSoundFiles(dir.path());
        // Customers are due but never come (a chance of 0), so the shop stays open.
        DayFileSpec day;
        day.customers = {0};
        day.fastLimit = 0;
        day.slowLimit = -1;
        for (int d = 1; d <= 31; ++d) {
            day.cockroachChance = d == 2 ? 7 : 0;
            WriteFile(dir / ("Dat" + std::to_string(d) + ".dat"), DayFileBytes(day));
        }
        sim = std::make_unique<Simulation>(dir.path());
    }

    void OpenShop(int day) {
        sim->Start(day);
        for (int k = 0; k < 200 && G.CurrentScene != ShopPlay; ++k) sim->Tick();
        ASSERT_EQ(G.CurrentScene, ShopPlay);
        PaintFloor();
        sim->backend().log.clear();
    }

    int Count(const std::string& text) {
        const auto& log = sim->backend().log;
        return int(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

    void Command(int id) {
        plat::ScriptEvent e;
        e.kind = plat::ScriptEvent::Command;
        e.a = id;
        sim->Deliver(e);
    }

    testing_support::TempDir dir;
    std::unique_ptr<Simulation> sim;
};

TEST_F(CockroachDayTest, EveryCrossingCostsFiveHundredYenWhenTheCookIsIdle) {
    OpenShop(1);
    ASSERT_EQ(Cook.state, CookIdle);
    G.Score = 3000;
    Cockroach.state = 1;
    Cockroach.x = -32;
    Cockroach.timer = 0;
    // From -32 to past 512 at 8 pixels a tick: out on the 69th tick, back in at -32; the cook
    // shows its complaint and takes the money on the next tick.
    for (int t = 1; t <= 68; ++t) sim->Tick();
    EXPECT_EQ(Cockroach.x, 512);
    sim->Tick();
    EXPECT_EQ(Cockroach.x, -32);
    EXPECT_EQ(Cockroach.state, 1);
    EXPECT_EQ(Cook.state, 13);
    EXPECT_EQ(G.Score, 3000);
    sim->Tick();
    EXPECT_EQ(G.Score, 2500);
    EXPECT_EQ(G.DayTakings, -500);
    EXPECT_EQ(Count("play Bi"), 1);
    // The same cockroach goes on running: the second crossing costs the same.
    for (int t = 0; t < 69; ++t) sim->Tick();
    EXPECT_EQ(G.Score, 2000);
    EXPECT_EQ(G.DayTakings, -1000);
}

TEST_F(CockroachDayTest, ACrossingWhileTheCookIsBusyCostsNothing) {
    OpenShop(1);
    G.Score = 3000;
    Cockroach.state = 1;
    Cockroach.x = 504;
    // The cook is still greeting someone (a reaction of 21 ticks) when the cockroach gets out.
    Cook.state = 11;
    Cook.balloonTimer = 5;
    sim->Tick();
    sim->Tick();
    EXPECT_EQ(Cockroach.x, -32);
    EXPECT_EQ(Cook.state, 11);
    for (int t = 0; t < 40; ++t) sim->Tick();
    EXPECT_EQ(Cook.state, CookIdle);
    EXPECT_EQ(G.Score, 3000);
    EXPECT_EQ(G.DayTakings, 0);
}

TEST_F(CockroachDayTest, SprayingFromThePlayersColumnSquashesACockroachComingAlong) {
    OpenShop(1);
    ASSERT_EQ(PlayerState.x, 192);  // facing down, empty-handed
    Cockroach.state = 1;
    Cockroach.x = 128;
    Cockroach.timer = 0;
    plat::ScriptEvent space;
    space.kind = plat::ScriptEvent::KeyDown;
    space.a = plat::vk::Space;
    sim->Deliver(space);
    sim->Tick();
    EXPECT_EQ(SprayCloud[0].active, 1);
    EXPECT_EQ(SprayCloud[0].x, 192);
    EXPECT_EQ(SprayCloud[0].y, 96);  // launched at 88 and moved in the same tick
    EXPECT_EQ(Count("play Splay"), 1);
    // In the cloud's 8th step the cockroach stands at 184, inside 178 .. 207.
    for (int t = 2; t <= 7; ++t) sim->Tick();
    EXPECT_EQ(Cockroach.state, 1);
    sim->Tick();
    EXPECT_EQ(Cockroach.state, 2);
    EXPECT_EQ(Cockroach.x, 184);
    EXPECT_EQ(Count("play GokiEnd"), 1);
    // Its tick of being hit counts as the first of the six it lies there.
    for (int t = 0; t < 5; ++t) sim->Tick();
    EXPECT_EQ(Cockroach.state, 2);
    sim->Tick();
    EXPECT_EQ(Cockroach.state, 0);
    EXPECT_EQ(G.DayTakings, 0);
}

TEST_F(CockroachDayTest, CtrlGSetsTheOddsToFiftyUntilTheNextDayStart) {
    OpenShop(1);
    EXPECT_EQ(G.CockroachOdds, 0);
    for (int t = 0; t < 2000; ++t) sim->Tick();
    EXPECT_EQ(Count("GokiStar"), 0);

    Command(plat::cmd::CtrlG);
    EXPECT_EQ(G.CockroachOdds, 50);
    int cameOut = -1;
    for (int t = 1; t <= 3000 && cameOut < 0; ++t) {
        sim->Tick();
        if (Cockroach.state == 1) cameOut = t;
    }
    EXPECT_GT(cameOut, 0);
    EXPECT_EQ(Count("play GokiStar"), 1);
    EXPECT_EQ(G.CockroachOdds, 50);

    // The next day start copies its day file's chance back.
    StartDay(2);
    EXPECT_EQ(G.CockroachOdds, 7);
}

TEST_F(CockroachDayTest, TheNextShopOpensWithoutCockroachOrClouds) {
    OpenShop(1);
    Cockroach.state = 1;
    Cockroach.x = 200;
    Cockroach.speed = 16;
    Cockroach.timer = 30;
    LaunchSpray(0, 64, 120);
    LaunchSpray(1, 96, 88);
    StartDay(1);
    for (int k = 0; k < 200 && G.CurrentScene != ShutterOpen; ++k) sim->Tick();
    ASSERT_EQ(G.CurrentScene, ShutterOpen);
    EXPECT_EQ(Cockroach.state, 0);
    EXPECT_EQ(Cockroach.x, -100);
    EXPECT_EQ(Cockroach.y, 160);
    EXPECT_EQ(Cockroach.speed, 8);
    EXPECT_EQ(Cockroach.timer, 0);
    EXPECT_EQ(SprayCloud[0].active, 0);
    EXPECT_EQ(SprayCloud[1].active, 0);
}

}  // namespace
