// Not built yet: these operations arrive with the issue that builds them; until then they do nothing.
#include "counter/throwing.h"

void PowerBarTick() {}
void DishFlightTick() {}
void BombTick() {}
void ResetThrow() {}
