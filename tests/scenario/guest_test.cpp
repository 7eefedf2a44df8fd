// The special guest, in whole shop days run by the simulator: a day file without customers
// sends the guest in on the first tick of play. Its announcement picture and the power bar held
// back meanwhile, its orders one after another, serving them in order or out of it, dishes on
// other tables, the bill paid in one go at the register, its frames, its walk past the player,
// and where the day goes when it has left.
//
// Every picture is painted by the test: the guest's sprite row cell by cell in colours that name
// the frame, the balloons, pictures, dish and player each in a colour of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "counter/cook.h"
#include "counter/player.h"
#include "counter/throwing.h"
#include "customers/customer_slots.h"
#include "customers/day_data.h"
#include "customers/guest.h"
#include "media/pictures.h"
#include "platform/platform.h"
#include "shell/game_state.h"
#include "sim/simulation.h"
#include "sheet_paint.h"
#include "test_support.h"

namespace {

using testing_support::PaintSprite;
using testing_support::WindowAt;

using testing_support::DayFileBytes;
using testing_support::DayFileSpec;
using testing_support::WriteFile;

constexpr uint32_t kBackground = 0x010203;
constexpr uint32_t kOrder[3] = {0x11AA01, 0x11AA02, 0x11AA03};
constexpr uint32_t kRefusal = 0xEE0001;
constexpr uint32_t kPicture[2] = {0x3300FF, 0x3311FF};
constexpr uint32_t kDish = 0xCC00CC;
constexpr uint32_t kPlayer = 0x999901;
constexpr int kNoFrame = -1;

// The guest's sprite row: every frame cell in its own colour (red = frame, green = sheet row).
void PaintGuestRow(int row) {
    for (int f = 0; f < 32; ++f) PaintSprite(32 * f, 32 * row, 32, 32, plat::Rgb(f, row, 0x80));
}

int FrameAt(int x, int y) {
    const uint32_t p = plat::Window().At(x, y);
    return (p & 0xFF) == 0x80 ? int(p >> 16) : kNoFrame;
}
int SheetRowAt(int x, int y) { return int((plat::Window().At(x, y) >> 8) & 0xFF); }
class GuestTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::MakeSoundFiles(dir.path());
        for (int d = 1; d <= 31; ++d) WriteDay(d, GuestDay(1));
        sim = std::make_unique<Simulation>(dir.path());
    }

    // A small-shop day with nobody but the guest.
    static DayFileSpec GuestDay(int dishes, int picture = 0) {
        DayFileSpec d;
        d.customers = {};
        d.guest = 1;
        d.guestPicture = picture;
        d.guestDishes = dishes;
        return d;
    }
    void WriteDay(int day, const DayFileSpec& d) { WriteFile(dir / ("Dat" + std::to_string(day) + ".dat"), DayFileBytes(d)); }

    // Runs the day card and the opening shutter, then paints the play pictures. The guest comes
    // in on the next tick.
    void OpenShop(int day) {
        sim->Start(day);
        for (int k = 0; k < 200 && G.CurrentScene != ShopPlay; ++k) sim->Tick();
        ASSERT_EQ(G.CurrentScene, ShopPlay);
        ASSERT_EQ(SpecialGuest.guestState, GuestNone);
        std::fill(BlackSheet.pixels.begin(), BlackSheet.pixels.end(), 0u);
        std::fill(WhiteSheet.pixels.begin(), WhiteSheet.pixels.end(), 0xFFFFFFu);
        PaintGuestRow(23);
        for (int k = 0; k < 3; ++k) PaintSprite(128 + 64 * k, 64, 64, 32, kOrder[k]);
        PaintSprite(128, 96, 64, 32, kRefusal);
        PaintSprite(960, 224, 64, 64, kPicture[0]);
        PaintSprite(960, 288, 64, 64, kPicture[1]);
        PaintSprite(0, 32, 32, 32, kDish);
        PaintSprite(0, 0, 1024, 32, kPlayer);
        std::fill(BackgroundSurface.pixels.begin(), BackgroundSurface.pixels.end(), kBackground);
        plat::Fill(plat::Window(), 0, 0, plat::kClientWidth, plat::kClientHeight, kBackground);
        sim->backend().log.clear();
    }

    bool TickUntil(const std::function<bool()>& done, int limit = 3000) {
        for (int k = 0; k < limit && !done(); ++k) sim->Tick();
        return done();
    }
    bool Seated() {
        return TickUntil([] { return SpecialGuest.guestState == GuestSittingDown; });
    }
    // Seated, every order given and waiting for its dishes.
    bool WaitingForAll(int orders) {
        return TickUntil([&] { return SpecialGuest.guestState == GuestWaiting && SpecialGuest.ordersTaken == orders; });
    }

    const TableCellRecord& Table() { return TableCell[SpecialGuest.guestSeat]; }
    int BalloonX() { return BalloonCell[SpecialGuest.guestSeat].column * 32; }
    int BalloonY() { return BalloonCell[SpecialGuest.guestSeat].row * 32; }

    // A dish of `type` resting at the table cell (column, row), `dy` pixels off the row.
    void PutDish(int column, int row, int type, int dy = 0) {
        ThrownDish.state = Resting;
        ThrownDish.x = column * 32;
        ThrownDish.y = row * 32 + dy;
        ThrownDish.timer = 0;
        PlayerState.dishType = type;
    }

    // Bowls owed to the kitchen, counting those the cook has already put out: the cook moves
    // one from the first to the second, and nobody takes them here.
    int Owed() { return G.PendingDishes + KitchenSlot[0] + KitchenSlot[1] + KitchenSlot[2] + KitchenSlot[3]; }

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

