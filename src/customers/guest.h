// The special guest who closes some days.
#pragma once

#include <cstdint>

#include "platform/platform.h"

enum GuestState : int32_t {
    GuestNone = 0,
    GuestArriving = 1,
    GuestSittingDown = 21,
    GuestOrdering = 2,
    GuestWaiting = 3,
    GuestEating = 4,
    GuestLeaving = 5,
    GuestRefusing = 11,
};

struct SpecialGuestRecord {
    int32_t guestState = GuestNone;
    int32_t guestClock = 0;
    int32_t guestX = -320, guestY = 64;
    int32_t guestSeat = 0;
    int32_t guestOrders[100] = {};
    int32_t ordersTaken = 0;
    int32_t dishesServed = 0;
    int32_t guestBill = 0;
};
extern SpecialGuestRecord SpecialGuest;

// CustomerPhase, second handler: one tick of the special guest; nothing while there is none.
void GuestTick();

// The masked 32 x 32 frame of the guest at (x, y); RecomposeCell calls it.
void DrawGuestSprite(plat::Surface& target, int x, int y);

// The guest's 64 x 64 announcement picture, one row above its seat's balloon cell.
void DrawGuestPicture(plat::Surface& target);
