// The power bar and the thrown dish: where a dish stops for each charge, the bar painted and
// shrunk, bombs put out only by a dish with power left, the dish lost after resting, the throw
// held back while the player looks away, and the bombs' fuses with their counter and the
// explosion. The handlers are called in the order of a tick of play: player, power bar, dish.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "counter/cook.h"
#include "counter/floor.h"
#include "counter/player.h"
#include "counter/throwing.h"
#include "customers/customer_slots.h"
#include "customers/day_data.h"
#include "customers/guest.h"
#include "customers/seating.h"
#include "media/pictures.h"
#include "platform/platform.h"
#include "screens/day.h"
#include "screens/game_over.h"
#include "shell/game_state.h"
#include "shell/scene.h"
#include "sim/simulation.h"
#include "sheet_paint.h"
#include "test_support.h"

namespace {

using testing_support::PaintSprite;

constexpr uint32_t kBackground = 0x102030;
constexpr uint32_t kCyan = 0x00FFFF;

class ThrowingTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::MakeSoundFiles(dir.path());
        sim = std::make_unique<Simulation>(dir.path());
        sim->Start();
        ClearPhaseFlags();
        std::fill(BlackSheet.pixels.begin(), BlackSheet.pixels.end(), 0u);
        std::fill(WhiteSheet.pixels.begin(), WhiteSheet.pixels.end(), 0xFFFFFFu);
        std::fill(BackgroundSurface.pixels.begin(), BackgroundSurface.pixels.end(), kBackground);
        plat::Fill(plat::Window(), 0, 0, plat::kClientWidth, plat::kClientHeight, kBackground);
        // The small shop: table columns and the tables of its eight seats.
        seatCount = 8;
        const int columns[6] = {4, 5, 10, 11, -9, -9};
        std::copy(std::begin(columns), std::end(columns), TableColumns);
        const TableCellRecord tables[8] = {{4, 6}, {4, 4}, {5, 4}, {5, 6}, {10, 6}, {10, 4}, {11, 4}, {11, 6}};
        std::copy(std::begin(tables), std::end(tables), TableCell);
        for (CustomerSlotRecord& c : CustomerSlot) {
            c = CustomerSlotRecord{};
            c.x = c.y = -320;
        }
        ResetPlayer();
        ResetThrow();
        // Holding a dish, facing down above table column 4 (x 128).
        PlayerState.x = 128;
        PlayerState.carrying = 1;
        PlayerState.dishType = 0;
    }

    // One tick of play as far as the throw goes.
    void Tick() {
        PlayerTick();
        PowerBarTick();
        DishFlightTick();
    }

    // Holds space for `k` ticks, then releases it; returns after the release tick.
    void ChargeAndRelease(int k) {
        G.SpaceHeld = 1;
        for (int t = 0; t < k; ++t) Tick();
        G.SpaceHeld = 0;
        Tick();
    }

    bool BarPainted(int x) const { return plat::Window().At(x, 262) == kCyan; }

    testing_support::TempDir dir;
    std::unique_ptr<Simulation> sim;
};

// ---- Where the dish stops ----

struct StopCase {
    int k;      // ticks of charging
    int stopY;  // where the dish settles
};

class StopTest : public ThrowingTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, TheDishStopsSixteenPixelsFurtherForEveryTwoTicksOfCharging) {
    const StopCase c = GetParam();
    ChargeAndRelease(c.k);
    int slides = 1;  // the release tick moved it once already
    while (ThrownDish.state == Sliding && slides < 40) {
        Tick();
        ++slides;
    }
    EXPECT_EQ(ThrownDish.state, Settling);
    EXPECT_EQ(ThrownDish.y, c.stopY);
    EXPECT_EQ(ThrownDish.x, 128);
    EXPECT_EQ(slides, (c.stopY - 64) / 16);
    EXPECT_EQ(ThrowPower, 0);
    EXPECT_EQ(PlayerState.carrying, 0);
}

INSTANTIATE_TEST_SUITE_P(Charges, StopTest,
                         ::testing::Values(StopCase{1, 80}, StopCase{2, 80}, StopCase{3, 96}, StopCase{7, 128},
                                           StopCase{8, 128}, StopCase{15, 192}, StopCase{19, 224},
                                           StopCase{20, 224}, StopCase{30, 224}));

