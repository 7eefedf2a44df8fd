// Not built yet: these operations arrive with the issue that builds them; until then they do nothing.
#include "counter/cockroach.h"

void SprayTick() {}
void CockroachTick() {}
void LaunchSpray(int, int, int) {}
void ResetCockroach() {}
void ClearSprays() {}
