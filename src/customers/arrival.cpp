// Customers coming in (see arrival.h): the two floor plans with their route scripts, the
// customer kinds, the arrival rule and the path interpreter.
#include "customers/arrival.h"

#include <cstring>

#include "counter/cook.h"
#include "counter/throwing.h"
#include "customers/customer_drawing.h"
#include "customers/customer_slots.h"
#include "customers/day_data.h"
#include "customers/guest.h"
#include "customers/seating.h"
#include "media/sound.h"
#include "screens/day.h"
#include "shell/game_state.h"
#include "shell/random.h"

namespace {

// ---- The floor plans ------------------------------------------------------------------------

// One seat of a floor plan: the way in from the door, the way back out (the same steps listed
// backwards; the walker mirrors every direction), the table a dish must land on, and the cell
// of its balloons with the side the balloon points to.
struct LayoutSeat {
    const char* entryPath;
    const char* exitPath;
    int32_t tableColumn, tableRow;
    int32_t balloonColumn, balloonRow, balloonSide;
};

struct ShopLayoutRecord {
    int32_t seats;
    int32_t tableColumns[6];  // the player's throwing columns; -9 = none
    LayoutSeat seat[CustomerSlots];
};

// The route scripts are code page 932 bytes: 右 89 45, 左 8D B6, 上 8F E3, 下 89 BA, レ 83 8C,
// 終 8F 49; "--" is two ASCII hyphens. Each row's comment shows both paths as they read.
const ShopLayoutRecord SmallShop = {
    8,
    {4, 5, 10, 11, -9, -9},
    {
        // 0: 右右右--下下下下--右終 / 右--下下下下--右レ右右終
        {"\x89\x45\x89\x45\x89\x45--\x89\xBA\x89\xBA\x89\xBA\x89\xBA--\x89\x45\x8F\x49",
         "\x89\x45--\x89\xBA\x89\xBA\x89\xBA\x89\xBA--\x89\x45\x83\x8C\x89\x45\x89\x45\x8F\x49", 4, 6, 3, 5, 0},
        // 1: 右右右--下--右--下終 / 下--右--下--右レ右右終
        {"\x89\x45\x89\x45\x89\x45--\x89\xBA--\x89\x45--\x89\xBA\x8F\x49",
         "\x89\xBA--\x89\x45--\x89\xBA--\x89\x45\x83\x8C\x89\x45\x89\x45\x8F\x49", 4, 4, 2, 3, 1},
        // 2: 右右右右右右右--下下終 / 下下--右右右右右レ右右終
        {"\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45--\x89\xBA\x89\xBA\x8F\x49",
         "\x89\xBA\x89\xBA--\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x83\x8C\x89\x45\x89\x45\x8F\x49", 5, 4, 5, 3, 1},
        // 3: 右右右右右右右右--下下下下--左終 / 左--下下下下--右右右右右右レ右右終
        {"\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45--\x89\xBA\x89\xBA\x89\xBA\x89\xBA--\x8D\xB6\x8F\x49",
         "\x8D\xB6--\x89\xBA\x89\xBA\x89\xBA\x89\xBA--\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x83\x8C\x89\x45\x89\x45\x8F\x49", 5, 6, 6, 5, 0},
        // 4: 右右右右右右右右右--下下下下下--右--上終 / 上--右--下下下下下--右右右右右右右レ右右終
        {"\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45--\x89\xBA\x89\xBA\x89\xBA\x89\xBA\x89\xBA--\x89\x45--\x8F\xE3\x8F\x49",
         "\x8F\xE3--\x89\x45--\x89\xBA\x89\xBA\x89\xBA\x89\xBA\x89\xBA--\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x83\x8C\x89\x45\x89\x45\x8F\x49", 10, 6, 8, 5, 1},
        // 5: 右右右右右右右右右--下下--右終 / 右--下下--右右右右右右右レ右右終
        {"\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45--\x89\xBA\x89\xBA--\x89\x45\x8F\x49",
         "\x89\x45--\x89\xBA\x89\xBA--\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x83\x8C\x89\x45\x89\x45\x8F\x49", 10, 4, 9, 3, 0},
        // 6: 右右右右右右右右右右右右右右--下下--左終 / 左--下下--右右右右右右右右右右右右レ右右終
        {"\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45--\x89\xBA\x89\xBA--\x8D\xB6\x8F\x49",
         "\x8D\xB6--\x89\xBA\x89\xBA--\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x83\x8C\x89\x45\x89\x45\x8F\x49", 11, 4, 12, 3, 0},
        // 7: 右右右右右右右右右右右右右右--下下下--左--下終 / 下--左--下下下--右右右右右右右右右右右右レ右右終
        {"\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45--\x89\xBA\x89\xBA\x89\xBA--\x8D\xB6--\x89\xBA\x8F\x49",
         "\x89\xBA--\x8D\xB6--\x89\xBA\x89\xBA\x89\xBA--\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x83\x8C\x89\x45\x89\x45\x8F\x49", 11, 6, 11, 5, 1},
    },
};

const ShopLayoutRecord LargeShop = {
    12,
    {2, 3, 7, 8, 12, 13},
    {
        // 0: 右--下下下--右--下終 / 下--右--下下下レ--右終
        {"\x89\x45--\x89\xBA\x89\xBA\x89\xBA--\x89\x45--\x89\xBA\x8F\x49",
         "\x89\xBA--\x89\x45--\x89\xBA\x89\xBA\x89\xBA\x83\x8C--\x89\x45\x8F\x49", 2, 6, 1, 5, 0},
        // 1: 右右--下下終 / 下下レ--右右終
        {"\x89\x45\x89\x45--\x89\xBA\x89\xBA\x8F\x49",
         "\x89\xBA\x89\xBA\x83\x8C--\x89\x45\x89\x45\x8F\x49", 2, 4, 0, 3, 1},
        // 2: 右右右右右--下下終 / 下下--右右右レ右右終
        {"\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45--\x89\xBA\x89\xBA\x8F\x49",
         "\x89\xBA\x89\xBA--\x89\x45\x89\x45\x89\x45\x83\x8C\x89\x45\x89\x45\x8F\x49", 3, 4, 3, 3, 1},
        // 3: 右右右右右右--下下下下--左終 / 左--下下下下--右右右右レ右右終
        {"\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45--\x89\xBA\x89\xBA\x89\xBA\x89\xBA--\x8D\xB6\x8F\x49",
         "\x8D\xB6--\x89\xBA\x89\xBA\x89\xBA\x89\xBA--\x89\x45\x89\x45\x89\x45\x89\x45\x83\x8C\x89\x45\x89\x45\x8F\x49", 3, 6, 4, 5, 0},
        // 4: 右右右右右右--下下下下下--右--上終 / 上--右--下下下下下--右右右右レ右右終
        {"\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45--\x89\xBA\x89\xBA\x89\xBA\x89\xBA\x89\xBA--\x89\x45--\x8F\xE3\x8F\x49",
         "\x8F\xE3--\x89\x45--\x89\xBA\x89\xBA\x89\xBA\x89\xBA\x89\xBA--\x89\x45\x89\x45\x89\x45\x89\x45\x83\x8C\x89\x45\x89\x45\x8F\x49", 7, 6, 6, 5, 0},
        // 5: 右右右右右右右--下下終 / 下下--右右右右右レ右右終
        {"\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45--\x89\xBA\x89\xBA\x8F\x49",
         "\x89\xBA\x89\xBA--\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x83\x8C\x89\x45\x89\x45\x8F\x49", 7, 4, 6, 3, 0},
        // 6: 右右右右右右右右右右右--下下下--左--上終 / 上--左--下下下--右右右右右右右右右レ右右終
        {"\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45--\x89\xBA\x89\xBA\x89\xBA--\x8D\xB6--\x8F\xE3\x8F\x49",
         "\x8F\xE3--\x8D\xB6--\x89\xBA\x89\xBA\x89\xBA--\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x83\x8C\x89\x45\x89\x45\x8F\x49", 8, 4, 8, 3, 1},
        // 7: 右右右右右右右右右右右--下下下下下--左--上終 / 上--左--下下下下下--右右右右右右右右右レ右右終
        {"\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45--\x89\xBA\x89\xBA\x89\xBA\x89\xBA\x89\xBA--\x8D\xB6--\x8F\xE3\x8F\x49",
         "\x8F\xE3--\x8D\xB6--\x89\xBA\x89\xBA\x89\xBA\x89\xBA\x89\xBA--\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x83\x8C\x89\x45\x89\x45\x8F\x49", 8, 6, 8, 5, 1},
        // 8: 右右右右右右右右右右右--下下下下--右終 / 右--下下下下--右右右右右右右右右レ右右終
        {"\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45--\x89\xBA\x89\xBA\x89\xBA\x89\xBA--\x89\x45\x8F\x49",
         "\x89\x45--\x89\xBA\x89\xBA\x89\xBA\x89\xBA--\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x83\x8C\x89\x45\x89\x45\x8F\x49", 12, 6, 10, 5, 1},
        // 9: 右右右右右右右右右右右--下下--右終 / 右--下下--右右右右右右右右右レ右右終
        {"\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45--\x89\xBA\x89\xBA--\x89\x45\x8F\x49",
         "\x89\x45--\x89\xBA\x89\xBA--\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x83\x8C\x89\x45\x89\x45\x8F\x49", 12, 4, 11, 3, 0},
        // 10: 右右右右右右右右右右右右右右右--下下終 / 下下--右右右右右右右右右右右右右レ右右終
        {"\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45--\x89\xBA\x89\xBA\x8F\x49",
         "\x89\xBA\x89\xBA--\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x83\x8C\x89\x45\x89\x45\x8F\x49", 13, 4, 14, 3, 0},
        // 11: 右右右右右右右右右右右右右右右右--下下下下--左終 / 左--下下下下--右右右右右右右右右右右右右右レ右右終
        {"\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45--\x89\xBA\x89\xBA\x89\xBA\x89\xBA--\x8D\xB6\x8F\x49",
         "\x8D\xB6--\x89\xBA\x89\xBA\x89\xBA\x89\xBA--\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x89\x45\x83\x8C\x89\x45\x89\x45\x8F\x49", 13, 6, 13, 5, 1},
    },
};

// ---- Customer kinds -------------------------------------------------------------------------

// Each kind's tolerance class, temper class (walk-out chance and patience) and jealousy class,
// 1-based into the four value tables below.
struct TypeRow {
    int toleranceClass, temperClass, jealousyClass;
};
constexpr int CustomerTypeCount = 18;
const TypeRow TypeTable[CustomerTypeCount] = {
    {1, 1, 4}, {1, 1, 1}, {1, 3, 1}, {1, 2, 5}, {1, 4, 2},  {1, 1, 6}, {1, 1, 1}, {1, 3, 3}, {1, 5, 3},
    {1, 2, 7}, {1, 5, 4}, {1, 4, 8}, {1, 6, 4}, {1, 6, 3}, {1, 4, 10}, {1, 7, 9}, {1, 10, 4}, {1, 9, 1},
};
const int32_t ToleranceValues[10] = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
const int32_t WalkoutValues[10] = {0, 10, 20, 30, 20, 30, 40, 30, 40, 100};
const int32_t PatienceValues[10] = {100, 30, 30, 30, 20, 20, 20, 17, 17, 14};  // x 20 ticks
const int32_t JealousyValues[10] = {50, 51, 53, 56, 58, 50, 53, 75, 80, 100};

constexpr int DoorX = -32, DoorY = 64;
constexpr int MinTicksBetweenArrivals = 8;

bool IsHurried(const CustomerSlotRecord& c) { return c.type == 6 || c.hurried == 1; }

// A customer comes in at the door. Nothing is drawn yet: it first appears on its next tick.
void Arrive(int i) {
    CustomerSlotRecord& c = CustomerSlot[i];
    c.hurried = 0;
    c.clock = 0;
    c.payment = 0;
    c.delighted = 0;
    c.state = Arriving;
    c.x = DoorX;
    c.y = DoorY;
    // The day file reader keeps the list and the kinds in range; the test here only guards a
    // record filled by other means.
    int32_t type = arrivals >= 0 && arrivals < 50 ? DayData.customerTypes[arrivals] : 0;
    if (type < 0 || type >= CustomerTypeCount) type = 0;
    c.type = type;
    const TypeRow& row = TypeTable[type];
    c.tolerance = ToleranceValues[row.toleranceClass - 1];
    c.walkoutChance = WalkoutValues[row.temperClass - 1];
    c.patience = PatienceValues[row.temperClass - 1];
    c.jealousy = JealousyValues[row.jealousyClass - 1];
    arrivals += 1;
    G.ticksSinceArrival = 0;
}

// One tick of the way in. False when the seat has been reached: the seating has run and the
// slot's tick is over (nothing drawn, the clock not advanced).
bool WalkEntryPath(int i) {
    CustomerSlotRecord& c = CustomerSlot[i];
    // The fourth step greets the cook; it is sent on all 8 ticks of that step and taken only
    // while the cook is idle.
    if (c.clock / 8 == 3) CookSignal(1);
    const int32_t oldX = c.x, oldY = c.y;
    const RouteToken token = ReadRouteToken(EntryPath[i], c.clock / 8);
    StepAlongRoute(token, false, 4, c.x, c.y);
    if (token == RouteEnd) {
        ReachSeat(i);
        return false;
    }
    RedrawCustomer(i, oldX, oldY);
    c.clock += 1;
    return true;
}

bool AllSeatsEmpty() {
    for (int i = 0; i < seatCount; ++i) {
        if (CustomerSlot[i].state != Empty) return false;
    }
    return true;
}

}  // namespace

