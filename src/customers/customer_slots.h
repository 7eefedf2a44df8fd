// The customer records: one slot per seat, the working tables of the day's floor plan, and the
// day's customer counters.
#pragma once

#include <cstdint>

enum CustomerState : int32_t {
    Empty = 0,
    Arriving = 1,
    Ordering = 2,
    Waiting = 3,
    Eating = 4,
    Leaving = 5,
    Refusing = 11,
    GivingUp = 12,
    Overtaken = 14,
    Provoked = 15,
};

struct CustomerSlotRecord {
    int32_t state = Empty;
    int32_t clock = 0;
    int32_t x = 0, y = 0;
    int32_t type = 0;
    int32_t tolerance = 0;
    int32_t walkoutChance = 0;
    int32_t patience = 0;
    int32_t jealousy = 0;
    int32_t order = 0;
    int32_t seatedAt = 0;
    int32_t payment = 0;
    int32_t hurried = 0;
    int32_t delighted = 0;  // 1 while the delight balloon of this meal is shown (tip due)
};

constexpr int CustomerSlots = 12;
extern CustomerSlotRecord CustomerSlot[CustomerSlots];

// The working tables of the floor plan, copied from the chosen ShopLayout when the shop opens
// (rows past the seat count are empty). Paths are NUL-terminated route scripts of 2-byte tokens.
constexpr int PathSize = 100;
extern char EntryPath[CustomerSlots][PathSize];
extern char ExitPath[CustomerSlots][PathSize];
struct TableCellRecord {
    int32_t column = 0, row = 0;
};
struct BalloonCellRecord {
    int32_t column = 0, row = 0, side = 0;
};
extern TableCellRecord TableCell[CustomerSlots];
extern BalloonCellRecord BalloonCell[CustomerSlots];
extern int32_t TableColumns[6];  // -9 = none

// The day's counters kept with the slots: the seats of the floor plan, the customers who have
// come in today, and the shop day's clock that stamps the seating order.
extern int32_t seatCount;
extern int32_t arrivals;
extern int32_t DayClock;
