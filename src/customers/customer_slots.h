// The customer records: one slot per seat, and the day's customer counters.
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
};

constexpr int CustomerSlots = 12;
extern CustomerSlotRecord CustomerSlot[CustomerSlots];

// The day's counters kept with the slots: the seats of the floor plan, the customers who have
// come in today, and the shop day's clock that stamps the seating order.
extern int32_t seatCount;
extern int32_t arrivals;
extern int32_t DayClock;