// ---- Coming in and sitting down ----

TEST_F(GuestTest, TheAnnouncementPictureStaysSixtyTicksAndTheBarWaitsMeanwhile) {
    WriteDay(5, GuestDay(1, 1));
    OpenShop(5);
    ASSERT_TRUE(Seated());
    const int px = BalloonX(), py = BalloonY() - 32;

    // The player charges at a table column away from the picture, space held throughout.
    PlayerStateRecord& p = PlayerState;
    for (int k = 0; k < 6; ++k) {
        const int x = TableColumns[k] * 32;
        if (TableColumns[k] >= 0 && (x + 32 <= px || x >= px + 64)) {
            p.x = x;
            break;
        }
    }
    p.carrying = 1;
    p.dishType = 0;
    p.forceRedraw = 1;
    G.SpaceHeld = 1;

    const auto pictureShown = [&] {
        for (int y = py; y < py + 64; ++y) {
            for (int x = px; x < px + 64; ++x) {
                if (WindowAt(x, y) != kPicture[1]) return false;
            }
        }
        return true;
    };
    for (int t = 1; t <= 59; ++t) {
        sim->Tick();
        ASSERT_EQ(SpecialGuest.guestState, GuestSittingDown) << t;
        EXPECT_TRUE(pictureShown()) << t;
        EXPECT_EQ(ThrowPower, 0) << t;
    }
    EXPECT_EQ(Count("play Duon"), 1);  // its sound, on the first tick

    // The 60th tick takes the picture away and gives the first order on the same tick.
    sim->Tick();
    EXPECT_EQ(SpecialGuest.guestState, GuestOrdering);
    EXPECT_EQ(SpecialGuest.ordersTaken, 1);
    EXPECT_EQ(ThrowPower, 0);
    for (int y = py; y < py + 32; ++y) {
        for (int x = px; x < px + 64; ++x) {
            const bool player = x >= p.x && x < p.x + 32 && y >= p.y && y < p.y + 32;
            ASSERT_EQ(WindowAt(x, y), player ? kPlayer : kBackground) << x << "," << y;
        }
    }
    EXPECT_EQ(WindowAt(px + 40, py + 48), kOrder[SpecialGuest.guestOrders[0]]);

    // Only now does the bar charge.
    sim->Tick();
    EXPECT_EQ(ThrowPower, 16);
    EXPECT_EQ(WindowAt(40, 262), plat::Rgb(0, 255, 255));
}

