// Not built yet: the cook arrives with the shop-day issue.
#include "counter/cook.h"

CookRecord Cook;
int32_t KitchenSlot[4] = {};
CallBalloonRecord CallBalloon;
int32_t WallOrnamentCounter = 0;

void CookTick() {}
void CookSignal(int) {}
void ShowCallBalloon(int) {}
void HideCallBalloon() {}
void ResetKitchen() {}
void ResetCook() {}
void WallOrnamentTick() {}
void DrawCookSprite(plat::Surface&) {}
void EraseCook(plat::Surface&, int, int) {}