TEST_F(ThrowingTest, TheThrowAndTheFirstSlideFallInTheReleaseTick) {
    G.SpaceHeld = 1;
    for (int t = 0; t < 6; ++t) Tick();
    EXPECT_EQ(ThrowPower, 96);
    EXPECT_EQ(ThrownDish.state, DishNone);
    EXPECT_EQ(PlayerState.throwing, 1);
    EXPECT_EQ(PlayerState.ThrowFrame, 0);
    G.SpaceHeld = 0;
    Tick();
    EXPECT_EQ(ThrownDish.state, Sliding);
    EXPECT_EQ(ThrownDish.y, 80);
    EXPECT_EQ(ThrowPower, 64);
    EXPECT_EQ(PlayerState.ThrowFrame, 1);
    // It stops two ticks later; the throw pose ends on the second tick after that.
    Tick();
    Tick();
    EXPECT_EQ(ThrownDish.state, Settling);
    EXPECT_EQ(PlayerState.ThrowFrame, 2);
    Tick();
    EXPECT_EQ(PlayerState.ThrowFrame, 3);
    EXPECT_EQ(PlayerState.throwing, 1);
    Tick();
    EXPECT_EQ(PlayerState.throwing, 0);
}

// ---- The bar ----

TEST_F(ThrowingTest, TheBarGrowsSixteenPixelsATickAndShrinksThirtyTwoWhileTheDishSlides) {
    G.SpaceHeld = 1;
    for (int t = 0; t < 6; ++t) Tick();
    for (int x = 32; x < 128; ++x) ASSERT_TRUE(BarPainted(x)) << x;
    EXPECT_FALSE(BarPainted(31));
    EXPECT_FALSE(BarPainted(128));
    for (int y = 260; y < 265; ++y) EXPECT_EQ(plat::Window().At(40, y), kCyan) << y;
    EXPECT_NE(plat::Window().At(40, 259), kCyan);
    EXPECT_NE(plat::Window().At(40, 265), kCyan);

    G.SpaceHeld = 0;
    Tick();  // power 64: x 96..127 restored
    EXPECT_TRUE(BarPainted(95));
    EXPECT_FALSE(BarPainted(96));
    Tick();  // power 32
    EXPECT_TRUE(BarPainted(63));
    EXPECT_FALSE(BarPainted(64));
    Tick();  // power 0
    EXPECT_FALSE(BarPainted(32));
}

TEST_F(ThrowingTest, ChargingStopsAtThreeHundredTwentyAndRepaintsTheLastPiece) {
    G.SpaceHeld = 1;
    for (int t = 0; t < 20; ++t) Tick();
    EXPECT_EQ(ThrowPower, 320);
    plat::Fill(plat::Window(), 32, 260, 320, 5, kBackground);
    Tick();
    EXPECT_EQ(ThrowPower, 320);
    EXPECT_TRUE(BarPainted(336));
    EXPECT_TRUE(BarPainted(351));
    EXPECT_FALSE(BarPainted(335));
    EXPECT_FALSE(BarPainted(352));
}

TEST_F(ThrowingTest, NoBarAwayFromATableColumnOrWithoutADishOrFacingElsewhere) {
    struct Case {
        int x, carrying, fx, fy;
    };
    const Case cases[] = {{192, 1, 0, 1}, {128, 0, 0, 1}, {128, 1, 1, 0}, {128, 1, 0, -1}};
    for (const Case& c : cases) {
        ResetThrow();
        PlayerState.x = c.x;
        PlayerState.carrying = c.carrying;
        PlayerState.facingX = c.fx;
        PlayerState.facingY = c.fy;
        G.SpaceHeld = 1;
        PowerBarTick();
        EXPECT_EQ(ThrowPower, 0) << c.x << " " << c.carrying << " " << c.fx << c.fy;
        EXPECT_FALSE(BarPainted(40));
    }
}

TEST_F(ThrowingTest, TheGuestsAnnouncementHoldsTheBarBack) {
    SpecialGuest.guestState = GuestSittingDown;
    G.SpaceHeld = 1;
    PowerBarTick();
    EXPECT_EQ(ThrowPower, 0);
    SpecialGuest.guestState = GuestWaiting;
    PowerBarTick();
    EXPECT_EQ(ThrowPower, 16);
}