TEST_F(GuestTest, WalkingPastThePlayerLeavesThePlayersPictureWhole) {
    WriteDay(5, GuestDay(1));
    OpenShop(5);
    // The door row: every seat of the small shop is reached through x 0 .. 64 along y 64.
    PlayerState.x = 0;
    bool seenOverPlayer = false;
    ASSERT_TRUE(TickUntil([&] {
        if (SpecialGuest.guestState == GuestArriving && SpecialGuest.guestX == 8 && SpecialGuest.guestY == 64) {
            seenOverPlayer = FrameAt(24, 80) != kNoFrame && WindowAt(4, 60) == kPlayer;
        }
        return SpecialGuest.guestState == GuestSittingDown;
    }));
    EXPECT_TRUE(seenOverPlayer);  // the guest on top while it passes
    for (int y = 56; y < 88; ++y) {
        for (int x = 0; x < 32; ++x) ASSERT_EQ(WindowAt(x, y), kPlayer) << x << "," << y;
    }
    for (int y = 64; y < 96; ++y) {
        for (int x = 32; x < 64; ++x) ASSERT_EQ(WindowAt(x, y), kBackground) << x << "," << y;
    }
}

// ---- Orders ----

TEST_F(GuestTest, WithThreeDishesAndNoDishThrownItShowsThreeBalloonsInARowThenWaits) {
    WriteDay(5, GuestDay(3));
    OpenShop(5);
    ASSERT_TRUE(Seated());
    const int bx = BalloonX(), by = BalloonY();
    ASSERT_EQ(Owed(), 0);

    // After each tick: the orders given, and which order picture the balloon cell shows.
    int first = -1;
    int shown[200];
    int taken[200];
    for (int t = 0; t < 200; ++t) {
        sim->Tick();
        taken[t] = SpecialGuest.ordersTaken;
        shown[t] = -1;
        for (int k = 0; k < 3; ++k) {
            if (WindowAt(bx + 40, by + 16) == kOrder[k]) shown[t] = k;
        }
        if (first < 0 && taken[t] == 1) first = t;
    }
    ASSERT_GE(first, 0);
    ASSERT_LT(first + 80, 200);
    for (int n = 0; n < 3; ++n) {
        const int from = first + 20 * n;
        SCOPED_TRACE(n);
        EXPECT_EQ(taken[from - 1], n);
        EXPECT_EQ(taken[from], n + 1);
        // Shown for 20 ticks, erased in the 20th; the next one comes on the tick after.
        for (int t = from; t < from + 19; ++t) EXPECT_EQ(shown[t], SpecialGuest.guestOrders[n]) << t;
        EXPECT_EQ(shown[from + 19], -1);
    }
    for (int t = first + 60; t < 200; ++t) {
        EXPECT_EQ(taken[t], 3) << t;
        EXPECT_EQ(shown[t], -1) << t;
    }
    EXPECT_EQ(SpecialGuest.guestState, GuestWaiting);
    EXPECT_EQ(Owed(), 3);
    EXPECT_EQ(Count("play Duon"), 4);  // the picture's sound and one per order
}

TEST_F(GuestTest, ServingItsSecondOrderFirstEndsTheGame) {
    WriteDay(5, GuestDay(3));
    OpenShop(5);
    ASSERT_TRUE(Seated());
    // The dish lands as the second balloon goes, when the guest looks at its table.
    ASSERT_TRUE(TickUntil([] { return SpecialGuest.ordersTaken == 2 && SpecialGuest.guestClock == 19; }));
    SpecialGuestRecord& g = SpecialGuest;
    if (g.guestOrders[1] == g.guestOrders[0]) g.guestOrders[1] = (g.guestOrders[0] + 1) % 3;  // two different dishes
    PutDish(Table().column, Table().row, g.guestOrders[1]);
    sim->Tick();
    EXPECT_EQ(g.guestState, GuestRefusing);
    EXPECT_EQ(g.dishesServed, 0);
    EXPECT_EQ(ThrownDish.state, Resting);  // left lying
    EXPECT_EQ(WindowAt(BalloonX() + 40, BalloonY() + 16), kRefusal);
    for (int t = 2; t <= 19; ++t) {
        sim->Tick();
        ASSERT_EQ(G.CurrentScene, ShopPlay) << t;
    }
    sim->Tick();
    EXPECT_EQ(G.CurrentScene, GameOver);
    EXPECT_EQ(g.ordersTaken, 2);
}

class GuestDishCountTest : public GuestTest, public ::testing::WithParamInterface<int> {};

