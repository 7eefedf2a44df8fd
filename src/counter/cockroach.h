// The cockroach that runs along the floor and the spray clouds that squash it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct CockroachRecord {
    int32_t state = 0;  // 0 none, 1 running, 2 squashed
    int32_t x = -100, y = 160;
    int32_t speed = 8;
    int32_t timer = 0;
};
extern CockroachRecord Cockroach;

struct SprayCloudRecord {
    int32_t active = 0;
    int32_t x = 0, y = 0;
};
extern SprayCloudRecord SprayCloud[2];
extern int32_t SprayFrameCounter;  // shared by all clouds; never reset

// CockroachPhase, first handler: moves the spray clouds and tests them against the cockroach.
void SprayTick();

// CockroachPhase, second handler: the cockroach comes out, runs, or lies squashed.
void CockroachTick();

// Called by the player when it sprays: puts spray cloud `slot` at (x, y) and makes it active.
void LaunchSpray(int slot, int x, int y);

// Called by PrepareShop when the shop opens.
void ResetCockroach();
void ClearSprays();

// Pictures, used by the floor's draw wrappers and RecomposeCellWithPests.
void DrawCockroachSprite(plat::Surface& dest, int x, int y);
void DrawSpraySprite(plat::Surface& dest, int x, int y);
