// The player behind the counter: walking by whole cells, turning through the in-between poses,
// wrap-around at the screen edges, taking a bowl, the toppings, the spray and the shelf item.
// The player's tick is called directly, as PlayerPhase calls it; the held-key flags are set as
// the key handlers would set them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "counter/cockroach.h"
#include "counter/cook.h"
#include "counter/floor.h"
#include "counter/player.h"
#include "customers/customer_slots.h"
#include "media/pictures.h"
#include "platform/platform.h"
#include "shell/game_state.h"
#include "shell/scene.h"
#include "sim/simulation.h"
#include "sheet_paint.h"
#include "test_support.h"

namespace {

using testing_support::PaintSprite;

// Each test sets the player's globals and the held-key flags by hand, runs PlayerTick a known
// number of times, and reads the result from PlayerState, the backend's log or single window
// pixels. The sprites are painted in flat colours of their own, so one pixel tells which picture
// was drawn there, and kBackground tells that nothing is. The fixture hands over a player standing
// at x 192, y 56, facing down, already drawn, with no keys held and an empty log. Ticks are
// counted from there, so an extra tick in SetUp or in a test shifts the expected values.
constexpr uint32_t kBackground = 0x102030;
constexpr uint32_t kMarkColour = 0x00C000;
constexpr uint32_t kShelfColour = 0x804000;

// Pose p of the empty-handed player is painted in a colour of its own.
constexpr uint32_t PoseColour(int p) { return 0x010000u * uint32_t(p + 1) + 0x80; }

// Sets the facing at once, without the turning poses. Screen y grows downwards, so (0, 1) is down,
// (0, -1) is up and (1, 0) is right.
void Face(int fx, int fy) {
    PlayerState.facingX = fx;
    PlayerState.facingY = fy;
}

// True when any line of the log contains the text. SetUp empties the log as its last step, so a
// hit comes from the test's own ticks.
bool MediaLogHas(Simulation& sim, const std::string& text) {
    for (const std::string& line : sim.backend().log) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sound files must be in the directory before the Simulation is constructed on it.
        testing_support::MakeSoundFiles(dir.path());
        sim = std::make_unique<Simulation>(dir.path());
        sim->Start();
        ClearPhaseFlags();
        // The sheets are overwritten after Start, so the tests see only the flat colours painted
        // here and not what the start may have left.
        std::fill(BlackSheet.pixels.begin(), BlackSheet.pixels.end(), 0u);
        std::fill(WhiteSheet.pixels.begin(), WhiteSheet.pixels.end(), 0xFFFFFFu);
        std::fill(BackgroundSurface.pixels.begin(), BackgroundSurface.pixels.end(), kBackground);
        // Window and background surface get the same colour, so a place that is erased from the
        // background reads kBackground again.
        plat::Fill(plat::Window(), 0, 0, plat::kClientWidth, plat::kClientHeight, kBackground);
        // Pose p lies at x 32 * p in the top row of the sheet. Pose 3, for example, starts at x 96
        // and has the colour 0x040080.
        for (int p = 0; p < 16; ++p) PaintSprite(32 * p, 0, 32, 32, PoseColour(p));
        // The small shop's table columns and balloon cells.
        seatCount = 8;
        // A column is x / 32, so x 128 is table column 4 and x 192 is column 6, which has no
        // table. The walk spans x -32 to 512, columns -1 to 16, so the filler -9 never matches.
        const int columns[6] = {4, 5, 10, 11, -9, -9};
        std::copy(std::begin(columns), std::end(columns), TableColumns);
        const BalloonCellRecord balloons[8] = {{3, 5, 0}, {2, 3, 1}, {5, 3, 1}, {6, 5, 0},
                                               {8, 5, 1}, {9, 3, 0}, {12, 3, 0}, {11, 5, 1}};
        std::copy(std::begin(balloons), std::end(balloons), BalloonCell);
        for (CustomerSlotRecord& c : CustomerSlot) {
            c = CustomerSlotRecord{};
            // Parks the customers far outside the window, away from the pixels the tests read.
            c.x = c.y = -320;
        }
        ResetPlayer();
        // ResetPlayer asks for a redraw and this tick uses it up. Without it the first tick of
        // every test would draw even when nothing had changed.
        PlayerTick();  // the first tick of the day draws the player
        sim->backend().log.clear();
    }

