// Not built yet: the cockroach arrives with the events issue.
#include "counter/cockroach.h"

CockroachRecord Cockroach;
SprayCloudRecord SprayCloud[2];
int32_t SprayFrameCounter = 0;

void SprayTick() {}
void CockroachTick() {}
void LaunchSpray(int, int, int) {}
void ResetCockroach() {}
void ClearSprays() {}
void DrawCockroachSprite(plat::Surface&, int, int) {}
void DrawSpraySprite(plat::Surface&, int, int) {}
