#include "customers/customer_slots.h"

CustomerSlotRecord CustomerSlot[CustomerSlots];
int32_t seatCount = 0;
int32_t arrivals = 0;
int32_t DayClock = 0;
