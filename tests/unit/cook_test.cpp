// The cook and the kitchen counter: the walk to a free place and the bowl set down, the
// 40-tick rhythm of the idle cook, the reactions to the other parts' complaints with their
// balloons and penalties, the call balloon and the wall ornament.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "counter/cook.h"
#include "counter/floor.h"
#include "customers/seating.h"
#include "media/pictures.h"
#include "platform/platform.h"
#include "shell/game_state.h"
#include "shell/scene.h"
#include "sim/simulation.h"
#include "sheet_paint.h"
#include "test_support.h"

namespace {

using testing_support::PaintSprite;
using testing_support::WindowAt;

constexpr uint32_t kBackground = 0x102030;
constexpr uint32_t kDishColour = 0xC000C0;
constexpr uint32_t kCallColour = 0x00C0C0;

class CookTest : public ::testing::Test {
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
        PaintSprite(0, 32, 32, 32, kDishColour);
        PaintSprite(864, 64, 64, 32, kCallColour);
        for (int a = 0; a < 3; ++a) PaintSprite(672 + 64 * a, 64, 64, 32, 0x400000 * uint32_t(a + 1));
        ResetKitchen();
        ResetCook();
    }


    testing_support::TempDir dir;
    std::unique_ptr<Simulation> sim;
};

TEST_F(CookTest, TheFirstBowlWalksEightTicksPutsDownOnTheNextAndIsDrawnThreeTicksLater) {
    G.PendingDishes = 1;
    ShowCallBalloon(128);  // the player called for bowls above the empty counter
    ASSERT_EQ(WindowAt(140, 40), kCallColour);
    for (int t = 1; t <= 39; ++t) CookTick();
    EXPECT_EQ(Cook.state, CookIdle);
    CookTick();  // the idle timer reaches 40: off to slot 0
    EXPECT_EQ(Cook.state, CookWalking);
    EXPECT_EQ(Cook.targetSlot, 0);
    EXPECT_EQ(Cook.timer, 0);

    std::vector<int> xs;
    for (int t = 0; t < 8; ++t) {
        CookTick();
        xs.push_back(Cook.x);
    }
    EXPECT_EQ(xs, (std::vector<int>{152, 144, 136, 128, 120, 112, 104, 96}));
    EXPECT_EQ(Cook.state, CookWalking);
    CookTick();
    EXPECT_EQ(Cook.state, CookPuttingDown);
    EXPECT_EQ(Cook.tall, 1);
    for (int t = 0; t < 2; ++t) {
        CookTick();
        EXPECT_EQ(KitchenSlot[0], 0);
        EXPECT_NE(WindowAt(100, 40), kDishColour);
    }
    CookTick();
    EXPECT_EQ(Cook.state, CookIdle);
    EXPECT_EQ(KitchenSlot[0], 1);
    EXPECT_EQ(G.PendingDishes, 0);
    EXPECT_EQ(WindowAt(100, 40), kDishColour);
    // Setting the bowl down at slot 0 takes the call balloon away.
    EXPECT_EQ(CallBalloon.shown, 0);
    EXPECT_EQ(WindowAt(140, 40), kBackground);
}

TEST_F(CookTest, TheCookSetsOutOnlyOnAMultipleOfFortyIdleTicks) {
    for (int t = 1; t <= 50; ++t) CookTick();
    EXPECT_EQ(Cook.state, CookIdle);
    G.PendingDishes = 2;  // owed from tick 51 on: the next multiple of 40 is tick 80
    for (int t = 51; t < 80; ++t) {
        CookTick();
        ASSERT_EQ(Cook.state, CookIdle) << t;
    }
    CookTick();
    EXPECT_EQ(Cook.state, CookWalking);
}

TEST_F(CookTest, NothingOwedKeepsTheCookIdle) {
    for (int owed : {0, -2}) {
        ResetCook();
        G.PendingDishes = owed;
        for (int t = 0; t < 400; ++t) {
            CookTick();
            ASSERT_EQ(Cook.state, CookIdle) << owed;
        }
        EXPECT_EQ(Cook.x, 160);
    }
    for (int32_t slot : KitchenSlot) EXPECT_EQ(slot, 0);
}

TEST_F(CookTest, AFullCounterMakesTheCookWaitThenTheLowestFreePlaceIsServed) {
    G.PendingDishes = 1;
    for (int32_t& slot : KitchenSlot) slot = 1;
    for (int t = 0; t < 50; ++t) CookTick();
    EXPECT_EQ(Cook.state, CookIdle);
    KitchenSlot[3] = 0;
    KitchenSlot[2] = 0;
    for (int t = 50; t < 80; ++t) CookTick();
    EXPECT_EQ(Cook.state, CookWalking);
    EXPECT_EQ(Cook.targetSlot, 2);
    // Slot 2 is at x 160, where the cook already stands: it puts down on the next tick.
    CookTick();
    EXPECT_EQ(Cook.state, CookPuttingDown);
    EXPECT_EQ(Cook.x, 160);
}