TEST_F(ThrowingTest, ChargeTurnAwayAndComeBackThrowsOnTheFirstTickWithoutSpace) {
    G.SpaceHeld = 1;
    for (int t = 0; t < 5; ++t) Tick();
    ASSERT_EQ(ThrowPower, 80);
    // Turn to the left with space still held. The facing changes only when the turn is done, so
    // the bar goes on charging through the two in-between ticks and then stops.
    G.LeftHeld = 1;
    Tick();
    G.LeftHeld = 0;
    for (int t = 0; t < 3; ++t) Tick();
    ASSERT_EQ(PlayerState.facingX, -1);
    EXPECT_EQ(ThrowPower, 112);
    G.SpaceHeld = 0;
    Tick();
    EXPECT_EQ(ThrownDish.state, DishNone);
    EXPECT_EQ(ThrowPower, 112);
    EXPECT_TRUE(BarPainted(32 + 111));
    // Turn back down: the throw comes in the tick the player faces down again.
    G.DownHeld = 1;
    Tick();
    G.DownHeld = 0;
    Tick();
    EXPECT_EQ(ThrownDish.state, DishNone);
    Tick();
    EXPECT_EQ(PlayerState.facingY, 1);
    EXPECT_EQ(ThrownDish.state, Sliding);
    EXPECT_EQ(ThrownDish.y, 80);
}

// ---- Bombs ----

struct BombCase {
    int seat;
    int k;
    bool putOut;
};

class BombPutOutTest : public ThrowingTest, public ::testing::WithParamInterface<BombCase> {};

