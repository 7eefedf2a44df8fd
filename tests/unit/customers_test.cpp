// Customers from the door to the door: the floor plans and their route scripts, the arrival rule,
// the walk in and out at both speeds, ordering, waiting, serving, eating, paying, the unhappy
// ways out, overtaking, the day-over check, the status bar, and the frame of every state.
//
// The tests call CustomersTick directly, so only the customers run; every sheet cell is painted
// with its own colour (red = column, green = row), so a pixel of the window tells which frame
// of which sheet row was drawn there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "counter/player.h"
#include "counter/throwing.h"
#include "customers/arrival.h"
#include "customers/customer_drawing.h"
#include "customers/customer_slots.h"
#include "customers/day_data.h"
#include "customers/guest.h"
#include "customers/seating.h"
#include "media/pictures.h"
#include "platform/platform.h"
#include "screens/day.h"
#include "shell/game_state.h"
#include "shell/random.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

constexpr uint32_t kBackground = 0x010203;
constexpr int kNoFrame = -1;

struct Cell {
    int column, row;
};
// Where each seat's entry path ends.
const Cell kSmallSeats[8] = {{3, 6}, {3, 4}, {6, 4}, {6, 6}, {9, 6}, {9, 4}, {12, 4}, {12, 6}};
const Cell kLargeSeats[12] = {{1, 6}, {1, 4}, {4, 4}, {4, 6}, {6, 6}, {6, 4},
                              {9, 4}, {9, 6}, {11, 6}, {11, 4}, {14, 4}, {14, 6}};

// Every cell of both sheets opaque in its own colour.
void PaintCellSheets() {
    for (int row = 0; row < 36; ++row) {
        for (int col = 0; col < 32; ++col) {
            const uint32_t colour = plat::Rgb(col, row, 0x80);
            plat::Fill(WhiteSheet, col * 32, row * 32, 32, 32, colour);
            plat::Fill(BlackSheet, col * 32, row * 32, 32, 32, colour);
        }
    }
}

// The frame column of the sheet cell drawn at this pixel, or kNoFrame when none was.
int FrameAt(const plat::Surface& s, int x, int y) {
    const uint32_t p = s.At(x, y);
    return (p & 0xFF) == 0x80 ? int(p >> 16) : kNoFrame;
}
int SheetRowAt(const plat::Surface& s, int x, int y) { return int((s.At(x, y) >> 8) & 0xFF); }

// Puts the generator where its next draw, taken mod `mod`, is `value`.
void NextDrawIs(int mod, int value) {
    for (uint32_t s = 1;; ++s) {
        RandomState = s;
        if (Random() % mod == value) {
            RandomState = s;
            return;
        }
    }
}

// The state the generator reaches after `draws` more draws, leaving it where it is.
uint32_t StateAfter(int draws) {
    const uint32_t saved = RandomState;
    for (int i = 0; i < draws; ++i) Random();
    const uint32_t after = RandomState;
    RandomState = saved;
    return after;
}

class CustomersTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::MakeSoundFiles(dir.path());
        sim = std::make_unique<Simulation>(dir.path());
        sim->Start();
        OpenShop(0);
    }

    // An open shop with nobody in it. The day has customers still to come but a chance of 0,
    // so nobody arrives and nobody's leaving ends the day unless a test says so.
    void OpenShop(int layout) {
        DayData = DayDataRecord{};
        DayData.layout = layout;
        DayData.customerCount = 10;
        DayData.fastArrivalLimit = 0;
        DayData.slowArrivalLimit = -1;
        PrepareCustomers();
        DayClock = 100;
        G.ticksSinceArrival = 100;
        G.CurrentScene = ShopPlay;
        G.UnhappyLimit = 5;
        G.UnhappyCount = 0;
        G.Score = 0;
        G.DayTakings = 0;
        G.PendingDishes = 0;
        G.CurrentDay = 3;
        PlayerState.x = 480;
        PlayerState.y = 1000;  // far from every cell the customers use
        ThrownDish = ThrownDishRecord{};
        PaintCellSheets();
        plat::Fill(BackgroundSurface, 0, 0, 512, 321, kBackground);
        plat::Fill(plat::Window(), 0, 0, 512, 288, kBackground);
        log().clear();
    }

    const Cell& SeatCell(int i) const { return seatCount == 8 ? kSmallSeats[i] : kLargeSeats[i]; }

    // A customer of `type` in slot i, at its seat, in `state`.
    CustomerSlotRecord& Put(int i, int32_t state, int type = 0) {
        CustomerSlotRecord& c = CustomerSlot[i];
        c = CustomerSlotRecord{};
        c.state = state;
        c.type = type;
        c.x = SeatCell(i).column * 32;
        c.y = SeatCell(i).row * 32;
        c.seatedAt = 99;
        c.tolerance = 10;
        c.patience = 100;
        return c;
    }
    CustomerSlotRecord& AtDoor(int i, int type = 0) {
        CustomerSlotRecord& c = Put(i, Arriving, type);
        c.x = -32;
        c.y = 64;
        return c;
    }
    // A resting dish of `dishType` on slot i's table, `dy` pixels off its row.
    void DishOnTable(int i, int dishType, int dy = 0) {
        ThrownDish.state = Resting;
        ThrownDish.x = TableCell[i].column * 32;
        ThrownDish.y = TableCell[i].row * 32 + dy;
        PlayerState.dishType = dishType;
    }
    void Ticks(int n) {
        for (int k = 0; k < n; ++k) CustomersTick();
    }
    std::vector<std::string>& log() { return sim->backend().log; }
    int Count(const std::string& text) {
        return int(std::count_if(log().begin(), log().end(),
                                 [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

    testing_support::TempDir dir;
    std::unique_ptr<Simulation> sim;
};

// ---- Floor plans ----------------------------------------------------------------------------

struct Route {
    const char* entry;
    const char* exit;
};
const Route kSmallRoutes[8] = {
    {"右右右--下下下下--右終", "右--下下下下--右レ右右終"},
    {"右右右--下--右--下終", "下--右--下--右レ右右終"},
    {"右右右右右右右--下下終", "下下--右右右右右レ右右終"},
    {"右右右右右右右右--下下下下--左終", "左--下下下下--右右右右右右レ右右終"},
    {"右右右右右右右右右--下下下下下--右--上終", "上--右--下下下下下--右右右右右右右レ右右終"},
    {"右右右右右右右右右--下下--右終", "右--下下--右右右右右右右レ右右終"},
    {"右右右右右右右右右右右右右右--下下--左終", "左--下下--右右右右右右右右右右右右レ右右終"},
    {"右右右右右右右右右右右右右右--下下下--左--下終", "下--左--下下下--右右右右右右右右右右右右レ右右終"},
};
const Route kLargeRoutes[12] = {
    {"右--下下下--右--下終", "下--右--下下下レ--右終"},
    {"右右--下下終", "下下レ--右右終"},
    {"右右右右右--下下終", "下下--右右右レ右右終"},
    {"右右右右右右--下下下下--左終", "左--下下下下--右右右右レ右右終"},
    {"右右右右右右--下下下下下--右--上終", "上--右--下下下下下--右右右右レ右右終"},
    {"右右右右右右右--下下終", "下下--右右右右右レ右右終"},
    {"右右右右右右右右右右右--下下下--左--上終", "上--左--下下下--右右右右右右右右右レ右右終"},
    {"右右右右右右右右右右右--下下下下下--左--上終", "上--左--下下下下下--右右右右右右右右右レ右右終"},
    {"右右右右右右右右右右右--下下下下--右終", "右--下下下下--右右右右右右右右右レ右右終"},
    {"右右右右右右右右右右右--下下--右終", "右--下下--右右右右右右右右右レ右右終"},
    {"右右右右右右右右右右右右右右右--下下終", "下下--右右右右右右右右右右右右右レ右右終"},
    {"右右右右右右右右右右右右右右右右--下下下下--左終", "左--下下下下--右右右右右右右右右右右右右右レ右右終"},
};

// Every token of a path is one of the seven, and the path ends with its first 終.
void ExpectWellFormed(const char* path) {
    int k = 0;
    for (; ReadRouteToken(path, k) != RouteEnd; ++k) {
        ASSERT_LT(k, 49) << "no end token";
        ASSERT_NE(ReadRouteToken(path, k), RouteOther) << "token " << k;
    }
    EXPECT_EQ(path[2 * k + 2], '\0');
}

TEST_F(CustomersTest, TheRouteScriptsAreTheFloorPlansInCodePage932) {
    for (int layout : {0, 1}) {
        OpenShop(layout);
        const Route* routes = layout == 0 ? kSmallRoutes : kLargeRoutes;
        ASSERT_EQ(seatCount, layout == 0 ? 8 : 12);
        for (int i = 0; i < seatCount; ++i) {
            SCOPED_TRACE("layout " + std::to_string(layout) + " seat " + std::to_string(i));
            EXPECT_EQ(plat::Cp932ToUtf8(EntryPath[i]), routes[i].entry);
            EXPECT_EQ(plat::Cp932ToUtf8(ExitPath[i]), routes[i].exit);
            ExpectWellFormed(EntryPath[i]);
            ExpectWellFormed(ExitPath[i]);
        }
        for (int i = seatCount; i < CustomerSlots; ++i) {
            EXPECT_EQ(EntryPath[i][0], '\0');
            EXPECT_EQ(ExitPath[i][0], '\0');
        }
    }
}

TEST_F(CustomersTest, TheFloorPlansGiveTheirSeatsTablesAndBalloonsAndTableColumns) {
    OpenShop(0);
    const int smallTables[8][2] = {{4, 6}, {4, 4}, {5, 4}, {5, 6}, {10, 6}, {10, 4}, {11, 4}, {11, 6}};
    const int smallBalloons[8][3] = {{3, 5, 0}, {2, 3, 1}, {5, 3, 1}, {6, 5, 0}, {8, 5, 1}, {9, 3, 0}, {12, 3, 0}, {11, 5, 1}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(TableCell[i].column, smallTables[i][0]) << i;
        EXPECT_EQ(TableCell[i].row, smallTables[i][1]) << i;
        EXPECT_EQ(BalloonCell[i].column, smallBalloons[i][0]) << i;
        EXPECT_EQ(BalloonCell[i].row, smallBalloons[i][1]) << i;
        EXPECT_EQ(BalloonCell[i].side, smallBalloons[i][2]) << i;
    }
    EXPECT_EQ(std::vector<int32_t>(TableColumns, TableColumns + 6), (std::vector<int32_t>{4, 5, 10, 11, -9, -9}));

    OpenShop(1);
    const int largeTables[12][2] = {{2, 6}, {2, 4}, {3, 4}, {3, 6}, {7, 6}, {7, 4},
                                    {8, 4}, {8, 6}, {12, 6}, {12, 4}, {13, 4}, {13, 6}};
    const int largeBalloons[12][3] = {{1, 5, 0}, {0, 3, 1}, {3, 3, 1},  {4, 5, 0},  {6, 5, 0},  {6, 3, 0},
                                      {8, 3, 1}, {8, 5, 1}, {10, 5, 1}, {11, 3, 0}, {14, 3, 0}, {13, 5, 1}};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(TableCell[i].column, largeTables[i][0]) << i;
        EXPECT_EQ(TableCell[i].row, largeTables[i][1]) << i;
        EXPECT_EQ(BalloonCell[i].column, largeBalloons[i][0]) << i;
        EXPECT_EQ(BalloonCell[i].row, largeBalloons[i][1]) << i;
        EXPECT_EQ(BalloonCell[i].side, largeBalloons[i][2]) << i;
    }
    EXPECT_EQ(std::vector<int32_t>(TableColumns, TableColumns + 6), (std::vector<int32_t>{2, 3, 7, 8, 12, 13}));

    // The small shop after the large one: the four extra rows are emptied again.
    OpenShop(0);
    for (int i = 8; i < 12; ++i) EXPECT_EQ(TableCell[i].column, 0);
}

TEST_F(CustomersTest, OpeningTheShopEmptiesEverySeatDisarmsTheBombsAndParksTheGuest) {
    Put(2, Waiting).seatedAt = 5;
    BombSlot[2].armed = 1;
    SpecialGuest.guestState = GuestWaiting;
    SpecialGuest.guestX = 100;
    arrivals = 7;
    OpenShop(0);
    EXPECT_EQ(arrivals, 0);
    EXPECT_EQ(CustomerSlot[2].state, Empty);
    EXPECT_EQ(CustomerSlot[2].seatedAt, 99);
    EXPECT_EQ(CustomerSlot[2].x, -320);
    EXPECT_EQ(BombSlot[2].armed, 0);
    EXPECT_EQ(SpecialGuest.guestState, GuestNone);
    EXPECT_EQ(SpecialGuest.guestX, -320);
    EXPECT_EQ(SpecialGuest.guestY, 64);
}

// Every seat of both shops: the way in ends on the seat, the way out at the door, paying once
// at the register on the way.
TEST_F(CustomersTest, EverySeatIsReachedFromTheDoorAndLeftThroughTheRegister) {
    for (int layout : {0, 1}) {
        OpenShop(layout);
        for (int i = 0; i < seatCount; ++i) {
            SCOPED_TRACE("layout " + std::to_string(layout) + " seat " + std::to_string(i));
            AtDoor(i);
            int ticks = 0;
            while (CustomerSlot[i].state == Arriving && ticks < 500) {
                CustomersTick();
                ++ticks;
            }
            ASSERT_EQ(CustomerSlot[i].state, Ordering);
            EXPECT_EQ(CustomerSlot[i].x, SeatCell(i).column * 32);
            EXPECT_EQ(CustomerSlot[i].y, SeatCell(i).row * 32);

            CustomerSlotRecord& c = Put(i, Leaving);
            c.payment = 500;
            const int32_t scoreBefore = G.Score;
            ticks = 0;
            while (CustomerSlot[i].state == Leaving && ticks < 500) {
                CustomersTick();
                ++ticks;
            }
            EXPECT_EQ(CustomerSlot[i].state, Empty);
            EXPECT_EQ(CustomerSlot[i].x, -32);
            EXPECT_EQ(CustomerSlot[i].y, 64);
            EXPECT_EQ(G.Score, scoreBefore + 500);
        }
    }
}

// ---- Arrivals -------------------------------------------------------------------------------

struct ChanceCase {
    int fast, slow, present;
    int chance;  // per mille
};

TEST_F(CustomersTest, TheArrivalChanceFollowsTheTwoLimits) {
    const ChanceCase cases[] = {
        {3, 5, 0, 5}, {3, 5, 1, 5}, {3, 5, 2, 5}, {3, 5, 3, 1}, {3, 5, 4, 1}, {3, 5, 5, 1}, {3, 5, 6, 0},
        // a slow limit below the fast one never applies
        {3, 2, 2, 5}, {3, 2, 3, 0}, {3, 1, 1, 5},
    };
    for (const ChanceCase& k : cases) {
        for (int r : {k.chance - 1, k.chance}) {
            if (r < 0) continue;
            SCOPED_TRACE("fast " + std::to_string(k.fast) + " slow " + std::to_string(k.slow) + " present " +
                         std::to_string(k.present) + " draw " + std::to_string(r));
            OpenShop(0);
            DayData.fastArrivalLimit = k.fast;
            DayData.slowArrivalLimit = k.slow;
            for (int i = 0; i < k.present; ++i) Put(i, Waiting);
            NextDrawIs(1000, r);  // the first free seat's draw
            CustomersTick();
            const bool arrived = CustomerSlot[k.present].state == Arriving;
            EXPECT_EQ(arrived, r < k.chance);
            EXPECT_EQ(arrivals, arrived ? 1 : 0);
        }
    }
}

TEST_F(CustomersTest, AnArrivalComesInAtTheDoorWithTheTemperOfItsKind) {
    // tolerance, walk-out chance, patience, jealousy of kinds 0..17
    const int values[18][4] = {
        {10, 0, 100, 56},  {10, 0, 100, 50}, {10, 20, 30, 50}, {10, 10, 30, 58}, {10, 30, 30, 51}, {10, 0, 100, 50},
        {10, 0, 100, 50},  {10, 20, 30, 53}, {10, 20, 20, 53}, {10, 10, 30, 53}, {10, 20, 20, 56}, {10, 30, 30, 75},
        {10, 30, 20, 56},  {10, 30, 20, 53}, {10, 30, 30, 100}, {10, 40, 20, 80}, {10, 100, 14, 56}, {10, 40, 17, 50},
    };
    for (int type = 0; type < 18; ++type) {
        SCOPED_TRACE("kind " + std::to_string(type));
        OpenShop(0);
        DayData.fastArrivalLimit = 5;
        DayData.customerTypes[0] = 9;
        DayData.customerTypes[1] = type;
        arrivals = 1;  // the second customer of the day
        CustomerSlot[0].payment = 77;
        CustomerSlot[0].hurried = 1;
        const plat::Surface before = plat::Window();
        NextDrawIs(1000, 0);
        CustomersTick();
        const CustomerSlotRecord& c = CustomerSlot[0];
        ASSERT_EQ(c.state, Arriving);
        EXPECT_EQ(c.type, type);
        EXPECT_EQ(c.x, -32);
        EXPECT_EQ(c.y, 64);
        EXPECT_EQ(c.clock, 0);
        EXPECT_EQ(c.payment, 0);
        EXPECT_EQ(c.hurried, 0);
        EXPECT_EQ(c.tolerance, values[type][0]);
        EXPECT_EQ(c.walkoutChance, values[type][1]);
        EXPECT_EQ(c.patience, values[type][2]);
        EXPECT_EQ(c.jealousy, values[type][3]);
        EXPECT_EQ(arrivals, 2);
        EXPECT_EQ(G.ticksSinceArrival, 0);
        EXPECT_TRUE(plat::Window().pixels == before.pixels);  // it first shows on its next tick
    }
}

TEST_F(CustomersTest, NoArrivalWithin8TicksOfTheLastOne) {
    DayData.fastArrivalLimit = 5;
    G.ticksSinceArrival = 0;  // as at program start, or just after an arrival
    for (int tick = 1; tick <= 8; ++tick) {
        SCOPED_TRACE(tick);
        NextDrawIs(1000, 0);
        CustomersTick();
        EXPECT_EQ(arrivals, tick < 8 ? 0 : 1);
    }
    EXPECT_EQ(CustomerSlot[0].state, Arriving);
}

TEST_F(CustomersTest, AtMostOneArrivalATickAndTheSlotsAfterItWait) {
    DayData.fastArrivalLimit = 5;
    AtDoor(1).clock = 0;
    CustomerSlotRecord& later = AtDoor(5);
    later.clock = 3;
    later.x = -20;
    Put(3, Waiting);
    // Seat 0 draws first and lets nobody in; seat 2 gets the customer.
    for (uint32_t s = 1;; ++s) {
        RandomState = s;
        const int first = Random() % 1000, second = Random() % 1000;
        if (first >= 5 && second < 5) {
            RandomState = s;
            break;
        }
    }
    CustomersTick();
    EXPECT_EQ(CustomerSlot[0].state, Empty);
    EXPECT_EQ(CustomerSlot[1].clock, 1);  // before the arrival: walked
    EXPECT_EQ(CustomerSlot[2].state, Arriving);
    EXPECT_EQ(CustomerSlot[3].clock, 0);  // after it: not run at all
    EXPECT_EQ(later.clock, 3);
    EXPECT_EQ(later.x, -20);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(CustomersTest, OnceEveryoneHasComeNoSeatDrawsForAnArrival) {
    DayData.fastArrivalLimit = 5;
    arrivals = DayData.customerCount;
    Put(0, Waiting);  // keeps the day from ending
    const uint32_t before = RandomState;
    CustomersTick();
    EXPECT_EQ(RandomState, before);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(CustomerSlot[i].state, Empty);
}

TEST_F(CustomersTest, ADayWithoutCustomersEndsOnItsFirstTickOfPlay) {
    for (int count : {0, -3}) {
        SCOPED_TRACE(count);
        OpenShop(0);
        DayData.customerCount = count;
        DayClock = 0;  // as PrepareCustomers leaves it
        CustomersTick();
        EXPECT_EQ(G.CurrentScene, ShutterClose);
    }
    // A day with customers does not end on its first tick.
    OpenShop(0);
    DayClock = 0;
    CustomersTick();
    EXPECT_EQ(G.CurrentScene, ShopPlay);
}

// ---- Walking ---------------------------------------------------------------------------------

TEST_F(CustomersTest, Seat0OfTheSmallShopIsReachedAfter80TicksOfWalking) {
    CustomerSlotRecord& c = AtDoor(0);
    const struct {
        int after;
        int x, y;
    } points[] = {{1, -28, 64}, {24, 64, 64}, {32, 64, 64}, {64, 64, 192}, {72, 64, 192}, {80, 96, 192}};
    int done = 0;
    for (const auto& p : points) {
        Ticks(p.after - done);
        done = p.after;
        SCOPED_TRACE(p.after);
        EXPECT_EQ(c.state, Arriving);
        EXPECT_EQ(c.x, p.x);
        EXPECT_EQ(c.y, p.y);
    }
    EXPECT_EQ(c.clock, 80);
    CustomersTick();  // the 81st tick reaches the seat
    EXPECT_EQ(c.state, Ordering);
    EXPECT_EQ(c.clock, 0);  // the seating ends the slot's tick: no order shown yet
    EXPECT_EQ(c.seatedAt, DayClock);
    EXPECT_EQ(G.PendingDishes, 1);
    EXPECT_GE(c.order, 0);
    EXPECT_LE(c.order, 2);
    EXPECT_EQ(Count("play Duon"), 0);
}

TEST_F(CustomersTest, Seat0OfTheSmallShopIsLeftIn88TicksWith8AtTheRegister) {
    CustomerSlotRecord& c = Put(0, Leaving);
    c.payment = 500;
    for (int tick = 1; tick <= 88; ++tick) {
        CustomersTick();
        ASSERT_EQ(c.state, Leaving) << tick;
        if (tick >= 64 && tick <= 72) {  // it reaches the register on tick 64 and stands there 8
            EXPECT_EQ(c.x, 32) << tick;
            EXPECT_EQ(c.y, 64) << tick;
            if (tick >= 65) {
                EXPECT_EQ(FrameAt(plat::Window(), 48, 80), 14) << tick;
            }
        }
        EXPECT_EQ(G.Score, tick >= 65 ? 500 : 0) << tick;  // paid on the register's first tick
    }
    EXPECT_EQ(c.x, -32);
    EXPECT_EQ(Count("play Tyarin"), 1);
    CustomersTick();
    EXPECT_EQ(c.state, Empty);
    EXPECT_EQ(c.x, -32);
    EXPECT_EQ(c.y, 64);
}

TEST_F(CustomersTest, WithNothingToPayTheCustomerStandsAtTheRegisterUndrawn) {
    CustomerSlotRecord& c = Put(0, Leaving);
    c.clock = 63;  // the last tick of the step before the register
    c.x = 36;
    c.y = 64;
    CustomersTick();
    ASSERT_EQ(c.x, 32);
    const int shown = FrameAt(plat::Window(), 48, 80);
    plat::Fill(plat::Window(), 32, 64, 32, 32, 0x445566);
    Ticks(8);
    EXPECT_EQ(c.clock, 72);
    EXPECT_EQ(c.x, 32);
    EXPECT_EQ(plat::Window().At(48, 80), 0x445566u);  // not redrawn while it stands there
    EXPECT_NE(shown, 14);
    EXPECT_EQ(G.Score, 0);
    EXPECT_EQ(Count("play Tyarin") + Count("play Bi"), 0);
}

TEST_F(CustomersTest, AHurriedCustomerLeavesSeat0In32TicksWithoutPausesOrTheRegister) {
    for (int type : {6, 17}) {
        SCOPED_TRACE(type);
        OpenShop(0);
        CustomerSlotRecord& c = Put(0, Leaving, type);
        c.hurried = type == 17 ? 1 : 0;
        c.payment = 5000;
        std::vector<int> frames;
        for (int tick = 1; tick <= 32; ++tick) {
            const int32_t oldX = c.x, oldY = c.y;
            CustomersTick();
            ASSERT_EQ(c.state, Leaving) << tick;
            EXPECT_EQ(std::abs(c.x - oldX) + std::abs(c.y - oldY), 8) << tick;  // 8 px every tick
            // The frame is the walking frame of the token being walked: left along the counter
            // row and the floor, up the column; never a pause or the register pose.
            const RouteToken token = ReadRouteToken(ExitPath[0], (c.clock - 1) / 4);
            if (c.x + 28 < 0) continue;  // the last steps are outside the window
            const int frame = FrameAt(plat::Window(), c.x + 28, c.y + 16);
            const int step = ((c.clock - 1) / 5) % 4;
            EXPECT_EQ(frame, token == RouteRight ? 10 + step : 14 + step) << tick;
            frames.push_back(frame);
        }
        CustomersTick();
        EXPECT_EQ(c.state, Empty);
        EXPECT_EQ(c.x, -10000);
        EXPECT_EQ(c.y, -10000);
        EXPECT_EQ(G.Score, 0);
        for (int f : {2, 3, 4, 5}) EXPECT_EQ(std::count(frames.begin(), frames.end(), f), 0);
    }
}

TEST_F(CustomersTest, WalkingErasesTheOldPicture) {
    CustomerSlotRecord& c = AtDoor(0);
    Ticks(12);
    ASSERT_EQ(c.x, 16);
    EXPECT_EQ(plat::Window().At(10, 80), kBackground);
    EXPECT_EQ(FrameAt(plat::Window(), 20, 80), 8);
    EXPECT_EQ(SheetRowAt(plat::Window(), 20, 80), 5);
}

// ---- Seated ---------------------------------------------------------------------------------

TEST_F(CustomersTest, TheOrderBalloonShowsFor20TicksThenTheCustomerWaits) {
    CustomerSlotRecord& c = Put(0, Ordering);
    c.order = 2;
    CustomersTick();
    EXPECT_EQ(Count("play Duon"), 1);
    // Balloon cell (3, 5): the side-0 outline under the picture of order 2 (x 256 of row 2).
    EXPECT_EQ(FrameAt(plat::Window(), 100, 170), 8);
    EXPECT_EQ(SheetRowAt(plat::Window(), 100, 170), 2);
    EXPECT_EQ(c.clock, 1);
    Ticks(18);
    EXPECT_EQ(c.state, Ordering);
    CustomersTick();
    EXPECT_EQ(c.state, Waiting);
    EXPECT_EQ(c.clock, 1);  // the wait starts on the same tick
    EXPECT_EQ(plat::Window().At(100, 170), kBackground);
    EXPECT_EQ(Count("play Duon"), 1);
}

TEST_F(CustomersTest, RunOutOfPatienceTheCustomerGivesUpOrOrdersAgain) {
    const struct {
        int walkout, draw;
        int32_t state;
    } cases[] = {{0, 0, GivingUp}, {0, 1, Ordering}, {30, 30, GivingUp}, {30, 31, Ordering}, {100, 99, GivingUp}};
    for (const auto& k : cases) {
        SCOPED_TRACE("walk-out " + std::to_string(k.walkout) + " draw " + std::to_string(k.draw));
        OpenShop(0);
        CustomerSlotRecord& c = Put(0, Waiting);
        c.patience = 2;
        c.walkoutChance = k.walkout;
        c.clock = 39;
        CustomersTick();
        EXPECT_EQ(c.state, Waiting);  // 40 ticks are not more than the patience
        NextDrawIs(100, k.draw);
        CustomersTick();
        EXPECT_EQ(c.state, k.state);
        // Giving up shows its balloon on this same tick; ordering again waits for the next.
        EXPECT_EQ(c.clock, k.state == GivingUp ? 1 : 0);
    }
}

TEST_F(CustomersTest, GivingUpTakes20TicksAndCountsAsUnhappy) {
    CustomerSlotRecord& c = Put(0, GivingUp);
    c.seatedAt = 4;
    G.PendingDishes = 2;
    CustomersTick();
    EXPECT_EQ(FrameAt(plat::Window(), 100, 170), 6);  // reaction picture 1 at x 192 of row 3
    EXPECT_EQ(SheetRowAt(plat::Window(), 100, 170), 3);
    Ticks(18);
    EXPECT_EQ(c.state, GivingUp);
    CustomersTick();
    EXPECT_EQ(c.state, Leaving);
    EXPECT_EQ(c.clock, 0);
    EXPECT_EQ(c.seatedAt, 99);
    EXPECT_EQ(G.PendingDishes, 1);
    EXPECT_EQ(G.UnhappyCount, 1);
    EXPECT_EQ(plat::Window().At(100, 170), kBackground);
}

TEST_F(CustomersTest, TheSpecialOrderCustomerGivesUpAtOnceAndIsNotCountedUnhappy) {
    CustomerSlotRecord& c = Put(0, Waiting, 17);
    c.patience = 1;
    c.walkoutChance = 40;
    c.clock = 20;
    G.PendingDishes = 1;
    NextDrawIs(100, 0);
    CustomersTick();
    EXPECT_EQ(c.state, Leaving);
    EXPECT_EQ(c.clock, 0);
    EXPECT_EQ(c.x, 96);  // walks from the next tick on
    EXPECT_EQ(c.seatedAt, 99);
    EXPECT_EQ(G.PendingDishes, 0);
    EXPECT_EQ(G.UnhappyCount, 0);
    EXPECT_EQ(plat::Window().At(100, 170), kBackground);  // no balloon
    CustomersTick();
    EXPECT_EQ(c.x, 92);  // normal speed
}

TEST_F(CustomersTest, ADishWithin16PixelsOfTheTableRowServes) {
    const struct {
        int dy;
        bool served, delighted;
    } cases[] = {{0, true, true}, {16, true, false}, {-16, true, false}, {17, false, false}, {-17, false, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.dy);
        OpenShop(0);
        CustomerSlotRecord& c = Put(0, Waiting);
        c.order = 1;
        DishOnTable(0, 1, k.dy);
        CustomersTick();
        EXPECT_EQ(c.state, k.served ? Eating : Waiting);
        EXPECT_EQ(ThrownDish.state, k.served ? DishNone : Resting);
        EXPECT_EQ(c.delighted, k.delighted ? 1 : 0);
        if (!k.served) continue;
        EXPECT_EQ(c.payment, 500);
        EXPECT_EQ(c.clock, 1);  // the meal starts on the tick the dish is taken
        EXPECT_EQ(Count("play Zuru"), 1);
        const int balloon = FrameAt(plat::Window(), 100, 170);
        if (k.delighted) {
            EXPECT_TRUE(balloon == 12 || balloon == 14) << balloon;  // delight picture 4 or 5
        } else {
            EXPECT_EQ(balloon, kNoFrame);
        }
        // 18 ticks of eating in all, then the tip for a delighted customer and out.
        Ticks(16);
        EXPECT_EQ(c.state, Eating);
        CustomersTick();
        EXPECT_EQ(c.state, Leaving);
        EXPECT_EQ(c.clock, 1);  // the way out starts on the same tick
        EXPECT_EQ(G.Score, k.delighted ? 500 : 0);
        EXPECT_EQ(c.payment, 500);
        EXPECT_EQ(plat::Window().At(100, 170), kBackground);
    }
}

TEST_F(CustomersTest, AServedCustomerStillEatsWhenItsPatienceRanOutOnThatTick) {
    CustomerSlotRecord& c = Put(0, Waiting);
    c.patience = 1;
    c.walkoutChance = 100;
    c.clock = 20;
    c.order = 0;
    DishOnTable(0, 0);
    CustomersTick();
    EXPECT_EQ(c.state, Eating);
    EXPECT_EQ(ThrownDish.state, DishNone);
}

TEST_F(CustomersTest, AWrongDishIsAcceptedWithToleranceOneChancesInAHundred) {
    for (int draw : {0, 10, 11, 99}) {
        SCOPED_TRACE(draw);
        OpenShop(0);
        CustomerSlotRecord& c = Put(0, Waiting);
        c.order = 0;
        G.PendingDishes = 1;
        DishOnTable(0, 2);
        NextDrawIs(100, draw);
        CustomersTick();
        if (draw <= 10) {
            EXPECT_EQ(c.state, Eating);
            continue;
        }
        EXPECT_EQ(c.state, Refusing);
        EXPECT_EQ(ThrownDish.state, Resting);  // the dish is left lying
        EXPECT_EQ(FrameAt(plat::Window(), 100, 170), 4);  // refusal picture at x 128 of row 3
        Ticks(19);
        EXPECT_EQ(c.state, Leaving);
        EXPECT_EQ(c.seatedAt, 99);
        EXPECT_EQ(G.PendingDishes, 0);
        EXPECT_EQ(G.UnhappyCount, 1);
    }
}

TEST_F(CustomersTest, ServingOvertakesWaitingCustomersSeatedEarlierEachWithItsOwnChance) {
    CustomerSlotRecord& jealous = Put(0, Waiting);
    jealous.seatedAt = 1;
    jealous.jealousy = 100;
    CustomerSlotRecord& calm = Put(1, Waiting);
    calm.seatedAt = 2;
    calm.jealousy = 0;
    CustomerSlotRecord& served = Put(2, Waiting);
    served.seatedAt = 3;
    served.order = 0;
    CustomerSlotRecord& after = Put(3, Waiting);  // a later slot, seated earlier
    after.seatedAt = 1;
    after.jealousy = 100;
    CustomerSlotRecord& special = Put(4, Waiting, 17);
    special.seatedAt = 0;
    special.jealousy = 100;
    CustomerSlotRecord& same = Put(5, Waiting);  // stamped alike: never
    same.seatedAt = 3;
    same.jealousy = 100;
    CustomerSlotRecord& ordering = Put(6, Ordering);  // not waiting: never
    ordering.seatedAt = 0;
    ordering.jealousy = 100;
    DishOnTable(2, 0, 16);  // off the row: no delight balloon, whose picture is drawn too
    // One draw for each of slots 0, 1 and 3, then the one free seat's arrival draw.
    const uint32_t expected = StateAfter(4);
    CustomersTick();
    EXPECT_EQ(served.state, Eating);
    EXPECT_EQ(jealous.state, Overtaken);
    EXPECT_EQ(jealous.clock, 0);  // before the served slot: handled on the next tick
    EXPECT_EQ(after.state, Overtaken);
    EXPECT_EQ(after.clock, 1);  // after it: handled on this same tick
    EXPECT_EQ(calm.state, Waiting);
    EXPECT_EQ(special.state, Waiting);
    EXPECT_EQ(same.state, Waiting);
    EXPECT_EQ(ordering.state, Ordering);
    EXPECT_EQ(RandomState, expected);
}

TEST_F(CustomersTest, OvertakenCustomersLeaveUnhappyAfter20Ticks) {
    CustomerSlotRecord& c = Put(0, Overtaken);
    c.seatedAt = 1;
    G.PendingDishes = 1;
    CustomersTick();
    EXPECT_EQ(FrameAt(plat::Window(), 100, 170), 8);  // overtaken picture at x 256 of row 3
    Ticks(19);
    EXPECT_EQ(c.state, Leaving);
    EXPECT_EQ(c.seatedAt, 99);
    EXPECT_EQ(G.PendingDishes, 0);
    EXPECT_EQ(G.UnhappyCount, 1);
}

TEST_F(CustomersTest, TheSpecialOrderCustomerTakesOnlyThePlainBowlForOrder3) {
    const struct {
        int order, dish;
        int32_t state;
    } cases[] = {{3, 9, Eating}, {3, 0, Provoked}, {5, 9, Provoked}, {7, 6, Provoked}};
    for (const auto& k : cases) {
        SCOPED_TRACE("order " + std::to_string(k.order) + " dish " + std::to_string(k.dish));
        OpenShop(0);
        CustomerSlotRecord& c = Put(0, Waiting, 17);
        c.order = k.order;
        DishOnTable(0, k.dish);
        CustomersTick();
        EXPECT_EQ(c.state, k.state);
        EXPECT_EQ(c.clock, 0);  // the slot's tick ends either way
        EXPECT_EQ(ThrownDish.state, k.state == Eating ? DishNone : Resting);
        if (k.state == Eating) {
            EXPECT_EQ(c.payment, 5000);
        }
    }
}

TEST_F(CustomersTest, AProvokedCustomerLeavesABombAndHurriesOut) {
    CustomerSlotRecord& c = Put(0, Provoked, 17);
    c.seatedAt = 2;
    G.PendingDishes = 1;
    CustomersTick();
    EXPECT_EQ(FrameAt(plat::Window(), 100, 170), 10);  // provoked picture at x 320 of row 3
    Ticks(18);
    EXPECT_EQ(BombSlot[0].armed, 0);
    CustomersTick();
    EXPECT_EQ(c.state, Leaving);
    EXPECT_EQ(c.hurried, 1);
    EXPECT_EQ(c.clock, 0);
    EXPECT_EQ(BombSlot[0].armed, 1);
    EXPECT_EQ(G.PendingDishes, 1);  // the bomb stands in for the order
    EXPECT_EQ(G.UnhappyCount, 1);
    EXPECT_EQ(plat::Window().At(100, 170), kBackground);
    Ticks(32);
    EXPECT_EQ(c.state, Leaving);
    CustomersTick();
    EXPECT_EQ(c.state, Empty);
}

TEST_F(CustomersTest, TheBombCustomerOrdersNothingPaysNothingAndLeavesABomb) {
    CustomerSlotRecord& c = AtDoor(0, 6);
    Ticks(81);
    EXPECT_EQ(c.state, Leaving);
    EXPECT_EQ(c.seatedAt, 99);
    EXPECT_EQ(BombSlot[0].armed, 1);
    EXPECT_EQ(G.PendingDishes, 1);
    EXPECT_EQ(Count("play Duon"), 0);
    Ticks(33);
    EXPECT_EQ(c.state, Empty);
    EXPECT_EQ(G.Score, 0);
    EXPECT_EQ(Count("play Tyarin"), 0);
}

TEST_F(CustomersTest, AnOrdinaryCustomerIsStampedWithTheDayClockAndTheSpecialOrderOneMovesItOn) {
    CustomerSlotRecord& special = AtDoor(0, 17);
    special.clock = 80;
    special.x = 96;
    special.y = 192;
    CustomerSlotRecord& other = AtDoor(1);
    other.clock = 72;  // the end of seat 1's path
    other.x = 96;
    other.y = 128;
    CustomersTick();
    EXPECT_EQ(special.state, Ordering);
    EXPECT_GE(special.order, 3);
    EXPECT_LE(special.order, 7);
    EXPECT_EQ(special.seatedAt, 101);
    EXPECT_EQ(other.state, Ordering);
    EXPECT_EQ(other.seatedAt, 102);  // seated later than the special-order customer
    EXPECT_EQ(DayClock, 102);
    EXPECT_EQ(G.PendingDishes, 2);
}

TEST_F(CustomersTest, TheFifthUnhappyCustomerReachesTheLimitOnThatTick) {
    G.UnhappyCount = 4;
    CustomerSlotRecord& c = Put(0, Refusing);
    c.clock = 19;
    CustomersTick();
    EXPECT_EQ(G.UnhappyCount, 5);
    EXPECT_EQ(G.UnhappyCount >= G.UnhappyLimit, true);
}

// ---- The day-over check ---------------------------------------------------------------------

TEST_F(CustomersTest, TheLastCustomerOutEndsTheDayUnlessAHurriedOneLeavesABombBehind) {
    const struct {
        int type;
        bool bomb, allCame, otherPresent;
        bool ends, pending;
    } cases[] = {
        {0, false, true, false, true, false},  {0, true, true, false, true, false},
        {6, false, true, false, true, false},  {6, true, true, false, false, true},
        {0, false, false, false, false, false}, {0, false, true, true, false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE("type " + std::to_string(k.type) + (k.bomb ? " bomb" : "") + (k.allCame ? " all came" : "") +
                     (k.otherPresent ? " other present" : ""));
        OpenShop(0);
        DayOverPending = 0;
        if (k.allCame) arrivals = DayData.customerCount;
        if (k.bomb) BombSlot[3].armed = 1;
        if (k.otherPresent) Put(5, Waiting);
        CustomerSlotRecord& c = Put(0, Leaving, k.type);
        // one step from the door, on the token before the end
        c.x = -32;
        c.y = 64;
        c.clock = k.type == 6 ? 4 * 11 : 8 * 11;
        CustomersTick();
        EXPECT_EQ(c.state, Empty);
        EXPECT_EQ(G.CurrentScene, k.ends ? ShutterClose : ShopPlay);
        EXPECT_EQ(DayOverPending, k.pending ? 1 : 0);
    }
}

// ---- Money and the status bar ---------------------------------------------------------------

TEST_F(CustomersTest, PayInAddsToTheDayAndTheGameWithTheRightSound) {
    G.Score = 1000;
    G.DayTakings = 500;
    PayIn(500);
    EXPECT_EQ(G.Score, 1500);
    EXPECT_EQ(G.DayTakings, 1000);
    EXPECT_EQ(Count("play Tyarin"), 1);
    PayIn(-5000);
    EXPECT_EQ(G.Score, -3500);
    EXPECT_EQ(G.DayTakings, -4000);
    PayIn(0);
    EXPECT_EQ(Count("play Bi"), 2);
    EXPECT_EQ(Count("play Tyarin"), 1);
}

TEST_F(CustomersTest, TheStatusBarShowsTheMarksAndTheMoney) {
    const uint32_t off = 0x0A0B0C, on = 0x0D0E0F, strip = 0x112233, minus = 0x445566;
    plat::Fill(WhiteSheet, 640, 80, 16, 16, off);
    plat::Fill(WhiteSheet, 656, 80, 16, 16, on);
    plat::Fill(WhiteSheet, 420, 1125, 92, 22, strip);
    for (int d = 0; d < 10; ++d) plat::Fill(WhiteSheet, 32 + 10 * d, 32, 10, 22, plat::Rgb(200, 10 * d, 1));
    plat::Fill(WhiteSheet, 142, 32, 10, 22, minus);
    G.UnhappyLimit = 5;
    G.UnhappyCount = 2;
    G.Score = -1500;
    plat::Surface target(512, 288, kBackground);
    DrawStatusBar(target);
    for (int i = 0; i < 6; ++i) {
        const uint32_t expected = i < 2 ? on : i < 5 ? off : kBackground;
        EXPECT_EQ(target.At(32 + 16 * i + 8, 277), expected) << "mark " << i;
    }
    // "   -1500": blanks show the shop's own strip, then the sign and the digits.
    const uint32_t money[8] = {strip, strip, strip, minus, plat::Rgb(200, 10, 1), plat::Rgb(200, 50, 1),
                               plat::Rgb(200, 0, 1), plat::Rgb(200, 0, 1)};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(target.At(420 + 10 * k + 5, 262), money[k]) << "place " << k;
}

TEST_F(CustomersTest, TheDateOnTheStatusBarIsPlacedByItsLength) {
    const struct {
        int day;
        const char* text;
        int x;
    } cases[] = {{9, " 8 \x8C\x8E 9 \x93\xFA ", 155}, {10, " 8 \x8C\x8E 10 \x93\xFA ", 149}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.day);
        G.CurrentDay = k.day;
        G.UnhappyLimit = 0;
        plat::Surface drawn(512, 288, kBackground);
        DrawStatusBar(drawn);
        plat::Surface expected(512, 288, kBackground);
        plat::DrawText(expected, k.x, 265, k.text, plat::Font{plat::Face::Mincho, 25, 900, true}, plat::Rgb(128, 0, 0));
        int red = 0;
        for (int y = 265; y < 288; ++y) {
            for (int x = 0; x < 420; ++x) {
                ASSERT_EQ(drawn.At(x, y), expected.At(x, y)) << x << "," << y;
                if (drawn.At(x, y) == plat::Rgb(128, 0, 0)) ++red;
            }
        }
        EXPECT_GT(red, 0);
    }
}

// ---- Frames ---------------------------------------------------------------------------------

struct FrameCase {
    int layout, slot;
    int32_t state;
    int clock;
    int expected;
};

TEST_F(CustomersTest, EveryStateShowsItsFrame) {
    const FrameCase cases[] = {
        // walking in on seat 0: right 6, 7, 8, 9 changing every 5 ticks, across tokens
        {0, 0, Arriving, 0, 6}, {0, 0, Arriving, 4, 6}, {0, 0, Arriving, 5, 7}, {0, 0, Arriving, 10, 8},
        {0, 0, Arriving, 15, 9}, {0, 0, Arriving, 20, 6},
        // the pause between right and down, then walking down
        {0, 0, Arriving, 24, 3}, {0, 0, Arriving, 31, 3}, {0, 0, Arriving, 32, 20}, {0, 0, Arriving, 80, 0},
        // the pause between down and left on seat 3's way in; up at the end of seat 4's
        {0, 3, Arriving, 8 * 13, 4}, {0, 4, Arriving, 8 * 18, 14 + (8 * 18 / 5) % 4},
        // the way out of seat 0: left, the pause between left and up, up, the register
        {0, 0, Leaving, 0, 10}, {0, 0, Leaving, 8, 5}, {0, 0, Leaving, 16, 14 + 3}, {0, 0, Leaving, 64, 14},
        {0, 0, Leaving, 71, 14}, {0, 0, Leaving, 72, 10 + 14 % 4},
        // seat 4's way out begins by walking down, then pauses between down and left
        {0, 4, Leaving, 0, 18}, {0, 4, Leaving, 8, 4},
        // large seat 0: the pause between the register and a step is no turn
        {1, 0, Leaving, 8 * 8, 0}, {1, 0, Leaving, 8 * 7, 14},
        // seated: second pose and first pose every 4 ticks
        {0, 0, Waiting, 0, 22}, {0, 0, Waiting, 4, 0}, {0, 2, Waiting, 0, 23}, {0, 2, Waiting, 3, 23},
        {0, 2, Waiting, 4, 1}, {0, 2, Ordering, 8, 23}, {0, 5, Ordering, 4, 0}, {0, 6, Waiting, 4, 1},
        // eating: two frames for 12 ticks, then the third
        {0, 2, Eating, 0, 27}, {0, 2, Eating, 1, 28}, {0, 2, Eating, 11, 28}, {0, 2, Eating, 12, 29},
        {0, 2, Eating, 17, 29}, {0, 0, Eating, 0, 24}, {0, 0, Eating, 3, 25}, {0, 0, Eating, 14, 26},
        // everything else
        {0, 0, Refusing, 3, 0}, {0, 0, GivingUp, 3, 0}, {0, 0, Provoked, 3, 0}, {0, 0, Overtaken, 3, 0},
        {0, 0, Empty, 0, 0},
    };
    for (const FrameCase& k : cases) {
        SCOPED_TRACE("layout " + std::to_string(k.layout) + " slot " + std::to_string(k.slot) + " state " +
                     std::to_string(k.state) + " clock " + std::to_string(k.clock));
        if (seatCount != (k.layout == 0 ? 8 : 12)) OpenShop(k.layout);
        CustomerSlotRecord& c = Put(k.slot, k.state, 3);
        c.clock = k.clock;
        plat::Surface target(64, 64, kBackground);
        DrawCustomerSprite(target, k.slot, 16, 16);
        EXPECT_EQ(FrameAt(target, 32, 32), k.expected);
        EXPECT_EQ(SheetRowAt(target, 32, 32), 3 + 5);
        EXPECT_EQ(target.At(8, 8), kBackground);
    }
}

TEST_F(CustomersTest, AWalkerShowsFramesOneTickAtATime) {
    CustomerSlotRecord& c = AtDoor(0);
    std::vector<int> frames;
    for (int tick = 0; tick < 12; ++tick) {
        CustomersTick();
        frames.push_back(FrameAt(plat::Window(), c.x + 30, c.y + 16));
    }
    EXPECT_EQ(frames, (std::vector<int>{6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 8, 8}));
    Ticks(12);  // to the pause between right and down
    for (int tick = 0; tick < 8; ++tick) {
        CustomersTick();
        EXPECT_EQ(FrameAt(plat::Window(), 80, 80), 3) << tick;
    }
}

TEST_F(CustomersTest, TheTurningFrameComesFromTheTokensAroundThePause) {
    const struct {
        const char* path;
        int index;
        bool exit;
        int frame;
    } cases[] = {
        {"右--上", 1, false, 2}, {"上--右", 1, false, 2}, {"右--下", 1, false, 3}, {"下--右", 1, false, 3},
        {"左--下", 1, false, 4}, {"左--上", 1, false, 5}, {"右--右", 1, false, 0}, {"右--終", 1, false, 0},
        {"--右", 0, false, 0},   {"右--下", 1, true, 5},  {"左--上", 1, true, 3},  {"右--上", 1, true, 4},
        {"レ--右", 1, true, 0},  {"右", 5, false, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.path) + (k.exit ? " out" : " in"));
        // The tokens are read from a 100-byte path row, as the floor plans are stored.
        const std::string cp932 = [&] {
            std::string out;
            const std::string utf8 = k.path;
            for (size_t i = 0; i < utf8.size();) {
                if (utf8[i] == '-') {
                    out += '-';
                    ++i;
                    continue;
                }
                const std::string ch = utf8.substr(i, 3);
                i += 3;
                if (ch == "右") out += "\x89\x45";
                if (ch == "左") out += "\x8D\xB6";
                if (ch == "上") out += "\x8F\xE3";
                if (ch == "下") out += "\x89\xBA";
                if (ch == "レ") out += "\x83\x8C";
                if (ch == "終") out += "\x8F\x49";
            }
            return out;
        }();
        char row[PathSize] = {};
        std::memcpy(row, cp932.data(), cp932.size());
        EXPECT_EQ(TurningFrame(row, k.index, k.exit), k.frame);
    }
}

TEST_F(CustomersTest, BalloonsDrawTheirOutlineUnderTheirPictureAndEraseToTheBackground) {
    // The picture's left half is transparent, so the outline shows there.
    const uint32_t outline = 0x203040, picture = 0x506070;
    for (int row : {64, 96}) {
        plat::Fill(BlackSheet, 64, row, 64, 32, outline);
        plat::Fill(WhiteSheet, 64, row, 64, 32, outline);
        plat::Fill(BlackSheet, 256, row, 32, 32, 0x000000);
        plat::Fill(WhiteSheet, 256, row, 32, 32, 0xFFFFFF);
        plat::Fill(BlackSheet, 288, row, 32, 32, picture);
        plat::Fill(WhiteSheet, 288, row, 32, 32, picture);
    }
    plat::Surface& window = plat::Window();
    DrawOrderBalloon(160, 96, 1, 2);
    EXPECT_EQ(window.At(170, 110), outline);
    EXPECT_EQ(window.At(200, 110), picture);
    EraseBalloon(160, 96);
    EXPECT_EQ(window.At(170, 110), kBackground);
    EXPECT_EQ(window.At(223, 127), kBackground);
    DrawReactionBalloon(32, 160, 1, 2);
    EXPECT_EQ(window.At(40, 170), outline);
    EXPECT_EQ(window.At(90, 170), picture);
}

}  // namespace
