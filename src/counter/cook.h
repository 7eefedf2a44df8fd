// The cook, the kitchen counter's four bowl places, the call balloon and the wall ornament.
#pragma once

#include <cstdint>

#include "platform/platform.h"

enum CookState : int32_t {
    CookIdle = 0,
    CookWalking = 1,
    CookPuttingDown = 2,
    // 11..14: showing reaction 1..4 (CookSignal value + 10)
};

struct CookRecord {
    int32_t x = 160, y = 0;
    int32_t state = CookIdle;
    int32_t timer = 0;
    int32_t frame = 0;
    int32_t targetSlot = 0;
    int32_t balloonTimer = 0;
    int32_t tall = 0;
};
extern CookRecord Cook;

// 1 while a bowl stands at x 96 + 32k, y 32.
extern int32_t KitchenSlot[4];

// The player's call for bowls.
struct CallBalloonRecord {
    int32_t shown = 0;
    int32_t x = 0, y = 0;
};
extern CallBalloonRecord CallBalloon;

extern int32_t WallOrnamentCounter;  // 0 at program start, never reset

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

// The cook's picture at its position (32 x 32, or 32 x 64 while putting a bowl down), and the
// erase of its last picture at (x, y).
void DrawCookSprite(plat::Surface& dest);
void EraseCook(plat::Surface& dest, int x, int y);
// EraseCook at (oldX, oldY) as it was last drawn, then DrawCookSprite: CookTick's redraw.
void RedrawCook(plat::Surface& dest, int oldX, int oldY);
