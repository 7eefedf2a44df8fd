// The timed cases of the game's own code, on the headless backend over the generated data:
// the floor (one full-frame copy), the busiest tick of play, the rebuild of a crowded cell, the
// story's and the ending's full-frame composition, and the two shutters.
//
// The busiest play is set up by writing the records straight after a day start, the way a test
// would, and the scene then runs on its own for a batch of ticks before it is set up again: the
// actors move on, so a scene left alone would soon stop being the busiest.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench.h"
#include "counter/cockroach.h"
#include "counter/cook.h"
#include "counter/floor.h"
#include "counter/player.h"
#include "counter/throwing.h"
#include "customers/arrival.h"
#include "customers/customer_slots.h"
#include "customers/day_data.h"
#include "customers/guest.h"
#include "media/pictures.h"
#include "platform/platform.h"
#include "platform/png.h"
#include "screens/day.h"
#include "screens/ending.h"
#include "screens/title.h"
#include "shell/game_state.h"
#include "sim/simulation.h"

namespace {

[[noreturn]] void SetUpFailed(const char* what) {
    std::fprintf(stderr, "kelpo_bench: %s\n", what);
    std::exit(1);
}

// Runs ticks until the scene is `scene`, or fails the whole run.
void TickUntilScene(Simulation& sim, int scene, int limit) {
    for (int i = 0; i < limit && G.CurrentScene != scene; ++i) sim.Tick();
    if (G.CurrentScene != scene || sim.exited()) SetUpFailed("the game did not reach the scene the case needs");
}

// A day start on `day` with the large shop (12 seats) and a special guest, run up to the open
// shop.
void OpenLargeShop(Simulation& sim, int day) {
    sim.Start(day);
    DayData.layout = 1;
    DayData.guest = 1;
    DayData.guestPicture = 0;
    DayData.guestDishes = 3;
    DayData.customerCount = 50;  // the day cannot end while the case runs
    TickUntilScene(sim, ShopPlay, 200);
    if (seatCount != 12) SetUpFailed("the large shop has no 12 seats");
}

// Where a walker stands after `ticks` ticks of its entry path (4 pixels a tick, 8 ticks a
// token), or at its seat when the path ends first.
void WalkEntry(int seat, int ticks, int32_t& x, int32_t& y) {
    x = -32;
    y = 64;
    for (int clock = 0; clock < ticks; ++clock) {
        const RouteToken token = ReadRouteToken(EntryPath[seat], clock / 8);
        if (token == RouteEnd) return;
        StepAlongRoute(token, false, 4, x, y);
    }
}

// Every seat taken (customers ordering, waiting and eating), the special guest walking in
// past the player, the cockroach running among the tables, two spray clouds, a bomb ticking, a
// dish sliding, the player walking and the cook bringing bowls.
void SetUpBusiestPlay() {
    arrivals = 12;
    G.UnhappyCount = 0;
    G.ticksSinceArrival = 0;
    for (int i = 0; i < seatCount; ++i) {
        CustomerSlotRecord c;
        c.type = i % 5;  // ordinary kinds: no bomb customer, no special order
        c.tolerance = 10;
        c.walkoutChance = 0;
        c.patience = 100;
        c.jealousy = 50;
        c.order = i % 3;
        c.seatedAt = i;
        c.payment = 500;
        WalkEntry(i, 10000, c.x, c.y);
        switch (i % 4) {
        case 0: c.state = Ordering; break;  // its balloon goes up on the first tick
        case 1:
        case 3: c.state = Waiting; break;
        case 2:
            c.state = Eating;
            c.clock = 2;
            break;
        }
        CustomerSlot[i] = c;
        BombSlot[i] = BombSlotRecord{};
    }
    DayClock = seatCount;

    SpecialGuestRecord& g = SpecialGuest;
    g = SpecialGuestRecord{};
    g.guestState = GuestArriving;
    g.guestSeat = 5;
    g.guestClock = 40;
    WalkEntry(g.guestSeat, g.guestClock, g.guestX, g.guestY);

    PlayerStateRecord& p = PlayerState;
    p.x = (g.guestX / 32) * 32;
    p.y = 56;
    p.facingX = 1;
    p.facingY = 0;
    p.turning = p.pickingUp = p.addingTopping = p.throwing = p.spraying = 0;
    p.carrying = 0;
    p.dishType = 0;
    p.forceRedraw = 1;
    G.LeftHeld = G.UpHeld = G.DownHeld = G.SpaceHeld = 0;
    G.RightHeld = 1;

    Cockroach = CockroachRecord{};
    Cockroach.state = 1;
    Cockroach.x = 96;
    Cockroach.y = 160;
    SprayCloud[0] = {1, 384, 88};
    SprayCloud[1] = {1, 416, 120};
    BombSlot[3].armed = 1;
    BombSlot[3].fuse = 0;

    ThrownDish = ThrownDishRecord{};
    ThrownDish.state = Sliding;
    ThrownDish.x = 32 * TableColumns[1];
    ThrownDish.y = 64;
    ThrowPower = 320;

    Cook = CookRecord{};
    for (int32_t& k : KitchenSlot) k = 0;
    G.PendingDishes = 3;
}

// Ticks per set-up of the busiest play: short enough that nothing in it changes state.
constexpr int BusiestBatch = 8;

}  // namespace

