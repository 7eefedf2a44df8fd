// Not built yet: throwing and bombs arrive with the shop-day issue.
#include "counter/throwing.h"

ThrownDishRecord ThrownDish;
int32_t ThrowPower = 0;
BombSlotRecord BombSlot[12];

void PowerBarTick() {}
void DishFlightTick() {}
void BombTick() {}
void ResetThrow() {}
