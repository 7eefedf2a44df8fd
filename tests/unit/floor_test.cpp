// Floor drawing: the overlap rule and the crowd test, the balloon tests, the cell rebuild's
// stacking order and its 32 x 32 cut, the dish cut at the status strip, and the transparency
// rule. Every test paints its own small sprites into the sheets; nothing depends on the look of
// the generated pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "counter/cockroach.h"
#include "counter/floor.h"
#include "counter/player.h"
#include "customers/customer_drawing.h"
#include "customers/customer_slots.h"
#include "customers/day_data.h"
#include "customers/guest.h"
#include "media/pictures.h"
#include "platform/platform.h"
#include "shell/scene.h"
#include "sim/simulation.h"
#include "sheet_paint.h"
#include "test_support.h"

namespace {

using testing_support::PaintSprite;
using testing_support::WindowAt;

constexpr uint32_t kBackground = 0x102030;
constexpr uint32_t kMarker = 0x777777;  // what the window showed before a draw
constexpr uint32_t kPlayerColour = 0xC00000;
constexpr uint32_t kCustomerColour = 0x0000C0;
constexpr uint32_t kGuestColour = 0xC0C000;
constexpr uint32_t kBalloonColour = 0x00C000;
constexpr uint32_t kDishColour = 0xC000C0;
constexpr uint32_t kPestColour = 0x00C0C0;


class FloorTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::MakeSoundFiles(dir.path());
        sim = std::make_unique<Simulation>(dir.path());
        sim->Start();
        ClearPhaseFlags();
        // Transparent sheets (black on black, white on white), a plain shop background.
        std::fill(BlackSheet.pixels.begin(), BlackSheet.pixels.end(), 0u);
        std::fill(WhiteSheet.pixels.begin(), WhiteSheet.pixels.end(), 0xFFFFFFu);
        std::fill(BackgroundSurface.pixels.begin(), BackgroundSurface.pixels.end(), kBackground);
        std::fill(ComposeSurface.pixels.begin(), ComposeSurface.pixels.end(), 0u);
        plat::Fill(plat::Window(), 0, 0, plat::kClientWidth, plat::kClientHeight, kMarker);
        seatCount = 8;
        for (CustomerSlotRecord& c : CustomerSlot) {
            c = CustomerSlotRecord{};
            c.x = c.y = -320;
        }
        SpecialGuest = SpecialGuestRecord{};
        PlayerState = PlayerStateRecord{};
        PlayerState.x = -320;  // out of the way unless a test places it
    }

    testing_support::TempDir dir;
    std::unique_ptr<Simulation> sim;
};

// ---- The overlap rule and the crowd test ----

struct TouchCase {
    int dx, dy;  // sprite position relative to the cell
    bool touches;
};

class OverlapRuleTest : public ::testing::TestWithParam<TouchCase> {};

TEST_P(OverlapRuleTest, AllFourBoundsIncluded) {
    const TouchCase c = GetParam();
    EXPECT_EQ(Touches(200 + c.dx, 120 + c.dy, 200, 120), c.touches);
}

INSTANTIATE_TEST_SUITE_P(Bounds, OverlapRuleTest,
                         ::testing::Values(TouchCase{0, 0, true}, TouchCase{32, 0, true},   // one cell right
                                           TouchCase{-32, 0, false},                       // one cell left
                                           TouchCase{-31, 0, true}, TouchCase{33, 0, false},
                                           TouchCase{0, 32, true}, TouchCase{0, -32, false},  // below / above
                                           TouchCase{0, -31, true}, TouchCase{0, 33, false},
                                           TouchCase{32, 32, true}, TouchCase{-31, -31, true},
                                           TouchCase{32, -32, false}));

TEST_F(FloorTest, ACustomerOneCellRightCrowdsThePlayersCellOneCellLeftDoesNot) {
    CustomerSlot[2].state = Waiting;
    CustomerSlot[2].x = 224;
    CustomerSlot[2].y = 56;
    EXPECT_TRUE(CellCrowded(192, 56));
    CustomerSlot[2].x = 160;
    EXPECT_FALSE(CellCrowded(192, 56));
}