RouteToken ReadRouteToken(const char* path, int index) {
    if (index < 0 || 2 * index + 1 >= PathSize) return RouteOther;
    const unsigned char a = static_cast<unsigned char>(path[2 * index]);
    const unsigned char b = static_cast<unsigned char>(path[2 * index + 1]);
    if (a == '-' && b == '-') return RoutePause;
    if (a == 0x89 && b == 0x45) return RouteRight;
    if (a == 0x8D && b == 0xB6) return RouteLeft;
    if (a == 0x8F && b == 0xE3) return RouteUp;
    if (a == 0x89 && b == 0xBA) return RouteDown;
    if (a == 0x83 && b == 0x8C) return RouteRegister;
    if (a == 0x8F && b == 0x49) return RouteEnd;
    return RouteOther;
}

void StepAlongRoute(RouteToken token, bool exitPath, int pixels, int32_t& x, int32_t& y) {
    const int d = exitPath ? -pixels : pixels;
    switch (token) {
    case RouteRight: x += d; break;
    case RouteLeft: x -= d; break;
    case RouteUp: y -= d; break;
    case RouteDown: y += d; break;
    default: break;
    }
}

void PrepareCustomers() {
    SetBusyCursor(true);
    G.InputEnabled = 0;
    SpecialGuest.guestX = -320;
    SpecialGuest.guestY = 64;
    arrivals = 0;
    DayClock = 0;

    const ShopLayoutRecord& layout = DayData.layout == 0 ? SmallShop : LargeShop;
    std::memset(EntryPath, 0, sizeof EntryPath);
    std::memset(ExitPath, 0, sizeof ExitPath);
    for (int i = 0; i < CustomerSlots; ++i) {
        TableCell[i] = TableCellRecord{};
        BalloonCell[i] = BalloonCellRecord{};
        if (i >= layout.seats) continue;  // the small shop's rows 8 to 11 stay empty
        const LayoutSeat& s = layout.seat[i];
        std::strncpy(EntryPath[i], s.entryPath, PathSize - 1);
        std::strncpy(ExitPath[i], s.exitPath, PathSize - 1);
        TableCell[i] = {s.tableColumn, s.tableRow};
        BalloonCell[i] = {s.balloonColumn, s.balloonRow, s.balloonSide};
    }
    seatCount = layout.seats;
    for (int k = 0; k < 6; ++k) TableColumns[k] = layout.tableColumns[k];

    for (int i = 0; i < seatCount; ++i) {
        BombSlot[i].armed = 0;
        CustomerSlot[i].seatedAt = 99;
        CustomerSlot[i].clock = 0;
        CustomerSlot[i].x = -320;
        CustomerSlot[i].y = -320;
        CustomerSlot[i].state = Empty;
        CustomerSlot[i].hurried = 0;
    }
    SpecialGuest.guestState = GuestNone;
    SetBusyCursor(false);
    G.InputEnabled = 1;
}