struct ReactionCase {
    int signal;
    int state;
    uint32_t balloon;  // colour of the balloon picture
    int amount;
};

class ReactionTest : public CookTest, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(ReactionTest, TheBalloonIsDrawnOnTheFirstTickAndRemovedOnTheTwentyFirst) {
    const ReactionCase c = GetParam();
    const int score = G.Score;
    CookSignal(c.signal);
    EXPECT_EQ(Cook.state, c.state);
    EXPECT_EQ(Cook.balloonTimer, 0);
    CookTick();
    EXPECT_EQ(WindowAt(200, 10), c.balloon);  // at (cook x + 32, 0)
    EXPECT_EQ(G.Score, score + c.amount);
    for (int t = 2; t <= 20; ++t) CookTick();
    EXPECT_EQ(WindowAt(200, 10), c.balloon);
    EXPECT_EQ(Cook.state, c.state);
    CookTick();
    EXPECT_EQ(WindowAt(200, 10), kBackground);
    EXPECT_EQ(Cook.state, CookIdle);
    EXPECT_EQ(G.Score, score + c.amount);  // taken once
}

INSTANTIATE_TEST_SUITE_P(Signals, ReactionTest,
                         ::testing::Values(ReactionCase{1, 11, 0x400000, 0}, ReactionCase{2, 12, 0x800000, -500},
                                           ReactionCase{3, 13, 0xC00000, -500},
                                           ReactionCase{4, 14, 0x800000, -5000}));

TEST_F(CookTest, AComplaintWhileTheCookIsBusyIsLostWithItsPenalty) {
    G.Score = 10000;
    for (int state : {int(CookWalking), int(CookPuttingDown), 11, 13}) {
        Cook.state = state;
        Cook.balloonTimer = 5;
        CookSignal(2);
        EXPECT_EQ(Cook.state, state);
        EXPECT_EQ(Cook.balloonTimer, 5);
    }
    // Walking on after the lost signal takes no money either.
    Cook.state = CookWalking;
    Cook.targetSlot = 0;
    CookSignal(3);
    for (int t = 0; t < 12; ++t) CookTick();
    EXPECT_EQ(G.Score, 10000);
}

TEST_F(CookTest, AReactionDoesNotResetTheIdleTimer) {
    for (int t = 0; t < 25; ++t) CookTick();
    CookSignal(1);
    for (int t = 0; t < 21; ++t) CookTick();
    ASSERT_EQ(Cook.state, CookIdle);
    EXPECT_EQ(Cook.timer, 25);
    G.PendingDishes = 1;
    for (int t = 0; t < 15; ++t) CookTick();
    EXPECT_EQ(Cook.state, CookWalking);  // at idle tick 40
}

TEST_F(CookTest, TheCallBalloonIsShownOnceAndHiddenByRestoringItsPlace) {
    ShowCallBalloon(224);
    EXPECT_EQ(CallBalloon.shown, 1);
    EXPECT_EQ(WindowAt(230, 40), kCallColour);
    ShowCallBalloon(128);  // already shown: stays where it is
    EXPECT_EQ(CallBalloon.x, 224);
    EXPECT_EQ(WindowAt(140, 40), kBackground);
    HideCallBalloon();
    EXPECT_EQ(CallBalloon.shown, 0);
    EXPECT_EQ(WindowAt(230, 40), kBackground);
    EXPECT_EQ(WindowAt(287, 63), kBackground);
}

TEST_F(CookTest, TheWallOrnamentChangesFrameEverySixteenTicks) {
    PaintSprite(960, 32, 32, 32, 0x0000A0);
    PaintSprite(992, 32, 32, 32, 0x0000B0);
    WallOrnamentCounter = 0;
    std::vector<uint32_t> shown;
    for (int t = 0; t < 34; ++t) {
        WallOrnamentTick();
        shown.push_back(WindowAt(40, 10));
    }
    for (int t = 0; t < 34; ++t) {
        const uint32_t expected = (t / 16) % 2 == 0 ? 0x0000A0u : 0x0000B0u;
        EXPECT_EQ(shown[t], expected) << t;
    }
}

TEST_F(CookTest, TheTallPictureIsErasedWholeBeforeTheBowlGoesDown) {
    // The tall frames paint the counter cell under the cook; after the bowl goes down that cell
    // holds the bowl and nothing of the cook.
    PaintSprite(800, 96, 32 * 3, 64, 0x00A000);
    KitchenSlot[0] = KitchenSlot[1] = 1;
    G.PendingDishes = 1;
    Cook.state = CookWalking;
    Cook.targetSlot = 2;
    CookTick();
    ASSERT_EQ(Cook.state, CookPuttingDown);
    CookTick();
    EXPECT_EQ(WindowAt(170, 50), 0x00A000u);
    CookTick();
    CookTick();
    EXPECT_EQ(KitchenSlot[2], 1);
    EXPECT_EQ(WindowAt(170, 50), kDishColour);
    EXPECT_EQ(Cook.tall, 0);
}

}  // namespace
