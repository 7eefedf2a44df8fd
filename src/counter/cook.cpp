// Not built yet: the cook arrives with the shop-day issue; until then these do nothing.
#include "counter/cook.h"

int32_t KitchenSlot[4] = {};

void CookTick() {}
void CookSignal(int) {}
void ShowCallBalloon(int) {}
void HideCallBalloon() {}
void ResetKitchen() {}
void ResetCook() {}
void WallOrnamentTick() {}