TEST_P(GuestDishCountTest, ZeroOrOneDishMeansExactlyOneOrder) {
    WriteDay(5, GuestDay(GetParam()));
    OpenShop(5);
    ASSERT_TRUE(WaitingForAll(1));
    for (int t = 0; t < 300; ++t) sim->Tick();
    EXPECT_EQ(SpecialGuest.ordersTaken, 1);
    EXPECT_EQ(SpecialGuest.guestState, GuestWaiting);
    EXPECT_EQ(Owed(), 1);

    PutDish(Table().column, Table().row, SpecialGuest.guestOrders[0]);
    sim->Tick();
    EXPECT_EQ(SpecialGuest.guestState, GuestEating);
    for (int t = 0; t < 17; ++t) sim->Tick();
    EXPECT_EQ(SpecialGuest.guestState, GuestLeaving);
    EXPECT_EQ(SpecialGuest.ordersTaken, 1);
    EXPECT_EQ(SpecialGuest.guestBill, 500);
}

INSTANTIATE_TEST_SUITE_P(Dishes, GuestDishCountTest, ::testing::Values(0, 1));

TEST_F(GuestTest, ItNeverGivesUpAndADishOnAnotherTableDoesNotConcernIt) {
    WriteDay(5, GuestDay(1));
    OpenShop(5);
    ASSERT_TRUE(WaitingForAll(1));
    const int seat = SpecialGuest.guestSeat;
    const int other = (seat + 1) % seatCount;
    ASSERT_FALSE(TableCell[other].column == Table().column && TableCell[other].row == Table().row);
    // The right dish, but on the next seat's table; it is kept from being lost meanwhile.
    PutDish(TableCell[other].column, TableCell[other].row, SpecialGuest.guestOrders[0]);
    for (int t = 0; t < 3000; ++t) {
        ThrownDish.timer = 0;
        sim->Tick();
        ASSERT_EQ(SpecialGuest.guestState, GuestWaiting) << t;
    }
    EXPECT_EQ(ThrownDish.state, Resting);
    EXPECT_EQ(SpecialGuest.ordersTaken, 1);
    EXPECT_EQ(G.UnhappyCount, 0);
    EXPECT_EQ(G.CurrentScene, ShopPlay);

    // On its own table, 17 pixels off the row is still not there; 16 is.
    for (int dy : {17, -17}) {
        PutDish(Table().column, Table().row, SpecialGuest.guestOrders[0], dy);
        sim->Tick();
        EXPECT_EQ(SpecialGuest.guestState, GuestWaiting) << dy;
    }
    PutDish(Table().column, Table().row, SpecialGuest.guestOrders[0], -16);
    sim->Tick();
    EXPECT_EQ(SpecialGuest.guestState, GuestEating);
    EXPECT_EQ(ThrownDish.state, DishNone);
}

// ---- The bill and the way out ----

TEST_F(GuestTest, FourDishesServedInOrderArePaidAsTwoThousandYenInOnePayment) {
    WriteDay(5, GuestDay(4));
    OpenShop(5);
    G.Score = 7000;
    ASSERT_TRUE(WaitingForAll(4));
    SpecialGuestRecord& g = SpecialGuest;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        PutDish(Table().column, Table().row, g.guestOrders[k]);
        sim->Tick();
        EXPECT_EQ(g.guestState, GuestEating);
        EXPECT_EQ(g.dishesServed, k + 1);
        EXPECT_EQ(g.guestBill, 500 * (k + 1));
        EXPECT_EQ(ThrownDish.state, DishNone);
        for (int t = 0; t < 16; ++t) sim->Tick();
        EXPECT_EQ(g.guestState, GuestEating);
        sim->Tick();  // the meal's 18th tick
        EXPECT_EQ(g.guestState, k < 3 ? GuestWaiting : GuestLeaving);
    }
    EXPECT_EQ(G.Score, 7000);
    sim->backend().log.clear();

    // At the register: one payment of the whole bill, and the guest stands there in frame 14.
    int paidAt = -1, payments = 0;
    for (int t = 0; t < 400 && g.guestState == GuestLeaving; ++t) {
        const int before = G.Score;
        sim->Tick();
        if (G.Score != before) {
            ++payments;
            paidAt = t;
            EXPECT_EQ(G.Score, before + 2000);
            EXPECT_EQ(FrameAt(g.guestX + 16, g.guestY + 16), 14);
        }
    }
    EXPECT_EQ(payments, 1);
    EXPECT_GE(paidAt, 0);
    EXPECT_EQ(G.DayTakings, 2000);
    EXPECT_EQ(Count("play Tyarin"), 1);
    EXPECT_EQ(g.guestState, GuestNone);
    EXPECT_EQ(g.guestX, -10000);
    EXPECT_EQ(g.guestY, -10000);
}