bool WriteBusiestShot(const std::string& path, int ticks) {
    Simulation sim(BenchDataDir());
    OpenLargeShop(sim, 20);
    SetUpBusiestPlay();
    for (int k = 0; k < ticks; ++k) sim.Tick();
    return plat::WritePng(path, plat::Window());
}

// The floor of every timed case: one copy of a whole 512 x 288 surface onto the window.
static void FullFrameCopy(benchmark::State& state) {
    plat::Surface source(plat::kClientWidth, plat::kClientHeight, 0x123456);
    plat::Surface& window = plat::Window();
    for (auto _ : state) {
        plat::Blit(window, 0, 0, plat::kClientWidth, plat::kClientHeight, source, 0, 0, plat::Rop::Copy);
        benchmark::DoNotOptimize(window.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FullFrameCopy);

// What the floor is measured against: the same pixels copied by one memcpy, no surface around them.
static void FullFrameMemcpy(benchmark::State& state) {
    plat::Surface source(plat::kClientWidth, plat::kClientHeight, 0x123456);
    plat::Surface& window = plat::Window();
    for (auto _ : state) {
        std::memcpy(window.pixels.data(), source.pixels.data(), source.pixels.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(window.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FullFrameMemcpy);

static void BusiestPlayTick(benchmark::State& state) {
    Simulation sim(BenchDataDir());
    OpenLargeShop(sim, 20);
    for (auto _ : state) {
        state.PauseTiming();
        sim.backend().log.clear();
        SetUpBusiestPlay();
        state.ResumeTiming();
        for (int k = 0; k < BusiestBatch; ++k) sim.Tick();
    }
    if (G.CurrentScene != ShopPlay) state.SkipWithError("the busiest play left the shop");
    // The table shows the time of one tick: an iteration here is a batch of them.
    state.counters["ticks_per_iteration"] = BusiestBatch;
}
BENCHMARK(BusiestPlayTick);

// The cell that the most things touch in the busiest play, rebuilt and copied to the window.
static void RecomposeCrowdedCell(benchmark::State& state) {
    Simulation sim(BenchDataDir());
    OpenLargeShop(sim, 20);
    SetUpBusiestPlay();
    sim.Tick();  // balloons up
    int best = -1, bestX = 0, bestY = 0;
    for (int y = 0; y < 256; y += 32) {
        for (int x = 0; x < 512; x += 32) {
            int n = Touches(PlayerState.x, PlayerState.y, x, y) ? 1 : 0;
            for (int i = 0; i < seatCount; ++i)
                if (CustomerSlot[i].state != Empty && Touches(CustomerSlot[i].x, CustomerSlot[i].y, x, y)) ++n;
            if (Touches(SpecialGuest.guestX, SpecialGuest.guestY, x, y)) ++n;
            for (int i = 0; i < seatCount; ++i) {
                // A balloon is 64 x 32 at its cell; the overlap rule widens it by a cell each way.
                const BalloonCellRecord& b = BalloonCell[i];
                const bool shown = CustomerSlot[i].state == Ordering;
                if (shown && 32 * (b.column - 1) <= x && x <= 32 * b.column + 63 && 32 * (b.row - 1) <= y &&
                    y <= 32 * b.row + 31)
                    ++n;
            }
            if (n > best) {
                best = n;
                bestX = x;
                bestY = y;
            }
        }
    }
    for (auto _ : state) {
        // The background counts as drawn on, so the rebuild is made, neither left out as the one
        // the window already shows nor copied from the picture kept of it. The sheets stay as
        // they are, as they do all through play: a sheet marked as drawn on would have its
        // tiles copied again at every rebuild (SheetTiles), which play never asks for.
        BackgroundSurface.MarkWritten();
        RecomposeCell(plat::Window(), bestX, bestY);
        benchmark::ClobberMemory();
    }
    state.counters["sprites"] = best;
}
BENCHMARK(RecomposeCrowdedCell);

// The story's scroll, every tick of it in turn (one in 25 writes a new line of text).
static void StoryTickMean(benchmark::State& state) {
    Simulation sim(BenchDataDir());
    sim.Start();
    NewGame();
    sim.Tick();  // reads the story and clears the layers
    for (auto _ : state) {
        if (StoryCounter >= 3574) StoryCounter = 1;
        sim.Tick();
    }
    if (G.CurrentScene != StoryScreen) state.SkipWithError("the story ended");
}
BENCHMARK(StoryTickMean);

// A story tick that writes a new line of text into both layers.
static void StoryTickNewLine(benchmark::State& state) {
    Simulation sim(BenchDataDir());
    sim.Start();
    NewGame();
    sim.Tick();
    int line = 1;
    for (auto _ : state) {
        StoryCounter = 25 * line;
        line = line % 142 + 1;
        sim.Tick();
    }
    if (G.CurrentScene != StoryScreen) state.SkipWithError("the story ended");
}
BENCHMARK(StoryTickNewLine);

// The good ending's scroll, every tick of it in turn.
static void EndingTickMean(benchmark::State& state) {
    Simulation sim(BenchDataDir());
    sim.Start();
    G.Score = G.DailyTarget;
    StartEnding();
    sim.Tick();  // reads the text, clears the layers, loads the pictures
    for (auto _ : state) {
        if (EndingCounter >= 25 * 225 - 1) EndingCounter = 1;
        sim.Tick();
    }
    if (G.CurrentScene != EndingScreen) state.SkipWithError("the ending ended");
}
BENCHMARK(EndingTickMean);

// The opening shutter's moving ticks, from the first step to the last before the shop opens.
static void ShutterOpenTickMean(benchmark::State& state) {
    Simulation sim(BenchDataDir());
    sim.Start(1);
    TickUntilScene(sim, ShutterOpen, 200);
    for (int i = 0; i < 10; ++i) sim.Tick();  // the wait, and the step that fills the background
    const OpenShutterRecord start = DayScreens.openShutter;
    for (auto _ : state) {
        if (DayScreens.openShutter.steps >= 20) DayScreens.openShutter = start;
        sim.Tick();
    }
    if (G.CurrentScene != ShutterOpen) state.SkipWithError("the shutter finished");
}
BENCHMARK(ShutterOpenTickMean);

// The closing shutter's moving ticks, from the first step to the last before the tally.
static void ShutterCloseTickMean(benchmark::State& state) {
    Simulation sim(BenchDataDir());
    sim.Start(1);
    TickUntilScene(sim, ShopPlay, 200);
    EndDay();
    for (int i = 0; i < 10; ++i) sim.Tick();  // the wait, and the first step with its sound
    const CloseShutterRecord start = DayScreens.closeShutter;
    for (auto _ : state) {
        if (DayScreens.closeShutter.steps >= 10) DayScreens.closeShutter = start;
        sim.Tick();
    }
    if (G.CurrentScene != ShutterClose) state.SkipWithError("the shutter finished");
}
BENCHMARK(ShutterCloseTickMean);

// One 32 x 32 sprite through the transparency rule onto the window, as every actor draws itself.
static void MaskedSprite(benchmark::State& state) {
    Simulation sim(BenchDataDir());
    OpenLargeShop(sim, 20);
    int k = 0;
    for (auto _ : state) {
        MaskedBlit(plat::Window(), 128 + 32 * (k & 3), 96, 32, 32, 32 * (k & 15), 32 * 11);
        ++k;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MaskedSprite);

// A tick of the day-end tally while it counts the takings: the card with its five lines of text
// drawn again into the background, and the whole background to the window.
static void TallyTickCounting(benchmark::State& state) {
    Simulation sim(BenchDataDir());
    sim.Start(1);
    TickUntilScene(sim, ShopPlay, 200);
    EndDay();
    TickUntilScene(sim, DayTally, 200);
    for (int i = 0; i < 10; ++i) sim.Tick();  // up to the counting
    for (auto _ : state) {
        G.DayTakings = 100000;  // never runs out while the case runs
        DayScreens.tallyTick = 10;
        sim.Tick();
    }
    if (G.CurrentScene != DayTally) state.SkipWithError("the tally finished");
}
BENCHMARK(TallyTickCounting);

// A day start from the tally of the day before: the day file, the blue card with its three
// lines, and both play sheets painted again from the pictures already in memory.
static void DayStart(benchmark::State& state) {
    Simulation sim(BenchDataDir());
    sim.Start(1);
    int day = 1;
    for (auto _ : state) {
        StartDay(day);
        day = day % 31 + 1;
    }
    sim.backend().log.clear();
}
BENCHMARK(DayStart)->Unit(benchmark::kMillisecond);

// One line of the tally card: "ＳＣＯＲＥ   %8d 円" in the 14-pixel Mincho face, 26 bytes.
static void DrawTextLine(benchmark::State& state) {
    Simulation sim(BenchDataDir());
    sim.Start();
    const plat::Font font{plat::Face::Mincho, 14, 400, false};
    const char* line = "\x82\x72\x82\x62\x82\x6E\x82\x71\x82\x64      123500 \x89\x7E";
    for (auto _ : state) {
        plat::DrawText(BackgroundSurface, 74, 256, line, font, 0x000000);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DrawTextLine);

std::vector<BusiestFrame> BusiestFrames(int ticks) {
    Simulation sim(BenchDataDir());
    OpenLargeShop(sim, 20);
    std::vector<BusiestFrame> frames;
    plat::ClearWindowChanges();
    for (int k = 0; k < ticks; ++k) {
        // The set-up's own drawing counts as a change of the tick after it.
        if (k % BusiestBatch == 0) SetUpBusiestPlay();
        sim.Tick();
        frames.push_back({plat::Window(), plat::ChangedOnWindow()});
        plat::ClearWindowChanges();
    }
    return frames;
}
