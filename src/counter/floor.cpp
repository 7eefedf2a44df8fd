// Floor drawing primitives (see floor.h). Every actor of play draws and erases itself through
// these on each tick, straight into the window when its cell holds nothing else, or through a
// rebuild of the cell in ComposeSurface when it does.
#include "counter/floor.h"

#include <algorithm>

#include "counter/cockroach.h"
#include "counter/player.h"
#include "counter/throwing.h"
#include "customers/customer_drawing.h"
#include "customers/customer_slots.h"
#include "customers/guest.h"
#include "media/pictures.h"

namespace {

// The sheet row of the dish picture (row 1, column 0).
constexpr int DishSheetX = 0, DishSheetY = 32;

// The status strip starts here; the dish is cut at its top and never drawn on it.
constexpr int StatusStripTop = 256;

// Customers in these states show a balloon at their seat's balloon cell.
bool ShowsSeatBalloon(int state) {
    return state == Ordering || state == Refusing || state == GivingUp || state == Overtaken || state == Provoked;
}

// The 64 x 32 balloon whose top-left cell is (bc, br) touches the cell at (x, y).
bool BalloonTouches(int bc, int br, int x, int y) {
    return 32 * (bc - 1) <= x && x <= 32 * bc + 63 && 32 * (br - 1) <= y && y <= 32 * br + 31;
}

// The guest's 64 x 64 announcement picture stands one row above the balloon cell; the test is
// wider and taller to match it.
bool GuestPictureTouches(int bc, int br, int x, int y) {
    return 32 * (bc - 1) <= x && x <= 32 * bc + 95 && 32 * (br - 3) <= y && y <= 32 * br + 31;
}

bool GuestSeatValid() { return SpecialGuest.guestSeat >= 0 && SpecialGuest.guestSeat < CustomerSlots; }

// A balloon at (bx, by): the outline for `side`, then the picture, both 64 x 32 from sheet row
// `sheetY` (64 for orders, 96 for reactions).
void DrawBalloonAt(plat::Surface& dest, int bx, int by, int side, int picture, int sheetY) {
    MaskedBlit(dest, bx, by, 64, 32, 64 * side, sheetY);
    MaskedBlit(dest, bx, by, 64, 32, 64 * (picture + 2), sheetY);
}

// The reaction picture a seated customer shows in each unhappy state.
int ReactionPicture(int state) {
    switch (state) {
    case Refusing: return 0;
    case GivingUp: return 1;
    case Overtaken: return 2;
    case Provoked: return 3;
    default: return -1;
    }
}

// The rectangle being composed in ComposeSurface, while ComposeDepth > 0: the outermost
// composition's, since only it is copied out (a composition inside another is copied onto
// ComposeSurface itself, where nothing moves).
int ComposeDepth = 0;
int ClipX = 0, ClipY = 0, ClipW = 0, ClipH = 0;

// The sprite rule onto ComposeSurface. Inside a composition only the part within the rectangle
// being composed is drawn now; the rest of the sprite is handed to DeferComposeDraw (see
// pictures.h), which draws it when anything may look beyond the rectangle.
void MaskedBlitOntoCompose(int x, int y, int w, int h, int sx, int sy) {
    if (w <= 0 || h <= 0) return;
    if (ComposeDepth == 0) {
        if (ComposeDrawsDeferredIn(x, y, w, h)) WriteBackComposeSurface();
        plat::BlitOrThenAnd(ComposeSurface, x, y, w, h, BlackSheet, WhiteSheet, sx, sy);
        return;
    }
    const int left = std::max(x, ClipX), right = std::min(x + w, ClipX + ClipW);
    const int top = std::max(y, ClipY), bottom = std::min(y + h, ClipY + ClipH);
    if (left >= right || top >= bottom) {
        DeferComposeDraw(x, y, w, h, sx, sy);
        return;
    }
    plat::BlitOrThenAnd(ComposeSurface, left, top, right - left, bottom - top, BlackSheet, WhiteSheet, sx + (left - x),
                        sy + (top - y));
    auto part = [&](int px, int py, int pw, int ph) { DeferComposeDraw(px, py, pw, ph, sx + (px - x), sy + (py - y)); };
    part(x, y, w, top - y);
    part(x, bottom, w, y + h - bottom);
    part(x, top, left - x, bottom - top);
    part(right, top, x + w - right, bottom - top);
}

// Steps 2 to 4 of the rebuild: player, customers, guest, all onto ComposeSurface.
void ComposeActors(int x, int y) {
    if (Touches(PlayerState.x, PlayerState.y, x, y)) {
        DrawPlayerSprite(ComposeSurface, PlayerState.x, PlayerState.y);
    }
    for (int i = 0; i < seatCount && i < CustomerSlots; ++i) {
        const CustomerSlotRecord& c = CustomerSlot[i];
        if (c.state != Empty && Touches(c.x, c.y, x, y)) DrawCustomerSprite(ComposeSurface, i, c.x, c.y);
    }
    if (Touches(SpecialGuest.guestX, SpecialGuest.guestY, x, y)) {
        DrawGuestSprite(ComposeSurface, SpecialGuest.guestX, SpecialGuest.guestY);
    }
}

}  // namespace