    // The colour shown in the middle of the player's cell.
    uint32_t Shown() const { return plat::Window().At(PlayerState.x + 16, PlayerState.y + 16); }

    // Declared before sim and so destroyed after it: the simulation is gone before its directory
    // object is.
    testing_support::TempDir dir;
    std::unique_ptr<Simulation> sim;
};

// ---- Walking ----

TEST_F(PlayerTest, ATapOfTheFacingArrowMovesOneWholeCellInFourTicks) {
    // The arrow must match the facing already, or the tap would only turn the player.
    Face(1, 0);
    G.RightHeld = 1;
    PlayerTick();
    G.RightHeld = 0;
    std::vector<int> xs = {PlayerState.x};
    // The key is up by now, yet the step runs on until x is a multiple of 32 again: 192 + 4 * 8 =
    // 224. The fourth pass of this loop shows that it then stops.
    for (int t = 0; t < 4; ++t) {
        PlayerTick();
        xs.push_back(PlayerState.x);
    }
    EXPECT_EQ(xs, (std::vector<int>{200, 208, 216, 224, 224}));
}

TEST_F(PlayerTest, ATapOfAnotherArrowOnlyTurns) {
    G.LeftHeld = 1;  // facing down
    PlayerTick();
    G.LeftHeld = 0;
    // Ten ticks are well past the end of a quarter turn, so a walk that wrongly followed the turn
    // would show in x.
    for (int t = 0; t < 10; ++t) PlayerTick();
    EXPECT_EQ(PlayerState.x, 192);
    EXPECT_EQ(PlayerState.facingX, -1);
    EXPECT_EQ(PlayerState.facingY, 0);
    EXPECT_EQ(PlayerState.turning, 0);
}

struct TurnCase {
    int fromX, fromY;
    int key;  // 37 left, 39 right
    // Poses 0 to 3 stand facing up, right, down and left. The poses in between are 4 up-right, 5
    // right-down, 6 down-left and 7 left-up. A reversal passes through a full standing pose: right
    // to left is 5, 2, 6, 3.
    std::vector<int> poses;  // shown in the ticks of the turn, from the tick the key is seen
    // One tick without movement follows the last pose, so this is the number of poses plus 2: 4
    // for a quarter turn and 6 for a reversal.
    int firstMoveTick;       // the tick in which x changes first
};

class TurnTest : public PlayerTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTest, TheTurnShowsItsPosesFromTheTickTheKeyIsSeenThenTheWalkStarts) {
    const TurnCase c = GetParam();
    Face(c.fromX, c.fromY);
    (c.key == 37 ? G.LeftHeld : G.RightHeld) = 1;
    int firstMove = 0;
    // The key stays held, so the walk must follow the turn. If x never changes in ten ticks,
    // firstMove stays 0 and the check after the loop fails.
    for (int t = 1; t <= 10 && firstMove == 0; ++t) {
        PlayerTick();
        if (t <= int(c.poses.size())) {
            EXPECT_EQ(Shown(), PoseColour(c.poses[t - 1])) << "tick " << t;
        }
        if (PlayerState.x != 192) firstMove = t;
    }
    EXPECT_EQ(firstMove, c.firstMoveTick);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, TurnTest,
    ::testing::Values(TurnCase{0, 1, 37, {6, 3}, 4},         // down -> left, a quarter turn
                      TurnCase{0, 1, 39, {5, 1}, 4},         // down -> right
                      TurnCase{0, -1, 39, {4, 1}, 4},        // up -> right
                      TurnCase{1, 0, 37, {5, 2, 6, 3}, 6},   // right -> left, a reversal
                      TurnCase{-1, 0, 39, {7, 0, 4, 1}, 6}));  // left -> right

