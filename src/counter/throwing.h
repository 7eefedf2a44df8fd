// The power bar, the thrown dish in flight and at rest, and the bombs' fuses.
#pragma once

// PowerBarPhase: charges the bar while space is held at a table column; throws on release.
void PowerBarTick();

// DishFlightPhase: the dish sliding, settling and resting.
void DishFlightTick();

// BombFusePhase, and once at once from PlaceBomb: counts every armed bomb's fuse.
void BombTick();

// Called by PrepareShop: no power, no dish in flight.
void ResetThrow();