void BeginComposing(int x, int y, int w, int h) {
    CopyBlock(ComposeSurface, x, y, w, h, BackgroundSurface, x, y);
    if (ComposeDepth++ == 0) {
        ClipX = x;
        ClipY = y;
        ClipW = w;
        ClipH = h;
    }
}

void EndComposing(plat::Surface& dest, int x, int y, int w, int h) {
    if (ComposeDepth > 0) --ComposeDepth;
    CopyBlock(dest, x, y, w, h, ComposeSurface, x, y);
}

void MaskedBlit(plat::Surface& dest, int x, int y, int w, int h, int sx, int sy) {
    if (&dest == &ComposeSurface) {
        MaskedBlitOntoCompose(x, y, w, h, sx, sy);
        return;
    }
    plat::BlitOrThenAnd(dest, x, y, w, h, BlackSheet, WhiteSheet, sx, sy);
}

void RestoreFromBackground(plat::Surface& dest, int x, int y, int w, int h) {
    CopyBlock(dest, x, y, w, h, BackgroundSurface, x, y);
}

void RestoreAndMaskedBlit(plat::Surface& dest, int x, int y, int w, int h, int sx, int sy) {
    if (&dest == &ComposeSurface) {
        RestoreFromBackground(dest, x, y, w, h);
        MaskedBlit(dest, x, y, w, h, sx, sy);
        return;
    }
    plat::BlitOverOrThenAnd(dest, x, y, w, h, BackgroundSurface, BlackSheet, WhiteSheet, sx, sy);
}

bool Touches(int sx, int sy, int x, int y) { return sx - 32 <= x && x <= sx + 31 && sy - 32 <= y && y <= sy + 31; }

int FindOverlappingCustomer(int x, int y) {
    for (int i = 0; i < seatCount && i < CustomerSlots; ++i) {
        const CustomerSlotRecord& c = CustomerSlot[i];
        if (c.state != Empty && Touches(c.x, c.y, x, y)) return i;
    }
    return seatCount;
}

bool BalloonOverlaps(int x, int y) {
    for (int i = 0; i < seatCount && i < CustomerSlots; ++i) {
        if (!ShowsSeatBalloon(CustomerSlot[i].state)) continue;
        if (BalloonTouches(BalloonCell[i].column, BalloonCell[i].row, x, y)) return true;
    }
    return false;
}

bool GuestOverlaps(int x, int y) {
    if (!GuestSeatValid()) return false;
    const BalloonCellRecord& b = BalloonCell[SpecialGuest.guestSeat];
    switch (SpecialGuest.guestState) {
    case GuestOrdering:
    case GuestRefusing: return BalloonTouches(b.column, b.row, x, y);
    case GuestSittingDown: return GuestPictureTouches(b.column, b.row, x, y);
    default: return false;
    }
}

bool CellCrowded(int x, int y) {
    return FindOverlappingCustomer(x, y) < seatCount || BalloonOverlaps(x, y) || GuestOverlaps(x, y) ||
           Touches(SpecialGuest.guestX, SpecialGuest.guestY, x, y);
}

void DrawSeatBalloons(plat::Surface& dest, int x, int y) {
    for (int i = 0; i < seatCount && i < CustomerSlots; ++i) {
        const CustomerSlotRecord& c = CustomerSlot[i];
        if (!ShowsSeatBalloon(c.state)) continue;
        const BalloonCellRecord& b = BalloonCell[i];
        if (!BalloonTouches(b.column, b.row, x, y)) continue;
        if (c.state == Ordering) {
            DrawBalloonAt(dest, 32 * b.column, 32 * b.row, b.side, c.order, 64);
        } else {
            DrawBalloonAt(dest, 32 * b.column, 32 * b.row, b.side, ReactionPicture(c.state), 96);
        }
    }
}

