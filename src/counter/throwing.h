// The power bar, the thrown dish in flight and at rest, and the bombs' fuses.
#pragma once

#include <cstdint>

enum DishState : int32_t { DishNone = 0, Sliding = 1, Resting = 2, Settling = 3 };

struct ThrownDishRecord {
    int32_t state = DishNone;
    int32_t x = 0, y = 0;
    int32_t timer = 0;
};
extern ThrownDishRecord ThrownDish;
extern int32_t ThrowPower;  // 0..320, a multiple of 16 while charging

struct BombSlotRecord {
    int32_t armed = 0;
    int32_t fuse = 0;
};
extern BombSlotRecord BombSlot[12];  // one per seat

// PowerBarPhase: charges the bar while space is held at a table column; throws on release.
void PowerBarTick();

// DishFlightPhase: the dish sliding, settling and resting.
void DishFlightTick();

// BombFusePhase, and once at once from PlaceBomb: counts every armed bomb's fuse.
void BombTick();

// Called by PrepareShop: no power, no dish in flight.
void ResetThrow();
