// The cook, the kitchen counter's four bowl places, the call balloon and the wall ornament.
#pragma once

#include <cstdint>

// 1 while a bowl stands at x 96 + 32k, y 32.
extern int32_t KitchenSlot[4];

// BowlSupplyPhase: one tick of the cook.
void CookTick();

// Asks the cook for reaction a (1 greeting, 2 and 3 complaints costing 500 yen, 4 costing 5000);
// taken only while the cook is idle, otherwise lost with its penalty.
void CookSignal(int a);

// The player's call for bowls, shown at (x, 32) while all four places are empty.
void ShowCallBalloon(int x);
void HideCallBalloon();

// Called by PrepareShop when the shop opens.
void ResetKitchen();
void ResetCook();

// CornerAnimationPhase: the wall ornament's two-frame animation at (32, 0).
void WallOrnamentTick();