void DrawGuestBalloon(plat::Surface& dest, int x, int y) {
    if (!GuestSeatValid()) return;
    const SpecialGuestRecord& g = SpecialGuest;
    const BalloonCellRecord& b = BalloonCell[g.guestSeat];
    if (g.guestState == GuestRefusing && BalloonTouches(b.column, b.row, x, y)) {
        DrawBalloonAt(dest, 32 * b.column, 32 * b.row, b.side, 0, 96);
    } else if (g.guestState == GuestOrdering && BalloonTouches(b.column, b.row, x, y)) {
        // The order shown is the one given last; ordersTaken is at least 1 once a balloon is up.
        const int taken = g.ordersTaken;
        if (taken >= 1 && taken <= 100) DrawBalloonAt(dest, 32 * b.column, 32 * b.row, b.side, g.guestOrders[taken - 1], 64);
    } else if (g.guestState == GuestSittingDown && GuestPictureTouches(b.column, b.row, x, y)) {
        DrawGuestPicture(dest);
    }
}

void RecomposeCell(plat::Surface& dest, int x, int y) {
    BeginComposing(x, y, 32, 32);
    ComposeActors(x, y);
    DrawSeatBalloons(ComposeSurface, x, y);
    DrawGuestBalloon(ComposeSurface, x, y);
    EndComposing(dest, x, y, 32, 32);
}

void RecomposeCellWithPests(plat::Surface& dest, int x, int y) {
    BeginComposing(x, y, 32, 32);
    ComposeActors(x, y);
    for (const SprayCloudRecord& s : SprayCloud) {
        if (s.active != 0 && Touches(s.x, s.y, x, y)) DrawSpraySprite(ComposeSurface, s.x, s.y);
    }
    if (Cockroach.state != 0 && Touches(Cockroach.x, Cockroach.y, x, y)) {
        DrawCockroachSprite(ComposeSurface, Cockroach.x, Cockroach.y);
    }
    DrawSeatBalloons(ComposeSurface, x, y);
    DrawGuestBalloon(ComposeSurface, x, y);
    EndComposing(dest, x, y, 32, 32);
}

void DrawPlayer(plat::Surface& dest, int x, int y) {
    if (CellCrowded(x, y)) {
        RecomposeCell(dest, x, y);
    } else {
        DrawPlayerSprite(dest, x, y);
    }
}

void DrawDish(plat::Surface& dest, int x, int y) {
    if (y >= StatusStripTop) return;
    if (y >= 224) {
        MaskedBlit(dest, x, y, 32, StatusStripTop - y, DishSheetX, DishSheetY);
        return;
    }
    if (BalloonOverlaps(x, y) || GuestOverlaps(x, y)) {
        // A dish under a balloon: the balloon must stay on top of it.
        BeginComposing(x, y, 32, 32);
        MaskedBlit(ComposeSurface, x, y, 32, 32, DishSheetX, DishSheetY);
        DrawSeatBalloons(ComposeSurface, x, y);
        DrawGuestBalloon(ComposeSurface, x, y);
        EndComposing(dest, x, y, 32, 32);
        return;
    }
    MaskedBlit(dest, x, y, 32, 32, DishSheetX, DishSheetY);
}

void EraseDish(plat::Surface& dest, int x, int y) {
    if (y >= StatusStripTop) return;
    if (y >= 224) {
        RestoreFromBackground(dest, x, y, 32, StatusStripTop - y);
        return;
    }
    if (BalloonOverlaps(x, y) || GuestOverlaps(x, y)) {
        BeginComposing(x, y, 32, 32);
        DrawSeatBalloons(ComposeSurface, x, y);
        DrawGuestBalloon(ComposeSurface, x, y);
        EndComposing(dest, x, y, 32, 32);
        return;
    }
    RestoreFromBackground(dest, x, y, 32, 32);
}

void DrawCockroach(plat::Surface& dest, int x, int y) {
    if (CellCrowded(x, y)) {
        RecomposeCellWithPests(dest, x, y);
    } else {
        DrawCockroachSprite(dest, x, y);
    }
}

void EraseCockroach(plat::Surface& dest, int x, int y) {
    if (CellCrowded(x, y)) {
        RecomposeCellWithPests(dest, x, y);
    } else {
        RestoreFromBackground(dest, x, y, 32, 32);
    }
}

void DrawSpray(plat::Surface& dest, int x, int y) {
    if (CellCrowded(x, y)) {
        RecomposeCellWithPests(dest, x, y);
    } else {
        DrawSpraySprite(dest, x, y);
    }
}

void EraseSpray(plat::Surface& dest, int x, int y) {
    if (CellCrowded(x, y)) {
        RecomposeCellWithPests(dest, x, y);
    } else {
        RestoreFromBackground(dest, x, y, 32, 32);
    }
}
