// The cook behind the kitchen counter, the counter's four bowl places, the player's call balloon
// and the wall ornament (see cook.h). CookTick is BowlSupplyPhase and WallOrnamentTick
// CornerAnimationPhase, both once per tick of play; CookSignal is how the rest of play complains.
#include "counter/cook.h"

#include "counter/floor.h"
#include "customers/seating.h"
#include "shell/game_state.h"

CookRecord Cook;
int32_t KitchenSlot[4] = {};
CallBalloonRecord CallBalloon;
int32_t WallOrnamentCounter = 0;

namespace {

// Per reaction state 11..14: the balloon picture and the money taken.
struct Reaction {
    int picture;
    int amount;
};
constexpr Reaction Reactions[4] = {
    {0, 0},      // 11: greeting a customer
    {1, -500},   // 12: a customer left unhappy, or a thrown dish was lost
    {2, -500},   // 13: a customer gave up, or the cockroach got out
    {1, -5000},  // 14: the shelf item was used
};

void Idle() {
    Cook.timer += 1;
    Cook.frame = Cook.timer / 10;
    if (Cook.timer % 40 != 0 || G.PendingDishes <= 0) return;
    for (int k = 0; k < 4; ++k) {
        if (KitchenSlot[k] == 0) {
            Cook.targetSlot = k;
            Cook.state = CookWalking;
            Cook.timer = 0;
            return;
        }
    }
    // All four places full: wait for the next multiple of 40.
}

void WalkToSlot() {
    Cook.frame += 1;
    if (Cook.x == 32 * (Cook.targetSlot + 3)) {
        Cook.frame = 0;
        Cook.state = CookPuttingDown;
    }
    if (Cook.x - 96 < 32 * Cook.targetSlot) Cook.x += 8;
    if (Cook.x - 96 > 32 * Cook.targetSlot) Cook.x -= 8;
}

void ShowReaction() {
    plat::Surface& window = plat::Window();
    const Reaction& r = Reactions[Cook.state - 11];
    if (Cook.balloonTimer == 0) {
        MaskedBlit(window, Cook.x + 32, Cook.y, 64, 32, 672 + 64 * r.picture, 64);
        if (r.amount != 0) PayIn(r.amount);
    }
    Cook.balloonTimer += 1;
    if (Cook.balloonTimer > 20) {
        RestoreFromBackground(window, Cook.x + 32, Cook.y, 64, 32);
        Cook.state = CookIdle;
    }
}

}  // namespace

void CookTick() {
    plat::Surface& window = plat::Window();
    const int oldX = Cook.x, oldY = Cook.y;
    switch (Cook.state) {
    case CookIdle:
        Idle();
        break;
    case CookWalking:
        WalkToSlot();
        break;
    case CookPuttingDown:
        Cook.frame += 1;
        if (Cook.frame == 3) {
            G.PendingDishes -= 1;
            Cook.state = CookIdle;
            const int k = Cook.x / 32 - 3;
            if (k >= 0 && k < 4) KitchenSlot[k] = 1;
            // The tall picture covered the counter cell below the cook; the erase restores it
            // before the new bowl goes on it.
            EraseCook(window, oldX, oldY);
            DrawCookSprite(window);
            DrawDish(window, Cook.x, 32);
            if (CallBalloon.shown != 0 && Cook.x / 32 == 3) HideCallBalloon();
            return;
        }
        break;
    case 11:
    case 12:
    case 13:
    case 14:
        ShowReaction();
        break;
    default:
        break;
    }
    RedrawCook(window, oldX, oldY);
}

void CookSignal(int a) {
    if (a < 1 || a > 4) return;
    // A busy cook misses the signal, and the money with it.
    if (Cook.state != CookIdle) return;
    Cook.balloonTimer = 0;
    Cook.state = a + 10;
}

void ShowCallBalloon(int x) {
    if (CallBalloon.shown != 0) return;
    CallBalloon.shown = 1;
    CallBalloon.x = x;
    CallBalloon.y = 32;
    MaskedBlit(plat::Window(), x, 32, 64, 32, 864, 64);
}

void HideCallBalloon() {
    CallBalloon.shown = 0;
    RestoreFromBackground(plat::Window(), CallBalloon.x, CallBalloon.y, 64, 32);
}

void ResetKitchen() {
    // The balloon is forgotten, not erased: the shop's background is drawn fresh for the day.
    CallBalloon.shown = 0;
    G.PendingDishes = 0;
    for (int32_t& slot : KitchenSlot) slot = 0;
}

void ResetCook() {
    Cook.x = 160;
    Cook.y = 0;
    Cook.state = CookIdle;
    Cook.timer = 0;
}

void WallOrnamentTick() {
    plat::Surface& window = plat::Window();
    RestoreAndMaskedBlit(window, 32, 0, 32, 32, 32 * (30 + (WallOrnamentCounter / 16) % 2), 32);
    WallOrnamentCounter += 1;
}

namespace {

// The cook's picture in its state: tall (32 x 64) while it puts a bowl down, else 32 x 32.
struct CookPicture {
    int tall, sx, sy;
};
CookPicture PictureOfCook() {
    if (Cook.state == CookPuttingDown) return {1, 32 * (25 + Cook.frame), 96};
    return {0, 32 * (26 + Cook.frame % 2), 32};
}

}  // namespace

void DrawCookSprite(plat::Surface& dest) {
    const CookPicture p = PictureOfCook();
    Cook.tall = p.tall;
    MaskedBlit(dest, Cook.x, Cook.y, 32, p.tall != 0 ? 64 : 32, p.sx, p.sy);
}

void RedrawCook(plat::Surface& dest, int oldX, int oldY) {
    const CookPicture p = PictureOfCook();
    if (oldX == Cook.x && oldY == Cook.y && p.tall == Cook.tall) {
        // The erase and the draw cover the same rectangle: one pass, left out when it would
        // draw what is there already (the idle cook changes its frame every 10 ticks).
        RestoreAndMaskedBlit(dest, Cook.x, Cook.y, 32, p.tall != 0 ? 64 : 32, p.sx, p.sy);
        return;
    }
    EraseCook(dest, oldX, oldY);
    DrawCookSprite(dest);
}

void EraseCook(plat::Surface& dest, int x, int y) { RestoreFromBackground(dest, x, y, 32, Cook.tall != 0 ? 64 : 32); }