struct LeavingCase {
    int day;
    bool lastDayByKey;  // Ctrl+N makes this day the last
    bool tally;         // straight to the tally; otherwise the bonus game
};

class GuestLeavingTest : public GuestTest, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(GuestLeavingTest, OnTheLastDayItsLeavingLeadsToTheTallyOtherwiseToTheBonusGame) {
    const LeavingCase k = GetParam();
    OpenShop(k.day);
    if (k.lastDayByKey) Command(plat::cmd::CtrlN);
    ASSERT_TRUE(WaitingForAll(1));
    PutDish(Table().column, Table().row, SpecialGuest.guestOrders[0]);
    ASSERT_TRUE(TickUntil([] { return SpecialGuest.guestState == GuestLeaving; }));
    ASSERT_TRUE(TickUntil([] { return SpecialGuest.guestState == GuestNone; }));
    if (k.tally) {
        EXPECT_EQ(G.CurrentScene, ShutterClose);
        EXPECT_EQ(G.TallyScore, G.Score - 500);  // the tally will count the day's 500 yen in
        EXPECT_EQ(G.DayTakings, 500);
    } else {
        EXPECT_EQ(G.CurrentScene, MelonTitle);
        EXPECT_EQ(G.DayTakings, 500);  // the tally comes after the bonus game
    }
}

INSTANTIATE_TEST_SUITE_P(Days, GuestLeavingTest,
                         ::testing::Values(LeavingCase{31, false, true}, LeavingCase{5, true, true},
                                           LeavingCase{5, false, false}));

// ---- Its frames ----

TEST_F(GuestTest, TheGuestIsDrawnWithTheCustomersFrameRulesFromItsOwnSheetRow) {
    WriteDay(5, GuestDay(1));
    OpenShop(5);
    SpecialGuestRecord& g = SpecialGuest;
    struct {
        int seat, state, clock, frame;
    } cases[] = {
        {0, GuestArriving, 0, 6},     // 右: walking right
        {0, GuestArriving, 5, 7},
        {0, GuestArriving, 24, 3},    // -- between 右 and 下
        {0, GuestArriving, 32, 20},   // 下: 18 + (32 / 5) mod 4
        {0, GuestOrdering, 0, 22},    // a seat facing right
        {0, GuestWaiting, 4, 0},
        {2, GuestOrdering, 0, 23},    // a seat facing left
        {2, GuestWaiting, 5, 1},
        {2, GuestWaiting, 8, 23},
        {0, GuestEating, 0, 24},
        {0, GuestEating, 11, 25},
        {0, GuestEating, 12, 26},
        {2, GuestEating, 1, 28},
        {2, GuestEating, 17, 29},
        {0, GuestLeaving, 0, 10},     // 右 on the way out: walking left
        {0, GuestLeaving, 8, 5},      // -- between left and up
        {0, GuestLeaving, 64, 14},    // レ, the ninth token
        {0, GuestSittingDown, 3, 0},
        {0, GuestRefusing, 3, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "seat " << k.seat << " state " << k.state << " clock " << k.clock);
        g.guestSeat = k.seat;
        g.guestState = k.state;
        g.guestClock = k.clock;
        DrawGuestSprite(plat::Window(), 256, 192);
        EXPECT_EQ(FrameAt(256, 192), k.frame);
        EXPECT_EQ(FrameAt(287, 223), k.frame);
        EXPECT_EQ(SheetRowAt(256, 192), 23);
    }
    // Guest 2 uses the next row.
    DayData.guest = 2;
    PaintGuestRow(24);
    g.guestState = GuestOrdering;
    g.guestClock = 0;
    g.guestSeat = 0;
    DrawGuestSprite(plat::Window(), 256, 192);
    EXPECT_EQ(SheetRowAt(256, 192), 24);
    EXPECT_EQ(FrameAt(256, 192), 22);
}

}  // namespace