struct WrapCase {
    int x, fx;
    int key;
    // x after each tick, in steps of 8. The jump takes the place of a step: -32 is followed by
    // 512, and 512 by -32. Both are multiples of 32, so the player stays on whole cells after the
    // wrap.
    std::vector<int> xs;
};

class WrapTest : public PlayerTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapTest, WalkingOffOneEdgeComesInAtTheOther) {
    const WrapCase c = GetParam();
    PlayerState.x = c.x;
    Face(c.fx, 0);
    (c.key == 37 ? G.LeftHeld : G.RightHeld) = 1;
    std::vector<int> xs;
    for (size_t t = 0; t < c.xs.size(); ++t) {
        PlayerTick();
        xs.push_back(PlayerState.x);
    }
    EXPECT_EQ(xs, c.xs);
}

INSTANTIATE_TEST_SUITE_P(Edges, WrapTest,
                         ::testing::Values(WrapCase{0, -1, 37, {-8, -16, -24, -32, 512, 504, 496}},
                                           WrapCase{480, 1, 39, {488, 496, 504, 512, -32, -24}}));

TEST_F(PlayerTest, LeftAndRightHeldTogetherKeepTurningAndNeverWalk) {
    Face(-1, 0);
    G.LeftHeld = G.RightHeld = 1;
    int turningTicks = 0;
    int facedRight = 0, facedLeft = 0;
    for (int t = 0; t < 40; ++t) {
        PlayerTick();
        EXPECT_EQ(PlayerState.x, 192);
        // turning is 0 or 1, so the sum counts the ticks spent turning.
        turningTicks += PlayerState.turning;
        if (PlayerState.turning == 0) (PlayerState.facingX > 0 ? facedRight : facedLeft) += 1;
    }
    // A lower bound out of 40 ticks. The short stops between two turns are allowed, and the two
    // counts below show that they happen on both sides.
    EXPECT_GE(turningTicks, 30);
    EXPECT_GT(facedRight, 0);
    EXPECT_GT(facedLeft, 0);
}

TEST_F(PlayerTest, AfterTheReleaseTheGlideShowsTheStandingPose) {
    Face(1, 0);
    G.RightHeld = 1;
    PlayerTick();
    PlayerTick();
    EXPECT_NE(Shown(), PoseColour(1));  // a walking frame while the key is held (walkCounter 2..3)
    G.RightHeld = 0;
    // The third tick of the step, with x at 216 and still between two cells, so the player is
    // moving while the standing pose is shown.
    PlayerTick();
    EXPECT_EQ(Shown(), PoseColour(1));
}

TEST_F(PlayerTest, NothingIsDrawnWhenNothingChanged) {
    // A colour that no sprite and no background has: if it is still there after the tick, nothing
    // was drawn over it.
    plat::Fill(plat::Window(), 0, 0, plat::kClientWidth, plat::kClientHeight, 0x777777);
    PlayerTick();
    EXPECT_EQ(Shown(), 0x777777u);
    PlayerState.forceRedraw = 1;
    PlayerTick();
    EXPECT_EQ(Shown(), PoseColour(2));
    EXPECT_EQ(PlayerState.forceRedraw, 0);
}

// ---- The kitchen counter ----

