// The power bar, the thrown dish and the bombs' fuses (see throwing.h). PowerBarTick runs before
// the customers in every tick and DishFlightTick after them, so a throw and its first slide step
// fall in the same tick, and the customers see a resting dish before it can be lost.
#include "counter/throwing.h"

#include "counter/cook.h"
#include "counter/floor.h"
#include "counter/player.h"
#include "customers/customer_slots.h"
#include "customers/guest.h"
#include "customers/seating.h"
#include "media/sound.h"
#include "platform/platform.h"
#include "screens/day.h"
#include "screens/game_over.h"
#include "shell/game_state.h"
#include "shell/scene.h"

ThrownDishRecord ThrownDish;
int32_t ThrowPower = 0;
BombSlotRecord BombSlot[12];

namespace {

constexpr int MaxPower = 320;
constexpr uint32_t BarColour = plat::Rgb(0, 255, 255);
constexpr int BombLimit = 200;  // ticks of fuse: 10 seconds at the normal tick

int Seats() { return seatCount < 12 ? seatCount : 12; }

bool AtTableColumn(int x) {
    for (int32_t column : TableColumns) {
        if (column != -9 && 32 * column == x) return true;
    }
    return false;
}

// The marks of the held dish's toppings go when the dish leaves the player's hands for good.
void EraseToppingMarks() {
    plat::Surface& window = plat::Window();
    RestoreFromBackground(window, 312, 11, 16, 16);
    RestoreFromBackground(window, 376, 11, 16, 16);
    RestoreFromBackground(window, 440, 11, 16, 16);
}

bool AnyBombArmed() {
    for (int i = 0; i < Seats(); ++i) {
        if (BombSlot[i].armed != 0) return true;
    }
    return false;
}

void Slide() {
    plat::Surface& window = plat::Window();
    PlayerState.ThrowFrame = 1;
    ThrowPower -= 32;
    if (ThrowPower < 0) ThrowPower = 0;
    RestoreFromBackground(window, ThrowPower + 32, 260, 32, 5);  // the bar shrinks by 32 pixels

    const int oldY = ThrownDish.y;
    ThrownDish.y += 16;
    EraseDish(window, ThrownDish.x, oldY);
    DrawDish(window, ThrownDish.x, ThrownDish.y);

    if (ThrowPower == 0) {
        ThrownDish.state = Settling;
        ThrownDish.timer = 0;
        EraseToppingMarks();
        PlayerState.ThrowFrame = 2;
        return;
    }
    // A dish that still has power when it exactly covers a bomb's table puts the bomb out and is
    // gone with it. The loop runs on over the later seats on purpose, as it always has.
    for (int i = 0; i < Seats(); ++i) {
        if (BombSlot[i].armed == 0) continue;
        if (ThrownDish.x != 32 * TableCell[i].column || ThrownDish.y != 32 * TableCell[i].row) continue;
        BombSlot[i].armed = 0;
        ThrownDish.state = DishNone;
        EraseToppingMarks();
        ThrowPower = 0;
        PlayerState.ThrowFrame = 2;
        RestoreFromBackground(window, 32, 260, 287, 13);  // the whole bar
        EraseDish(window, ThrownDish.x, ThrownDish.y);
        if (DayOverPending == 1 && !AnyBombArmed()) RequestDayEnd();
    }
}

}  // namespace

void PowerBarTick() {
    PlayerStateRecord& p = PlayerState;
    if (ThrownDish.state != DishNone || p.carrying == 0 || p.facingX != 0 || p.facingY != 1 || !AtTableColumn(p.x)) {
        return;
    }
    if (G.SpaceHeld != 0) {
        // No charging while the special guest's announcement picture is up.
        if (SpecialGuest.guestState == GuestSittingDown) return;
        p.ThrowFrame = 0;
        p.throwing = 1;
        ThrowPower += 16;
        if (ThrowPower > MaxPower) ThrowPower = MaxPower;
        // Only the newest 16-pixel piece; the bar grows to the right from x 32.
        plat::Fill(plat::Window(), ThrowPower + 16, 260, 16, 5, BarColour);
    } else if (ThrowPower > 0) {
        PlayEffect(9, "P");
        ThrownDish.x = p.x;
        p.carrying = 0;
        ThrownDish.state = Sliding;
        ThrownDish.y = 64;
        DrawDish(plat::Window(), ThrownDish.x, 64);
        p.ThrowFrame = 1;
    }
}

void DishFlightTick() {
    if (ThrownDish.state == Sliding) Slide();

    if (ThrownDish.state == Resting) {
        ThrownDish.timer += 1;
        if (ThrownDish.timer > 20) {
            // Nobody took it: the kitchen owes the bowl again, and the cook complains.
            ThrownDish.state = DishNone;
            EraseDish(plat::Window(), ThrownDish.x, ThrownDish.y);
            G.PendingDishes += 1;
            CookSignal(2);
        }
    }

    // A dish that stopped sliding above counts its first settling tick here, in the same tick.
    if (ThrownDish.state == Settling) {
        ThrownDish.timer += 1;
        if (ThrownDish.timer > 5) {
            ThrownDish.timer = 0;
            ThrownDish.state = Resting;
        }
    }
}

void BombTick() {
    plat::Surface& window = plat::Window();
    for (int i = 0; i < Seats(); ++i) {
        BombSlotRecord& b = BombSlot[i];
        if (b.armed == 0) continue;
        b.fuse += 1;
        if (b.fuse >= BombLimit) {
            ClearPhaseFlags();
            ExplosionCounter = 0;
            SetScene(Explosion);
            return;  // the other seats are not looked at in this tick
        }
        const int cx = 32 * TableCell[i].column, cy = 32 * TableCell[i].row;
        RestoreFromBackground(window, cx, cy, 32, 32);
        MaskedBlit(window, cx, cy, 32, 32, 32 * (5 + (b.fuse / 10) % 2), 32);
        // The counter shows fuse / 2 as two digits: the tens from the left half of a glyph cell,
        // the units from the right half.
        MaskedBlit(window, cx, cy, 16, 32, 32 * (8 + b.fuse / 20), 32);
        MaskedBlit(window, cx + 16, cy, 16, 32, 272 + 32 * ((b.fuse / 2) % 10), 32);
    }
}

void ResetThrow() {
    ThrowPower = 0;
    ThrownDish.state = DishNone;
}