void CustomersTick() {
    int present = 0;
    for (int i = 0; i < seatCount; ++i) {
        if (CustomerSlot[i].state != Empty) ++present;
    }
    // Per mille per free seat and tick; the fast limit is tested first, so a slow limit below
    // it never applies.
    int chance = 0;
    if (DayData.fastArrivalLimit > present) {
        chance = 5;
    } else if (DayData.slowArrivalLimit >= present) {
        chance = 1;
    }
    G.ticksSinceArrival += 1;
    DayClock += 1;

    // A day whose file names no customers would otherwise never end, since the day ends when
    // its last customer leaves: it ends on its first tick of play instead.
    if (DayClock == 1 && arrivals >= DayData.customerCount && AllSeatsEmpty()) {
        RequestDayEnd();
        return;
    }

    for (int i = 0; i < seatCount; ++i) {
        CustomerSlotRecord& c = CustomerSlot[i];
        if (c.state == Empty && arrivals < DayData.customerCount) {
            const int r = Random() % 1000;
            // At most one customer per tick: the rest of the slots wait for the next tick.
            if (r < chance && G.ticksSinceArrival >= MinTicksBetweenArrivals) {
                Arrive(i);
                return;
            }
        }
        if (c.state == Arriving && !WalkEntryPath(i)) continue;
        RunSeatedStates(i);
    }
}

