// The cockroach that runs along the floor and the spray clouds that squash it.
#pragma once

// CockroachPhase, first handler: moves the spray clouds and tests them against the cockroach.
void SprayTick();

// CockroachPhase, second handler: the cockroach comes out, runs, or lies squashed.
void CockroachTick();

// Called by the player when it sprays: puts spray cloud `slot` at (x, y) and makes it active.
void LaunchSpray(int slot, int x, int y);

// Called by PrepareShop when the shop opens.
void ResetCockroach();
void ClearSprays();
