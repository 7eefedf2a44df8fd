/*
 * Storage for the per-seat state that PrepareCustomers resets and the ticks share.
 */
#include "customers/customer_slots.h"

CustomerSlotRecord CustomerSlot[CustomerSlots];
char EntryPath[CustomerSlots][PathSize] = {};
char ExitPath[CustomerSlots][PathSize] = {};
TableCellRecord TableCell[CustomerSlots];
BalloonCellRecord BalloonCell[CustomerSlots];
// AtTableColumn skips -9, so no throw can charge until a floor plan is set.
int32_t TableColumns[6] = {-9, -9, -9, -9, -9, -9};
int32_t seatCount = 0;
int32_t arrivals = 0;
int32_t DayClock = 0;