void WalkExitPath(int i) {
    CustomerSlotRecord& c = CustomerSlot[i];
    const int32_t oldX = c.x, oldY = c.y;
    if (!IsHurried(c)) {
        const RouteToken token = ReadRouteToken(ExitPath[i], c.clock / 8);
        if (token == RouteRegister) {
            if (c.payment == 0) {
                // Nothing to pay: the customer stands its step out without being redrawn.
                c.clock += 1;
                return;
            }
            if (c.clock % 8 == 0) PayIn(c.payment);
        }
        StepAlongRoute(token, true, 4, c.x, c.y);
        if (token == RouteEnd) {
            c.state = Empty;
            CheckDayOver(false);
        }
    } else {
        // Double speed: pauses and the register are skipped on the spot, so nothing is paid.
        RouteToken token = ReadRouteToken(ExitPath[i], c.clock / 4);
        while (token == RouteRegister || token == RoutePause) {
            c.clock += 1;
            token = ReadRouteToken(ExitPath[i], c.clock / 4);
        }
        StepAlongRoute(token, true, 8, c.x, c.y);
        if (token == RouteEnd) {
            c.state = Empty;
            c.x = -10000;
            c.y = -10000;
            CheckDayOver(true);
        }
    }
    RedrawCustomer(i, oldX, oldY);
    c.clock += 1;
}