TEST_F(PlayerTest, TakingABowlLeavesTheSlotFullForTheThreeTicksOfTheAnimation) {
    PlayerState.x = 128;
    Face(0, -1);
    // At x 128, facing up, the player stands before slot 1.
    KitchenSlot[1] = 1;
    G.SpaceHeld = 1;
    PlayerTick();
    EXPECT_EQ(PlayerState.carrying, 1);
    // 9 is a bowl without toppings, the start of the topping table further down.
    EXPECT_EQ(PlayerState.dishType, 9);
    EXPECT_EQ(PlayerState.pickingUp, 1);
    EXPECT_TRUE(MediaLogHas(*sim, "play Pan"));
    G.SpaceHeld = 0;
    std::vector<int> full;
    for (int t = 0; t < 4; ++t) {
        // Read before each tick, so the first value is the state right after the taking. The slot
        // empties in the third tick after that one.
        full.push_back(KitchenSlot[1]);
        PlayerTick();
    }
    EXPECT_EQ(full, (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(PlayerState.pickingUp, 0);
}

TEST_F(PlayerTest, AnEmptyKitchenCounterCallsForBowlsOnlyWhenSomeAreOwed) {
    PlayerState.x = 160;
    Face(0, -1);
    // The bar stays held through all three ticks. The call is decided anew in each, so it comes as
    // soon as both conditions hold, without a new press.
    G.SpaceHeld = 1;
    G.PendingDishes = 0;
    PlayerTick();
    EXPECT_EQ(CallBalloon.shown, 0);
    G.PendingDishes = 1;
    KitchenSlot[3] = 1;  // not all empty: no call
    PlayerTick();
    EXPECT_EQ(CallBalloon.shown, 0);
    KitchenSlot[3] = 0;
    PlayerTick();
    EXPECT_EQ(CallBalloon.shown, 1);
    EXPECT_EQ(CallBalloon.x, 192);
    EXPECT_EQ(PlayerState.carrying, 0);
}

// ---- Toppings ----

TEST_F(PlayerTest, EveryStationMakesItsDishFromEveryDishAndASecondTimeChangesNothing) {
    PaintSprite(640, 64, 16, 16, kMarkColour);
    struct Station {
        // The mark starts 24 pixels right of the left column's x and is 16 wide, so it is centred
        // on the border between the two columns: 288 + 24 + 8 = 320. Both columns share it.
        int left, right, markX;
        // A dish number stands for a set of toppings. 0, 1 and 2 are the single ones; 3 is 0 with
        // 1, 4 is 0 with 2, 5 is 1 with 2, and 6 is all three. A station adds its own topping to
        // the set: the middle one turns 4 into 6 and leaves 5 as it is.
        int result[8];  // from 9, 0, 1, ..., 6
    };
    const Station stations[3] = {
        {288, 320, 312, {0, 0, 3, 4, 3, 4, 6, 6}},
        {352, 384, 376, {1, 3, 1, 5, 3, 6, 5, 6}},
        {416, 448, 440, {2, 4, 5, 2, 6, 4, 5, 6}},
    };
    const int from[8] = {9, 0, 1, 2, 3, 4, 5, 6};
    for (const Station& s : stations) {
        for (int column : {s.left, s.right}) {
            for (int k = 0; k < 8; ++k) {
                // Ends the animation of the pass before. It also resets position, facing, hands
                // and keys, so all of these must be set after it.
                ResetPlayer();
                PlayerState.x = column;
                Face(0, -1);
                PlayerState.carrying = 1;
                PlayerState.dishType = from[k];
                // Wipes the mark of the pass before, which would otherwise satisfy the pixel check
                // below.
                plat::Fill(plat::Window(), s.markX, 11, 16, 16, kBackground);
                G.SpaceHeld = 1;
                PlayerTick();
                EXPECT_EQ(PlayerState.dishType, s.result[k]) << "station at " << column << " from " << from[k];
                EXPECT_EQ(PlayerState.addingTopping, 1);
                EXPECT_EQ(PlayerState.toppingVariant, column == s.left ? 1 : 0);
                EXPECT_EQ(plat::Window().At(s.markX + 8, 19), kMarkColour);
                PlayerTick();  // the bar still held: the topping again
                EXPECT_EQ(PlayerState.dishType, s.result[k]);
            }
        }
    }
}

TEST_F(PlayerTest, HoldingSpaceAtAStationRestartsTheAnimationWhichRunsThreeTicksAfterTheRelease) {
    PlayerState.x = 352;
    Face(0, -1);
    PlayerState.carrying = 1;
    PlayerState.dishType = 9;
    G.SpaceHeld = 1;
    for (int t = 0; t < 5; ++t) {
        PlayerTick();
        // Every tick with the bar held starts the animation again at step 0, so it cannot finish
        // before the release.
        EXPECT_EQ(PlayerState.toppingStep, 0);
    }
    G.SpaceHeld = 0;
    std::vector<int> adding;
    for (int t = 0; t < 3; ++t) {
        PlayerTick();
        adding.push_back(PlayerState.addingTopping);
    }
    EXPECT_EQ(adding, (std::vector<int>{1, 1, 0}));
}

// ---- The spray ----

TEST_F(PlayerTest, SpaceFacingDownSpraysOncePerKeyDown) {
    G.SpaceHeld = 1;
    PlayerTick();
    EXPECT_EQ(PlayerState.spraying, 1);
    // The tick itself clears the flag. A bar that is kept down therefore sprays once, until the
    // key handler sets the flag again.
    EXPECT_EQ(G.SpaceHeld, 0);
    EXPECT_TRUE(MediaLogHas(*sim, "play Splay"));
    // The spray pose lasts 4 ticks, in which the player neither walks nor turns.
    G.LeftHeld = 1;
    // With the tick of the key-down these make the four ticks of the pose; spraying falls to 0 in
    // the fifth.
    for (int t = 0; t < 3; ++t) {
        PlayerTick();
        EXPECT_EQ(PlayerState.spraying, 1);
        EXPECT_EQ(PlayerState.turning, 0);
    }
    // Released before the pose ends, so that no turn follows it.
    G.LeftHeld = 0;
    PlayerTick();
    EXPECT_EQ(PlayerState.spraying, 0);
    // Without another key-down nothing more happens.
    PlayerTick();
    EXPECT_EQ(PlayerState.spraying, 0);
    G.SpaceHeld = 1;  // the next key-down
    PlayerTick();
    EXPECT_EQ(PlayerState.spraying, 1);
}

TEST_F(PlayerTest, AThirdCloudIsRefusedWhileTwoAreInTheAir) {
    SprayCloud[0].active = 1;
    SprayCloud[1].active = 1;
    G.SpaceHeld = 1;
    PlayerTick();
    EXPECT_EQ(PlayerState.spraying, 0);
    // A refused press is not used up. The flag stays set, and the same press sprays below as soon
    // as a slot is free.
    EXPECT_EQ(G.SpaceHeld, 1);

    // One slot free: the spray goes, into slot 1 when slot 0 is busy.
    SprayCloud[1].active = 0;
    SprayCloud[1].x = -100;
    PlayerTick();
    EXPECT_EQ(PlayerState.spraying, 1);
    if (SprayCloud[1].active == 1) {  // once the cloud itself is built
        // The cloud starts one cell below the player: the same x, and y 56 + 32 = 88.
        EXPECT_EQ(SprayCloud[1].x, 192);
        EXPECT_EQ(SprayCloud[1].y, 88);
    }
}

TEST_F(PlayerTest, WithADishFacingDownTheSpaceBarSpraysOnlyAwayFromTheTableColumns) {
    PlayerState.carrying = 1;
    PlayerState.dishType = 0;
    G.SpaceHeld = 1;
    PlayerState.x = 128;  // table column 4: the power bar takes the space bar
    PlayerTick();
    EXPECT_EQ(PlayerState.spraying, 0);
    EXPECT_EQ(G.SpaceHeld, 1);
    // The bar is still down from the first half, since the power bar did not clear the flag.
    PlayerState.x = 192;  // column 6 has no table
    PlayerTick();
    EXPECT_EQ(PlayerState.spraying, 1);
    EXPECT_EQ(PlayerState.carrying, 1);
}

// ---- The shelf item ----

TEST_F(PlayerTest, TheShelfItemSendsEveryOrderingAndWaitingCustomerOutOnceADay) {
    PaintSprite(576, 32, 32, 32, kShelfColour);
    ShelfItemAvailable = 1;
    const int states[8] = {Ordering, Waiting, Eating, Refusing, Empty, Ordering, Leaving, Waiting};
    for (int i = 0; i < 8; ++i) {
        CustomerSlot[i].state = states[i];
        // Any value but 0 will do: it makes the reset to 0 visible for those sent out, and seat 2
        // shows that an eating customer's clock runs on untouched.
        CustomerSlot[i].clock = 7;
    }
    // Balloon cell (3, 5) of seat 0 in pixels: 3 * 32 = 96 and 5 * 32 = 160, two cells wide. The
    // pixel read below, (100, 170), lies inside it.
    plat::Fill(plat::Window(), 96, 160, 64, 32, 0x00C000);  // seat 0's order balloon
    PlayerState.x = 64;
    Face(0, -1);
    G.SpaceHeld = 1;
    PlayerTick();

    const int after[8] = {Leaving, Leaving, Eating, Refusing, Empty, Leaving, Leaving, Leaving};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(CustomerSlot[i].state, after[i]) << i;
        if (states[i] == Ordering || states[i] == Waiting) {
            EXPECT_EQ(CustomerSlot[i].clock, 0) << i;
        }
    }
    EXPECT_EQ(CustomerSlot[2].clock, 7);
    EXPECT_EQ(plat::Window().At(100, 170), kBackground);  // the balloon is gone
    EXPECT_EQ(plat::Window().At(70, 40), kShelfColour);   // the empty shelf
    EXPECT_EQ(ShelfItemAvailable, 0);
    EXPECT_EQ(Cook.state, 14);  // the cook's 5000-yen reaction
    EXPECT_TRUE(MediaLogHas(*sim, "play Bell wait"));

    // Used up: the next press at the shelf does nothing.
    Cook.state = CookIdle;
    CustomerSlot[0].state = Waiting;
    PlayerTick();
    EXPECT_EQ(CustomerSlot[0].state, Waiting);
    EXPECT_EQ(Cook.state, CookIdle);
}

TEST_F(PlayerTest, ABusyCookLetsTheShelfItemGoWithoutItsPenalty) {
    ShelfItemAvailable = 1;
    // The item is spent whatever the cook is doing, but his reaction must not replace a walk in
    // progress.
    Cook.state = CookWalking;
    PlayerState.x = 64;
    Face(0, -1);
    G.SpaceHeld = 1;
    PlayerTick();
    EXPECT_EQ(ShelfItemAvailable, 0);
    EXPECT_EQ(Cook.state, CookWalking);
}

// ---- The day's start ----

TEST_F(PlayerTest, ResetPlayerPutsThePlayerBackAtItsPlaceWithNoKeysHeld) {
    // Everything set here differs from the start values, so each check below can fail if the reset
    // leaves a field out.
    PlayerState.x = 320;
    Face(1, 0);
    PlayerState.carrying = 1;
    PlayerState.turning = 1;
    PlayerState.throwing = 1;
    PlayerState.walkCounter = 17;
    G.SpaceHeld = G.LeftHeld = G.UpHeld = G.RightHeld = G.DownHeld = 1;
    ResetPlayer();
    EXPECT_EQ(PlayerState.x, 192);
    EXPECT_EQ(PlayerState.y, 56);
    EXPECT_EQ(PlayerState.facingX, 0);
    EXPECT_EQ(PlayerState.facingY, 1);
    EXPECT_EQ(PlayerState.carrying + PlayerState.turning + PlayerState.throwing, 0);
    // The first tick of the day draws the player only because of this flag; nothing else about the
    // player has changed by then.
    EXPECT_EQ(PlayerState.forceRedraw, 1);
    EXPECT_EQ(PlayerState.walkCounter, 17);  // kept
    EXPECT_EQ(G.SpaceHeld + G.LeftHeld + G.UpHeld + G.RightHeld + G.DownHeld, 0);
}

}  // namespace
