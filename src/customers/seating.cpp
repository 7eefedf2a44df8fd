// Not built yet: seating and payment arrive with the shop-day issue.
#include "customers/seating.h"

int32_t DayOverPending = 0;

void PayIn(int) {}
void AddUnhappy() {}
void PlaceBomb(int) {}
void DrawStatusBar(plat::Surface&) {}
void RunSeatedStates(int) {}
void ReachSeat(int) {}