TEST_P(BombPutOutTest, ADishPutsABombOutOnlyWithPowerLeftOverItsTable) {
    const BombCase c = GetParam();
    BombSlot[c.seat].armed = 1;
    BombSlot[c.seat].fuse = 0;
    ChargeAndRelease(c.k);
    for (int t = 0; t < 20 && ThrownDish.state == Sliding; ++t) Tick();
    EXPECT_EQ(BombSlot[c.seat].armed, c.putOut ? 0 : 1);
    if (c.putOut) {
        // The dish is gone with the bomb, and so is the whole bar.
        EXPECT_EQ(ThrownDish.state, DishNone);
        EXPECT_EQ(ThrowPower, 0);
        EXPECT_EQ(PlayerState.ThrowFrame, 2);
        EXPECT_FALSE(BarPainted(32));
    } else {
        EXPECT_EQ(ThrownDish.state, Settling);
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, BombPutOutTest,
                         ::testing::Values(BombCase{1, 8, false}, BombCase{1, 9, true}, BombCase{1, 20, true},
                                           BombCase{0, 16, false}, BombCase{0, 17, true}, BombCase{0, 20, true},
                                           BombCase{2, 20, false}));  // seat 2's table is in another column

TEST_F(ThrowingTest, ADishThatPutsOutABombServesNobody) {
    BombSlot[1].armed = 1;
    ChargeAndRelease(12);
    for (int t = 0; t < 40; ++t) Tick();
    EXPECT_EQ(ThrownDish.state, DishNone);
    EXPECT_EQ(G.PendingDishes, 0);  // not lost either: no bowl owed again
    EXPECT_EQ(Cook.state, CookIdle);
}

struct FuseCase {
    int fuseBefore;
    int bombFrame, tens, units;
};

class FuseTest : public ThrowingTest, public ::testing::WithParamInterface<FuseCase> {};

TEST_P(FuseTest, TheBombAlternatesEveryTenTicksUnderACounterOfHalfItsFuse) {
    const FuseCase c = GetParam();
    // Bomb frames fully opaque; each glyph opaque in its top four rows only, so the bomb shows
    // below the counter.
    PaintSprite(160, 32, 32, 32, 0x800000);
    PaintSprite(192, 32, 32, 32, 0x900000);
    for (int d = 0; d < 10; ++d) {
        PaintSprite(32 * (8 + d), 32, 16, 4, 0x000100 * uint32_t(d + 1));
        PaintSprite(32 * (8 + d) + 16, 32, 16, 4, 0x000001 * uint32_t(d + 1));
    }
    BombSlot[3].armed = 1;  // table (5, 6): (160, 192)
    BombSlot[3].fuse = c.fuseBefore;
    BombTick();
    EXPECT_EQ(BombSlot[3].fuse, c.fuseBefore + 1);
    EXPECT_EQ(plat::Window().At(170, 200), c.bombFrame == 0 ? 0x800000u : 0x900000u);
    EXPECT_EQ(plat::Window().At(164, 193), 0x000100u * uint32_t(c.tens + 1));
    EXPECT_EQ(plat::Window().At(180, 193), 0x000001u * uint32_t(c.units + 1));
}

INSTANTIATE_TEST_SUITE_P(Fuses, FuseTest,
                         ::testing::Values(FuseCase{0, 0, 0, 0}, FuseCase{9, 1, 0, 5}, FuseCase{45, 0, 2, 3},
                                           FuseCase{120, 0, 6, 0}, FuseCase{198, 1, 9, 9}));

TEST_F(ThrowingTest, ABombReachingTwoHundredStartsTheExplosionAndStopsTheCount) {
    SetScene(ShopPlay);
    BombSlot[1].armed = 1;
    BombSlot[1].fuse = 198;
    BombSlot[5].armed = 1;
    BombSlot[5].fuse = 10;
    ExplosionCounter = 33;
    BombTick();
    EXPECT_EQ(G.CurrentScene, ShopPlay);
    EXPECT_EQ(BombSlot[5].fuse, 11);
    BombTick();
    EXPECT_EQ(G.CurrentScene, Explosion);
    EXPECT_EQ(ExplosionCounter, 0);
    EXPECT_EQ(BombSlot[5].fuse, 11);  // later seats are not counted in that tick
    for (int phase = FirstPhase; phase < FirstPhase + PhaseCount; ++phase) {
        EXPECT_EQ(PhaseFlag(phase), phase == ExplosionPhase ? 1 : 0) << phase;
    }
}

TEST_F(ThrowingTest, ANewBombMakesTheOlderOneCountTwiceInThatTick) {
    BombSlot[1].armed = 1;
    BombSlot[1].fuse = 40;
    PlaceBomb(4);
    ASSERT_EQ(BombSlot[4].armed, 1);
    BombTick();  // the phase's own count in the same tick
    EXPECT_EQ(BombSlot[1].fuse, 42);
    EXPECT_EQ(BombSlot[4].fuse, 2);
}

// ---- A dish left lying ----

TEST_F(ThrowingTest, ARestingDishIsLostAtTheEndOfTheTwentySixthTickAfterItStopped) {
    ChargeAndRelease(2);  // stops at y 80 in the release tick, tick T
    ASSERT_EQ(ThrownDish.state, Settling);
    std::vector<int> states;
    for (int t = 1; t <= 27; ++t) {
        Tick();
        states.push_back(ThrownDish.state);
    }
    // states[n] is the state at the end of tick T + n + 1.
    EXPECT_EQ(states[3], Settling);  // T + 4
    EXPECT_EQ(states[4], Resting);   // T + 5
    EXPECT_EQ(states[24], Resting);  // T + 25
    EXPECT_EQ(states[25], DishNone);  // T + 26, after the customers had their last look
    EXPECT_EQ(G.PendingDishes, 1);
    EXPECT_EQ(Cook.state, 12);  // the cook's complaint about the lost dish
}

// ---- The day's end ----

TEST_F(ThrowingTest, PuttingOutTheLastBombEndsAPendingDay) {
    // RequestDayEnd sends the day's guest in; the guest's state shows that it was called.
    DayData.guest = 1;
    SpecialGuest = SpecialGuestRecord{};

    DayOverPending = 1;
    BombSlot[1].armed = 1;  // table (4, 4), on the player's column
    BombSlot[4].armed = 1;  // table (10, 6), elsewhere
    ChargeAndRelease(12);
    for (int t = 0; t < 10 && ThrownDish.state == Sliding; ++t) Tick();
    ASSERT_EQ(BombSlot[1].armed, 0);
    EXPECT_EQ(SpecialGuest.guestState, GuestNone);  // a bomb is still on a table

    PlayerState.x = 320;
    PlayerState.carrying = 1;
    ChargeAndRelease(17);
    for (int t = 0; t < 10 && ThrownDish.state == Sliding; ++t) Tick();
    ASSERT_EQ(BombSlot[4].armed, 0);
    EXPECT_EQ(SpecialGuest.guestState, GuestArriving);
}

TEST_F(ThrowingTest, PuttingOutTheLastBombWithoutAPendingDayEndsNothing) {
    DayData.guest = 1;
    DayOverPending = 0;
    BombSlot[1].armed = 1;
    ChargeAndRelease(12);
    for (int t = 0; t < 10 && ThrownDish.state == Sliding; ++t) Tick();
    ASSERT_EQ(BombSlot[1].armed, 0);
    EXPECT_EQ(SpecialGuest.guestState, GuestNone);
    EXPECT_EQ(G.CurrentScene, TitleMenu);
}

}  // namespace