TEST_F(FloorTest, FindOverlappingCustomerGivesTheLowestPresentSeatOrTheSeatCount) {
    EXPECT_EQ(FindOverlappingCustomer(128, 128), 8);
    // An empty slot standing there does not count, nor does a slot past the seat count.
    CustomerSlot[1].x = 128;
    CustomerSlot[1].y = 128;
    CustomerSlot[9].state = Waiting;
    CustomerSlot[9].x = 128;
    CustomerSlot[9].y = 128;
    EXPECT_EQ(FindOverlappingCustomer(128, 128), 8);
    for (int i : {5, 3}) {
        CustomerSlot[i].state = Leaving;
        CustomerSlot[i].x = 120;
        CustomerSlot[i].y = 136;
    }
    EXPECT_EQ(FindOverlappingCustomer(128, 128), 3);
}

TEST_F(FloorTest, TheGuestItselfCrowdsACell) {
    SpecialGuest.guestX = 96;
    SpecialGuest.guestY = 64;
    EXPECT_TRUE(CellCrowded(64, 64));    // the guest one cell to the right of the cell
    EXPECT_FALSE(CellCrowded(128, 64));  // and one cell to the left
}

// ---- Balloon tests ----

struct BalloonStateCase {
    int state;
    bool shows;
};

class SeatBalloonStateTest : public FloorTest, public ::testing::WithParamInterface<BalloonStateCase> {};

