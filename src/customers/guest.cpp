// The special guest (see guest.h). RequestDayEnd sends it in once the day's last ordinary
// customer has gone; from then on GuestTick, the second handler of CustomerPhase, walks it to a
// seat of its own, shows its announcement picture, takes its orders one at a time, eats, and
// pays the whole bill at the register on the way out. The guest walks the routes of its seat
// like a customer and is drawn with the customers' frame rules, but keeps a record of its own.
#include "customers/guest.h"

#include <algorithm>

#include "counter/cook.h"
#include "counter/floor.h"
#include "counter/player.h"
#include "counter/throwing.h"
#include "customers/arrival.h"
#include "customers/customer_drawing.h"
#include "customers/customer_slots.h"
#include "customers/day_data.h"
#include "customers/seating.h"
#include "media/sound.h"
#include "screens/day.h"
#include "screens/game_over.h"
#include "screens/melon.h"
#include "shell/game_state.h"
#include "shell/random.h"

SpecialGuestRecord SpecialGuest;

namespace {

constexpr int PictureTicks = 60;   // the announcement picture stays this long
constexpr int OrderTicks = 20;     // each order balloon
constexpr int MealTicks = 18;      // each dish
constexpr int RefusalTicks = 20;   // the wrong dish's balloon, before the game is over
constexpr int DishPrice = 500;
constexpr int RefusalPicture = 0;

// Sheet places: the guest's sprites stand in row guest + 22 of the play sheet, its 64 x 64
// announcement pictures in the column at x 960 from y 224.
constexpr int GuestRowOffset = 22;
constexpr int PictureSheetX = 960, PictureSheetY = 224, PictureSize = 64;

// Frames of the sprite row, as for customers.
constexpr int SeatedSecondPose = 22;
constexpr int EatingRight = 24, EatingLeft = 27;

// The seat comes from the shared random draw and is always one of the floor's; a record set by
// other means is kept from reading past the tables.
bool SeatValid() { return SpecialGuest.guestSeat >= 0 && SpecialGuest.guestSeat < CustomerSlots; }

// The number of dishes the guest orders; a day file's 0 (or less) means one.
int DishesDue() { return std::max(1, int(DayData.guestDishes)); }

int BalloonX() { return BalloonCell[SpecialGuest.guestSeat].column * 32; }
int BalloonY() { return BalloonCell[SpecialGuest.guestSeat].row * 32; }
int BalloonSide() { return BalloonCell[SpecialGuest.guestSeat].side; }

// The announcement picture's top-left corner: one row above the balloon cell.
int PictureX() { return BalloonX(); }
int PictureY() { return BalloonY() - 32; }

// Only the player is looked at: when the guest comes, every ordinary customer has gone, and its
// own balloons are drawn once when they appear.
void DrawGuest(int x, int y) {
    if (Touches(PlayerState.x, PlayerState.y, x, y)) {
        RecomposeCell(plat::Window(), x, y);
    } else {
        DrawGuestSprite(plat::Window(), x, y);
    }
}

void EraseGuest(int x, int y) {
    if (Touches(PlayerState.x, PlayerState.y, x, y)) {
        RecomposeCell(plat::Window(), x, y);
    } else {
        RestoreFromBackground(plat::Window(), x, y, 32, 32);
    }
}

// EraseGuest at the old position, then DrawGuest where the guest stands now; in place next to
// the player, one rebuild of the cell does both (the second would give the same pixels).
void RedrawGuest(int oldX, int oldY) {
    const SpecialGuestRecord& g = SpecialGuest;
    if (oldX == g.guestX && oldY == g.guestY && Touches(PlayerState.x, PlayerState.y, oldX, oldY)) {
        RecomposeCell(plat::Window(), oldX, oldY);
        return;
    }
    EraseGuest(oldX, oldY);
    DrawGuest(g.guestX, g.guestY);
}

void RedrawInPlace() { RedrawGuest(SpecialGuest.guestX, SpecialGuest.guestY); }

// The resting dish lies on the guest's table: on its column exactly, within 16 pixels of its
// row either way. A dish on any other table does not concern the guest.
bool DishAtTable() {
    if (ThrownDish.state != Resting) return false;
    const TableCellRecord& t = TableCell[SpecialGuest.guestSeat];
    return ThrownDish.x == t.column * 32 && ThrownDish.y >= t.row * 32 - 16 && ThrownDish.y <= t.row * 32 + 16;
}

int FrameOf() {
    const SpecialGuestRecord& g = SpecialGuest;
    const int seat = g.guestSeat;
    const int p = (seat / 2) % 2;  // 0: the seat faces right, 1: it faces left
    switch (g.guestState) {
    case GuestArriving:
        return PathFrame(EntryPath[seat], g.guestClock / 8, g.guestClock, false);
    case GuestOrdering:
    case GuestWaiting:
        return (g.guestClock / 4) % 2 == 0 ? SeatedSecondPose + p : p;
    case GuestEating:
        return (g.guestClock < 12 ? g.guestClock % 2 : 2) + (p == 0 ? EatingRight : EatingLeft);
    case GuestLeaving:
        return PathFrame(ExitPath[seat], g.guestClock / 8, g.guestClock, true);
    default:
        return 0;
    }
}

// Each step returns false when the guest's tick ends there; otherwise a step later in the list
// runs for the new state on this same tick.

bool ArrivingTick() {
    SpecialGuestRecord& g = SpecialGuest;
    if (g.guestClock / 8 == 3) CookSignal(1);  // the cook greets it, as it greets customers
    const int32_t oldX = g.guestX, oldY = g.guestY;
    const RouteToken token = ReadRouteToken(EntryPath[g.guestSeat], g.guestClock / 8);
    StepAlongRoute(token, false, 4, g.guestX, g.guestY);
    if (token == RouteEnd) {
        g.guestState = GuestSittingDown;
        g.guestClock = 0;
        return false;
    }
    RedrawGuest(oldX, oldY);
    g.guestClock += 1;
    return true;
}

// The guest itself is not redrawn while its picture is up: it stays as it was drawn on its last
// step in.
bool SittingDownTick() {
    SpecialGuestRecord& g = SpecialGuest;
    if (g.guestClock == 0) {
        DrawGuestPicture(plat::Window());
        PlayEffect(12, "P");
    }
    g.guestClock += 1;
    if (g.guestClock >= PictureTicks) {
        g.guestState = GuestOrdering;
        g.guestClock = 0;
        RestoreFromBackground(plat::Window(), PictureX(), PictureY(), PictureSize, PictureSize);
        // The picture may have covered the player's lower half.
        DrawPlayer(plat::Window(), PlayerState.x, PlayerState.y);
    }
    return true;
}

bool OrderingTick() {
    SpecialGuestRecord& g = SpecialGuest;
    RedrawInPlace();
    if (g.guestClock == 0) {
        PlayEffect(12, "P");
        const int order = Random() % 3;
        if (g.ordersTaken >= 0 && g.ordersTaken < 100) g.guestOrders[g.ordersTaken] = order;
        DrawOrderBalloon(BalloonX(), BalloonY(), BalloonSide(), order);
        g.ordersTaken += 1;
        G.PendingDishes += 1;
    }
    g.guestClock += 1;
    if (g.guestClock >= OrderTicks) {
        g.guestState = GuestWaiting;
        g.guestClock = 0;
        EraseBalloon(BalloonX(), BalloonY());
    }
    return true;
}

// The guest waits without limit and tolerates nothing: the dishes must come in the order they
// were ordered, and the first wrong one ends the game.
bool WaitingTick() {
    SpecialGuestRecord& g = SpecialGuest;
    RedrawInPlace();
    g.guestClock += 1;
    if (DishAtTable()) {
        const int due = g.dishesServed >= 0 && g.dishesServed < 100 ? g.guestOrders[g.dishesServed] : -1;
        if (PlayerState.dishType == due) {
            ThrownDish.state = DishNone;
            g.dishesServed += 1;
            EraseDish(plat::Window(), ThrownDish.x, ThrownDish.y);
            g.guestState = GuestEating;
            g.guestClock = 0;
            g.guestBill += DishPrice;
        } else {
            g.guestClock = 0;
            g.guestState = GuestRefusing;  // the dish is left lying
        }
    } else if (g.ordersTaken < DishesDue()) {
        // The next order shows on the next tick, after this tick has erased the last balloon.
        g.guestState = GuestOrdering;
        g.guestClock = 0;
        return false;
    }
    return true;
}

bool EatingTick() {
    SpecialGuestRecord& g = SpecialGuest;
    if (g.guestClock < MealTicks) {
        if (g.guestClock == 0) PlayEffect(14, "P");
        RedrawInPlace();
        g.guestClock += 1;
    }
    if (g.guestClock >= MealTicks) {
        const TableCellRecord& t = TableCell[g.guestSeat];
        EraseDish(plat::Window(), t.column * 32, t.row * 32);
        g.guestClock = 0;
        // Back to waiting is an earlier step: it runs on the next tick. The way out starts now.
        g.guestState = g.dishesServed >= DishesDue() ? GuestLeaving : GuestWaiting;
    }
    return true;
}

// The exit walk at normal speed. Unlike a customer the guest always has a bill and stays drawn
// while it pays.
bool LeavingTick() {
    SpecialGuestRecord& g = SpecialGuest;
    const int32_t oldX = g.guestX, oldY = g.guestY;
    const RouteToken token = ReadRouteToken(ExitPath[g.guestSeat], g.guestClock / 8);
    if (token == RouteRegister && g.guestClock % 8 == 0) PayIn(g.guestBill);
    StepAlongRoute(token, true, 4, g.guestX, g.guestY);
    if (token == RouteEnd) {
        g.guestX = -10000;
        g.guestY = -10000;
        g.guestState = GuestNone;
        // The last day goes straight to the tally; any other day first to the bonus game.
        if (G.CurrentDay >= G.LastDay) {
            EndDay();
        } else {
            EnterMelonTitle();
        }
    }
    RedrawGuest(oldX, oldY);
    g.guestClock += 1;
    return true;
}

void RefusingTick() {
    SpecialGuestRecord& g = SpecialGuest;
    if (g.guestClock == 0) DrawReactionBalloon(BalloonX(), BalloonY(), BalloonSide(), RefusalPicture);
    g.guestClock += 1;
    if (g.guestClock >= RefusalTicks) {
        // The scene change stops this tick from coming again; the balloon goes before the
        // game-over screen draws itself later in this tick.
        EnterGameOver();
        EraseBalloon(BalloonX(), BalloonY());
    }
}

}  // namespace

void GuestTick() {
    const int32_t& state = SpecialGuest.guestState;
    if (state == GuestNone || !SeatValid()) return;
    if (state == GuestArriving && !ArrivingTick()) return;
    if (state == GuestSittingDown && !SittingDownTick()) return;
    if (state == GuestOrdering && !OrderingTick()) return;
    if (state == GuestWaiting && !WaitingTick()) return;
    if (state == GuestEating && !EatingTick()) return;
    if (state == GuestLeaving && !LeavingTick()) return;
    if (state == GuestRefusing) RefusingTick();
}

void DrawGuestSprite(plat::Surface& target, int x, int y) {
    if (!SeatValid()) return;
    MaskedBlit(target, x, y, 32, 32, FrameOf() * 32, (DayData.guest + GuestRowOffset) * 32);
}

void DrawGuestPicture(plat::Surface& target) {
    if (!SeatValid()) return;
    MaskedBlit(target, PictureX(), PictureY(), PictureSize, PictureSize, PictureSheetX,
               PictureSheetY + PictureSize * DayData.guestPicture);
}