TEST_P(SeatBalloonStateTest, OnlyOrderingAndTheUnhappyStatesShowABalloon) {
    BalloonCell[0] = {3, 5, 0};
    CustomerSlot[0].state = GetParam().state;
    EXPECT_EQ(BalloonOverlaps(96, 160), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(States, SeatBalloonStateTest,
                         ::testing::Values(BalloonStateCase{Empty, false}, BalloonStateCase{Arriving, false},
                                           BalloonStateCase{Ordering, true}, BalloonStateCase{Waiting, false},
                                           BalloonStateCase{Eating, false}, BalloonStateCase{Leaving, false},
                                           BalloonStateCase{Refusing, true}, BalloonStateCase{GivingUp, true},
                                           BalloonStateCase{Overtaken, true}, BalloonStateCase{Provoked, true}));

TEST_F(FloorTest, TheSeatBalloonTestCoversTheSixtyFourByThirtyTwoBalloonAndTheCellsTouchingIt) {
    BalloonCell[4] = {3, 5, 0};  // the balloon stands at (96, 160)..(159, 191)
    CustomerSlot[4].state = Ordering;
    EXPECT_TRUE(BalloonOverlaps(64, 128));
    EXPECT_TRUE(BalloonOverlaps(159, 191));
    EXPECT_FALSE(BalloonOverlaps(63, 160));
    EXPECT_FALSE(BalloonOverlaps(160, 160));
    EXPECT_FALSE(BalloonOverlaps(96, 127));
    EXPECT_FALSE(BalloonOverlaps(96, 192));
}

TEST_F(FloorTest, TheGuestsBalloonAndItsWideAnnouncementPicture) {
    BalloonCell[2] = {5, 3, 1};
    SpecialGuest.guestSeat = 2;
    for (int state : {GuestNone, GuestArriving, GuestWaiting, GuestEating, GuestLeaving}) {
        SpecialGuest.guestState = state;
        EXPECT_FALSE(GuestOverlaps(160, 96)) << state;
    }
    for (int state : {GuestOrdering, GuestRefusing}) {
        SpecialGuest.guestState = state;
        EXPECT_TRUE(GuestOverlaps(223, 96)) << state;
        EXPECT_FALSE(GuestOverlaps(224, 96)) << state;
        EXPECT_FALSE(GuestOverlaps(160, 63)) << state;
    }
    // Sitting down: the 64 x 64 picture one row above the balloon cell.
    SpecialGuest.guestState = GuestSittingDown;
    EXPECT_TRUE(GuestOverlaps(255, 96));
    EXPECT_FALSE(GuestOverlaps(256, 96));
    EXPECT_TRUE(GuestOverlaps(160, 0));
    EXPECT_FALSE(GuestOverlaps(160, -1));
}

// ---- The balloons drawn ----

TEST_F(FloorTest, EachSeatStateDrawsItsOwnBalloonPictureOnTheOutlineOfItsSide) {
    // Outlines paint only their top rows, pictures only their bottom rows, so both can be seen.
    for (int side = 0; side < 2; ++side) {
        PaintSprite(64 * side, 64, 64, 4, 0x100000 * (side + 1));
        PaintSprite(64 * side, 96, 64, 4, 0x100000 * (side + 3));
    }
    for (int k = 0; k < 8; ++k) PaintSprite(128 + 64 * k, 64 + 28, 64, 4, 0x000100 * (k + 1));
    for (int p = 0; p < 6; ++p) PaintSprite(128 + 64 * p, 96 + 28, 64, 4, 0x000001 * (p + 1) * 16);

    struct Case {
        int state, order;
        uint32_t outline, picture;
    };
    const Case cases[] = {
        {Ordering, 2, 0x100000, 0x000300},   {Ordering, 7, 0x100000, 0x000800},
        {Refusing, 0, 0x300000, 0x000010},   {GivingUp, 0, 0x300000, 0x000020},
        {Overtaken, 0, 0x300000, 0x000030},  {Provoked, 0, 0x300000, 0x000040},
    };
    BalloonCell[0] = {3, 5, 0};
    for (const Case& c : cases) {
        plat::Fill(plat::Window(), 0, 0, plat::kClientWidth, plat::kClientHeight, kMarker);
        CustomerSlot[0].state = c.state;
        CustomerSlot[0].order = c.order;
        DrawSeatBalloons(plat::Window(), 96, 160);
        EXPECT_EQ(WindowAt(100, 161), c.outline) << c.state;
        EXPECT_EQ(WindowAt(150, 190), c.picture) << c.state;
    }
    // Side 1 takes the other outline.
    BalloonCell[0].side = 1;
    CustomerSlot[0].state = Refusing;
    DrawSeatBalloons(plat::Window(), 96, 160);
    EXPECT_EQ(WindowAt(100, 161), 0x400000u);
    // An eating customer's balloon is not redrawn.
    plat::Fill(plat::Window(), 0, 0, plat::kClientWidth, plat::kClientHeight, kMarker);
    CustomerSlot[0].state = Eating;
    DrawSeatBalloons(plat::Window(), 96, 160);
    EXPECT_EQ(WindowAt(100, 161), kMarker);
}

TEST_F(FloorTest, TheOrderingGuestShowsTheOrderGivenLast) {
    for (int k = 0; k < 3; ++k) PaintSprite(128 + 64 * k, 64, 64, 32, 0x000100 * (k + 1));
    BalloonCell[1] = {2, 3, 1};
    SpecialGuest.guestSeat = 1;
    SpecialGuest.guestState = GuestOrdering;
    SpecialGuest.guestOrders[0] = 0;
    SpecialGuest.guestOrders[1] = 2;
    SpecialGuest.ordersTaken = 2;
    DrawGuestBalloon(plat::Window(), 64, 96);
    EXPECT_EQ(WindowAt(80, 100), 0x000300u);
}

// ---- The cell rebuild ----

TEST_F(FloorTest, RecomposeCellStacksBackgroundPlayerCustomersGuestAndBalloonsOnTop) {
    // Everything stands at the player's cell (192, 56). The order balloon of seat 0 at (192, 64)
    // has an opaque strip in its first rows only.
    PlayerState = PlayerStateRecord{};  // facing down: pose 2
    PlayerState.x = 192;
    PaintSprite(64, 0, 32, 32, kPlayerColour);
    PaintSprite(0, 64, 16, 8, kBalloonColour);
    BalloonCell[0] = {6, 2, 0};
    CustomerSlot[0].state = Ordering;
    CustomerSlot[0].type = 0;
    CustomerSlot[0].x = 192;
    CustomerSlot[0].y = 56;
    PaintSprite(0, 5 * 32, 32 * 30, 32, kCustomerColour);  // every frame of customer type 0
    DayData.guest = 1;
    SpecialGuest.guestX = 192;
    SpecialGuest.guestY = 56;
    SpecialGuest.guestSeat = 5;
    PaintSprite(0, 23 * 32, 32 * 30, 32, kGuestColour);  // every frame of guest 1

    const uint32_t top = kGuestColour;  // the guest is drawn over the player and the customers

    RecomposeCell(plat::Window(), 192, 56);
    EXPECT_EQ(WindowAt(200, 58), top);             // above the balloon
    EXPECT_EQ(WindowAt(200, 66), kBalloonColour);  // the balloon over everything
    EXPECT_EQ(WindowAt(220, 80), top);
    // Only the cell itself goes out: the rest of the balloon and the cell below stay as they were.
    EXPECT_EQ(WindowAt(230, 66), kMarker);
    EXPECT_EQ(WindowAt(200, 88), kMarker);
    EXPECT_EQ(WindowAt(191, 60), kMarker);
}

TEST_F(FloorTest, InACrowdedCellATallPoseShowsOnlyItsLowerPart) {
    PlayerState.x = 192;
    PlayerState.y = 56;
    PlayerState.pickingUp = 1;
    PlayerState.pickUpStep = 0;
    PaintSprite(512, 96, 32, 64, kPlayerColour);  // the first take-a-bowl frame, 32 x 64

    // Alone: the whole pose, y 24..87.
    DrawPlayer(plat::Window(), 192, 56);
    EXPECT_EQ(WindowAt(200, 24), kPlayerColour);
    EXPECT_EQ(WindowAt(200, 87), kPlayerColour);

    // A customer one cell to the right crowds the cell: only the cell at y 56..87 is rebuilt.
    plat::Fill(plat::Window(), 0, 0, plat::kClientWidth, plat::kClientHeight, kMarker);
    CustomerSlot[3].state = Waiting;
    CustomerSlot[3].x = 224;
    CustomerSlot[3].y = 56;
    DrawPlayer(plat::Window(), 192, 56);
    EXPECT_EQ(WindowAt(200, 40), kMarker);
    EXPECT_EQ(WindowAt(200, 55), kMarker);
    EXPECT_EQ(WindowAt(200, 56), kPlayerColour);
    EXPECT_EQ(WindowAt(223, 87), kPlayerColour);
    EXPECT_EQ(WindowAt(230, 70), kMarker);
}

TEST_F(FloorTest, ARebuiltCellLosesTheDishAndThePestsUnlessThePestsAreAskedFor) {
    PaintSprite(0, 32, 32, 32, kDishColour);
    PaintSprite(640, 32, 32 * 3, 32, kPestColour);  // the cockroach's running frames
    PaintSprite(736, 32, 32 * 2, 32, kPestColour);  // the spray cloud's frames

    DrawDish(plat::Window(), 128, 160);
    ASSERT_EQ(WindowAt(140, 170), kDishColour);
    RecomposeCell(plat::Window(), 128, 160);
    EXPECT_EQ(WindowAt(140, 170), kBackground);

    Cockroach.state = 1;
    Cockroach.x = 128;
    Cockroach.y = 160;
    Cockroach.timer = 0;
    DrawDish(plat::Window(), 128, 160);
    RecomposeCellWithPests(plat::Window(), 128, 160);
    EXPECT_EQ(WindowAt(140, 170), kPestColour);  // the cockroach, never the dish
    RecomposeCell(plat::Window(), 128, 160);
    EXPECT_EQ(WindowAt(140, 170), kBackground);

    SprayCloud[1].active = 1;
    SprayCloud[1].x = 128;
    SprayCloud[1].y = 152;
    Cockroach.state = 0;
    RecomposeCellWithPests(plat::Window(), 128, 160);
    EXPECT_EQ(WindowAt(140, 170), kPestColour);  // the spray cloud
}

TEST_F(FloorTest, AnOrderBalloonStaysOnTopAfterTheCustomersCellIsRebuilt) {
    PaintSprite(0, 64, 64, 32, kBalloonColour);
    PaintSprite(0, 5 * 32, 32 * 30, 32, kCustomerColour);
    BalloonCell[0] = {3, 5, 0};
    CustomerSlot[0].state = Ordering;
    CustomerSlot[0].x = 96;
    CustomerSlot[0].y = 176;  // half under the balloon at (96, 160)
    RecomposeCell(plat::Window(), 96, 176);
    EXPECT_EQ(WindowAt(100, 180), kBalloonColour);
    EXPECT_EQ(WindowAt(100, 191), kBalloonColour);
    EXPECT_NE(WindowAt(100, 192), kBalloonColour);
}

// A rebuild draws sprites onto ComposeSurface only inside its cell and owes the rest; once the
// surfaces are written back, ComposeSurface holds what drawing every sprite whole (the same
// draws outside any rebuild) would have left, and the window the same cells.
TEST_F(FloorTest, AfterAWriteBackComposeSurfaceHoldsTheWholeSpritesOfEveryRebuild) {
    PlayerState = PlayerStateRecord{};
    PlayerState.x = 192;
    PlayerState.y = 56;
    PlayerState.pickingUp = 1;  // a tall pose, 32 x 64 from y 24
    PlayerState.pickUpStep = 0;
    PaintSprite(512, 96, 32, 64, kPlayerColour);
    PaintSprite(0, 64, 64, 32, kBalloonColour);
    PaintSprite(0, 5 * 32, 32 * 30, 32, kCustomerColour);
    BalloonCell[0] = {6, 2, 0};  // a 64 x 32 balloon at (192, 64), reaching into the next cell
    CustomerSlot[0].state = Ordering;
    CustomerSlot[0].x = 208;
    CustomerSlot[0].y = 72;
    const plat::PixelStore startCompose = ComposeSurface.pixels;

    // The cells rebuilt, in order, with a copy into ComposeSurface among them.
    const int cells[][2] = {{192, 56}, {224, 64}, {200, 80}, {192, 56}};
    auto play = [&](bool whole) {
        ComposeSurface.pixels = startCompose;
        plat::Fill(plat::Window(), 0, 0, plat::kClientWidth, plat::kClientHeight, kMarker);
        for (int k = 0; k < 4; ++k) {
            const int x = cells[k][0], y = cells[k][1];
            if (!whole) {
                RecomposeCell(plat::Window(), x, y);
            } else {
                CopyBlock(ComposeSurface, x, y, 32, 32, BackgroundSurface, x, y);
                if (Touches(PlayerState.x, PlayerState.y, x, y))
                    DrawPlayerSprite(ComposeSurface, PlayerState.x, PlayerState.y);
                if (Touches(CustomerSlot[0].x, CustomerSlot[0].y, x, y))
                    DrawCustomerSprite(ComposeSurface, 0, CustomerSlot[0].x, CustomerSlot[0].y);
                DrawSeatBalloons(ComposeSurface, x, y);
                CopyBlock(plat::Window(), x, y, 32, 32, ComposeSurface, x, y);
            }
            if (k == 1) RestoreFromBackground(ComposeSurface, 216, 60, 16, 40);
            if (k == 3) RestoreFromBackground(ComposeSurface, 236, 60, 16, 40);  // over owed parts
        }
        WriteBackSurfaces();
        return std::make_pair(ComposeSurface.pixels, plat::Window().pixels);
    };
    const auto drawnWhole = play(true);
    const auto rebuilt = play(false);
    EXPECT_TRUE(rebuilt.first == drawnWhole.first) << "ComposeSurface differs";
    EXPECT_TRUE(rebuilt.second == drawnWhole.second) << "the window differs";
    EXPECT_EQ(ComposeSurface.At(254, 70), kBalloonColour);  // the balloon's far end, outside every cell
    EXPECT_EQ(ComposeSurface.At(240, 70), kBackground);     // copied over after it was drawn
}

// ---- The dish ----

struct DishCase {
    int y;
    int rowsDrawn;
};

class DishCutTest : public FloorTest, public ::testing::WithParamInterface<DishCase> {};

TEST_P(DishCutTest, TheDishIsCutAtTheStatusStripAndNeverDrawnOnIt) {
    const DishCase c = GetParam();
    PaintSprite(0, 32, 32, 32, kDishColour);
    plat::Fill(BackgroundSurface, 0, 256, 512, 32, 0x223344);  // the status strip
    DrawDish(plat::Window(), 64, c.y);
    int drawn = 0;
    for (int y = 0; y < plat::kClientHeight; ++y) drawn += WindowAt(70, y) == kDishColour;
    EXPECT_EQ(drawn, c.rowsDrawn);
    if (c.rowsDrawn > 0) {
        EXPECT_EQ(WindowAt(70, c.y), kDishColour);
    }

    // The erase takes back exactly what was drawn, and nothing of the strip.
    EraseDish(plat::Window(), 64, c.y);
    int restored = 0;
    for (int y = 0; y < plat::kClientHeight; ++y) restored += WindowAt(70, y) != kMarker;
    EXPECT_EQ(restored, c.rowsDrawn);
    EXPECT_EQ(WindowAt(70, 256), kMarker);
}

INSTANTIATE_TEST_SUITE_P(Rows, DishCutTest,
                         ::testing::Values(DishCase{200, 32}, DishCase{224, 32}, DishCase{232, 24}, DishCase{240, 16},
                                           DishCase{250, 6}, DishCase{256, 0}, DishCase{272, 0}));

TEST_F(FloorTest, ADishUnderABalloonIsDrawnBeneathItAndItsEraseKeepsTheBalloon) {
    PaintSprite(0, 32, 32, 32, kDishColour);
    PaintSprite(0, 64, 64, 8, kBalloonColour);  // the outline's top 8 rows
    BalloonCell[1] = {4, 4, 0};                 // balloon at (128, 128)
    CustomerSlot[1].state = Ordering;
    DrawDish(plat::Window(), 128, 128);
    EXPECT_EQ(WindowAt(140, 130), kBalloonColour);
    EXPECT_EQ(WindowAt(140, 140), kDishColour);
    EraseDish(plat::Window(), 128, 128);
    EXPECT_EQ(WindowAt(140, 130), kBalloonColour);
    EXPECT_EQ(WindowAt(140, 140), kBackground);
    // The dish does not look at customers: it is drawn straight over one.
    CustomerSlot[1].state = Waiting;
    CustomerSlot[1].x = 128;
    CustomerSlot[1].y = 192;
    DrawDish(plat::Window(), 128, 192);
    EXPECT_EQ(WindowAt(140, 200), kDishColour);
}

// ---- The transparency rule ----

TEST_F(FloorTest, MaskedBlitIsOrWithTheBlackSheetThenAndWithTheWhiteSheet) {
    struct Case {
        uint32_t dest, black, white, result;
    };
    const Case cases[] = {
        {0x123456, 0x000000, 0xFFFFFF, 0x123456},  // transparent: unchanged
        {0x123456, 0xABCDEF, 0xABCDEF, 0xABCDEF},  // opaque: the sprite's colour
        {0xFFFFFF, 0x000000, 0x000000, 0x000000},  // black opaque over white
        {0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},  // white opaque over black
        {0x000000, 0x0000FF, 0x00FF00, 0x000000},  // OR first, then AND (the other order gives 0x0000FF)
        {0x0F0F0F, 0x300000, 0xF0FFF0, 0x300F00},
    };
    int i = 0;
    for (const Case& c : cases) {
        plat::Fill(BlackSheet, 8 * i, 600, 4, 4, c.black);
        plat::Fill(WhiteSheet, 8 * i, 600, 4, 4, c.white);
        plat::Fill(plat::Window(), 8 * i, 8, 4, 4, c.dest);
        MaskedBlit(plat::Window(), 8 * i, 8, 4, 4, 8 * i, 600);
        EXPECT_EQ(WindowAt(8 * i + 3, 11), c.result) << i;
        EXPECT_EQ(WindowAt(8 * i + 4, 11), kMarker) << i;  // nothing outside the rectangle
        ++i;
    }
}

// ---- Redraws that would give the pixels already there ----

// A customer redrawn where it sits with the frame it shows is not drawn again (nothing is noted
// on the window); it is drawn again as soon as the window there, the background or a sheet has
// been written, or its frame changes.
TEST_F(FloorTest, ARedrawInPlaceIsLeftOutOnlyWhileEverythingItDrawsFromIsAsItWas) {
    CustomerSlot[0].state = Waiting;
    CustomerSlot[0].type = 0;
    CustomerSlot[0].x = 320;
    CustomerSlot[0].y = 160;
    CustomerSlot[0].clock = 0;  // the second seated pose, frame 22 (its seat faces right)
    PaintSprite(22 * 32, 5 * 32, 32, 32, kCustomerColour);
    auto redraw = [] {
        plat::ClearWindowChanges();
        RedrawCustomer(0, 320, 160);
        return plat::ChangedOnWindow().Any();
    };
    EXPECT_TRUE(redraw());
    EXPECT_EQ(WindowAt(330, 170), kCustomerColour);
    EXPECT_FALSE(redraw());

    plat::Fill(plat::Window(), 340, 180, 2, 2, kMarker);  // something else writes the cell
    EXPECT_TRUE(redraw());
    EXPECT_EQ(WindowAt(340, 180), kCustomerColour);
    EXPECT_FALSE(redraw());

    PaintSprite(22 * 32, 5 * 32, 32, 32, kGuestColour);  // the sheets change
    EXPECT_TRUE(redraw());
    EXPECT_EQ(WindowAt(330, 170), kGuestColour);

    plat::Fill(BackgroundSurface, 0, 0, 4, 4, kMarker);  // the background changes, elsewhere
    EXPECT_TRUE(redraw());
    EXPECT_FALSE(redraw());

    CustomerSlot[0].clock = 4;  // the first seated pose, frame 0
    PaintSprite(0, 5 * 32, 32, 32, kPestColour);
    EXPECT_TRUE(redraw());
    EXPECT_EQ(WindowAt(330, 170), kPestColour);

    // Back and forth between the two poses: each is drawn again (from the picture kept of it
    // while the sheets are as they were), and a changed sheet shows at once.
    for (int k = 0; k < 2; ++k) {
        CustomerSlot[0].clock = 0;
        EXPECT_TRUE(redraw());
        EXPECT_EQ(WindowAt(330, 170), kGuestColour);
        CustomerSlot[0].clock = 4;
        EXPECT_TRUE(redraw());
        EXPECT_EQ(WindowAt(330, 170), kPestColour);
    }
    PaintSprite(22 * 32, 5 * 32, 32, 32, kPlayerColour);
    CustomerSlot[0].clock = 0;
    EXPECT_TRUE(redraw());
    EXPECT_EQ(WindowAt(330, 170), kPlayerColour);
}

// A crowded cell rebuilt again with the same sprites is left out; once ComposeSurface has been
// written where one of its sprites lies, the rebuild is made again, so that ComposeSurface ends
// as the plain steps leave it.
TEST_F(FloorTest, ARebuildIsLeftOutOnlyWhileComposeSurfaceUnderItsSpritesIsAsItWas) {
    PaintSprite(0, 64, 64, 32, kBalloonColour);
    PaintSprite(0, 5 * 32, 32 * 30, 32, kCustomerColour);
    BalloonCell[0] = {6, 2, 0};  // a 64 x 32 balloon at (192, 64), reaching into the next cell
    CustomerSlot[0].state = Ordering;
    CustomerSlot[0].x = 192;
    CustomerSlot[0].y = 64;
    const plat::PixelStore startCompose = ComposeSurface.pixels;
    // The rebuilds, with a copy into ComposeSurface over the balloon's far end between them.
    auto play = [&](bool plain) {
        ComposeSurface.pixels = startCompose;
        ComposeSurface.MarkWritten();
        plat::Fill(plat::Window(), 0, 0, plat::kClientWidth, plat::kClientHeight, kMarker);
        std::vector<bool> drawn;
        for (int k = 0; k < 4; ++k) {
            plat::ClearWindowChanges();
            if (plain) {
                CopyBlock(ComposeSurface, 192, 64, 32, 32, BackgroundSurface, 192, 64);
                DrawCustomerSprite(ComposeSurface, 0, 192, 64);
                DrawSeatBalloons(ComposeSurface, 192, 64);
                CopyBlock(plat::Window(), 192, 64, 32, 32, ComposeSurface, 192, 64);
            } else {
                RecomposeCell(plat::Window(), 192, 64);
            }
            drawn.push_back(plat::ChangedOnWindow().Any());
            if (k == 1) RestoreFromBackground(ComposeSurface, 236, 64, 16, 32);
        }
        WriteBackSurfaces();
        return std::make_tuple(ComposeSurface.pixels, plat::Window().pixels, drawn);
    };
    const auto plain = play(true);
    const auto rebuilt = play(false);
    const auto rebuiltAgain = play(false);  // from the picture kept of the cell
    EXPECT_TRUE(std::get<0>(rebuiltAgain) == std::get<0>(plain)) << "ComposeSurface differs the second time";
    EXPECT_TRUE(std::get<1>(rebuiltAgain) == std::get<1>(plain)) << "the window differs the second time";
    EXPECT_TRUE(std::get<0>(rebuilt) == std::get<0>(plain)) << "ComposeSurface differs";
    EXPECT_TRUE(std::get<1>(rebuilt) == std::get<1>(plain)) << "the window differs";
    EXPECT_EQ(std::get<2>(rebuilt), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(ComposeSurface.At(240, 70), kBalloonColour);  // drawn again over the copy
}

}  // namespace
