// Seating, orders and payment (see seating.h): a customer's business between the door and the
// door, the money and strike counters, and the status bar under the floor.
#include "customers/seating.h"

#include <cstdio>
#include <cstring>

#include "counter/cook.h"
#include "counter/floor.h"
#include "counter/player.h"
#include "counter/throwing.h"
#include "customers/arrival.h"
#include "customers/customer_drawing.h"
#include "customers/customer_slots.h"
#include "customers/day_data.h"
#include "media/game_strings.h"
#include "media/pictures.h"
#include "media/sound.h"
#include "screens/day.h"
#include "screens/game_over.h"
#include "shell/game_state.h"
#include "shell/random.h"

int32_t DayOverPending = 0;

namespace {

constexpr int BombCustomer = 6;
constexpr int SpecialOrderCustomer = 17;
constexpr int PlainBowl = 9;
constexpr int NotSeated = 99;

constexpr int OrderTicks = 20;
constexpr int MealTicks = 18;
constexpr int ReactionTicks = 20;

// Reaction balloon pictures.
constexpr int RefusalPicture = 0, GaveUpPicture = 1, OvertakenPicture = 2, ProvokedPicture = 3, DelightPicture = 4;

int BalloonX(int i) { return BalloonCell[i].column * 32; }
int BalloonY(int i) { return BalloonCell[i].row * 32; }

void RedrawInPlace(int i) {
    RedrawCustomer(i, CustomerSlot[i].x, CustomerSlot[i].y);
}

// The resting dish lies on this seat's table: on its column exactly, within 16 pixels of its
// row either way.
bool DishAtTable(int i) {
    if (ThrownDish.state != Resting) return false;
    const int tx = TableCell[i].column * 32, ty = TableCell[i].row * 32;
    return ThrownDish.x == tx && ThrownDish.y >= ty - 16 && ThrownDish.y <= ty + 16;
}

void TakeDish() {
    ThrownDish.state = DishNone;
    EraseDish(plat::Window(), ThrownDish.x, ThrownDish.y);
}

// Customers seated before slot i who are still waiting may take it badly that i is served first.
// All twelve slots are looked at, whatever the seat count; the comparison is strict, so two
// customers stamped alike never overtake each other.
void CheckOvertaking(int i) {
    const int32_t mine = CustomerSlot[i].seatedAt;
    for (int j = 0; j < CustomerSlots; ++j) {
        CustomerSlotRecord& other = CustomerSlot[j];
        if (other.seatedAt < mine && other.state == Waiting && other.type != SpecialOrderCustomer) {
            const int r = Random() % 1000;
            if (r < other.jealousy * 10) {
                other.state = Overtaken;
                other.clock = 0;
            }
        }
    }
}

// Each handler returns false when the slot's tick ends there; otherwise a handler later in the
// fixed order runs for the new state on this same tick.

bool OrderingTick(int i) {
    CustomerSlotRecord& c = CustomerSlot[i];
    RedrawInPlace(i);
    if (c.clock == 0) {
        PlayEffect(12, "P");
        DrawOrderBalloon(BalloonX(i), BalloonY(i), BalloonCell[i].side, c.order);
    }
    c.clock += 1;
    if (c.clock >= OrderTicks) {
        c.state = Waiting;
        c.clock = 0;
        EraseBalloon(BalloonX(i), BalloonY(i));
    }
    return true;
}

bool WaitingTick(int i) {
    CustomerSlotRecord& c = CustomerSlot[i];
    RedrawInPlace(i);
    c.clock += 1;
    if (c.clock > c.patience * 20) {
        // Even a customer who never walks out (chance 0) gives up when the draw is 0.
        const int r = Random() % 100;
        c.state = r <= c.walkoutChance ? GivingUp : Ordering;
        c.clock = 0;
    }
    // A dish that lands on the tick the patience runs out still serves.
    if (!DishAtTable(i)) return true;
    const int dish = PlayerState.dishType;
    if (c.type == SpecialOrderCustomer) {
        if (dish == PlainBowl && c.order == 3) {
            TakeDish();
            c.state = Eating;
            c.clock = 0;
            c.payment = 5000;
        } else {
            c.state = Provoked;  // the dish is left lying
            c.clock = 0;
        }
        return false;
    }
    if (dish != c.order) {
        const int r = Random() % 100;
        if (r > c.tolerance) {
            c.state = Refusing;  // the dish is left lying
            c.clock = 0;
            return true;
        }
    }
    CheckOvertaking(i);
    TakeDish();
    c.state = Eating;
    c.clock = 0;
    c.payment = 500;
    return true;
}

bool EatingTick(int i) {
    CustomerSlotRecord& c = CustomerSlot[i];
    if (c.clock < MealTicks) {
        if (c.clock == 0) {
            PlayEffect(14, "P");
            // Only a dish that stopped squarely on the table row earns the delight balloon.
            if (ThrownDish.y == TableCell[i].row * 32) {
                DrawReactionBalloon(BalloonX(i), BalloonY(i), BalloonCell[i].side, DelightPicture + Random() % 2);
                c.delighted = 1;
            }
        }
        RedrawInPlace(i);
        c.clock += 1;
    }
    if (c.clock >= MealTicks) {
        c.state = Leaving;
        c.clock = 0;
        EraseDish(plat::Window(), TableCell[i].column * 32, TableCell[i].row * 32);
        if (c.delighted == 1) {
            c.delighted = 0;
            EraseBalloon(BalloonX(i), BalloonY(i));
            PayIn(500);  // the tip, on top of the payment at the register
        }
    }
    return true;
}

// The end of a reaction: the customer walks out unhappy on the next tick.
void LeaveUnhappy(int i, int signal) {
    CustomerSlotRecord& c = CustomerSlot[i];
    c.state = Leaving;
    c.seatedAt = NotSeated;
    c.clock = 0;
    EraseBalloon(BalloonX(i), BalloonY(i));
    G.PendingDishes -= 1;
    CookSignal(signal);
    AddUnhappy();
}

// The reaction states show their balloon on their first tick and are not redrawn meanwhile.
void ShowReaction(int i, int picture) {
    if (CustomerSlot[i].clock == 0) {
        DrawReactionBalloon(BalloonX(i), BalloonY(i), BalloonCell[i].side, picture);
    }
}

void RefusingTick(int i) {
    ShowReaction(i, RefusalPicture);
    if (++CustomerSlot[i].clock >= ReactionTicks) LeaveUnhappy(i, 2);
}

void GivingUpTick(int i) {
    CustomerSlotRecord& c = CustomerSlot[i];
    if (c.type == SpecialOrderCustomer) {
        // The special-order customer goes at once, without a balloon or a complaint, and is
        // not counted as unhappy.
        if (c.clock == 0) {
            c.state = Leaving;
            c.seatedAt = NotSeated;
            c.clock = 0;
            G.PendingDishes -= 1;
        }
        return;
    }
    ShowReaction(i, GaveUpPicture);
    if (++c.clock >= ReactionTicks) LeaveUnhappy(i, 3);
}

bool ProvokedTick(int i) {
    CustomerSlotRecord& c = CustomerSlot[i];
    ShowReaction(i, ProvokedPicture);
    if (++c.clock >= ReactionTicks) {
        // It leaves a bomb in place of its order, so the dish it owed stays owed.
        c.state = Leaving;
        c.hurried = 1;
        c.clock = 0;
        PlaceBomb(i);
        EraseBalloon(BalloonX(i), BalloonY(i));
        CookSignal(2);
        AddUnhappy();
        return false;
    }
    return true;
}

void OvertakenTick(int i) {
    ShowReaction(i, OvertakenPicture);
    if (++CustomerSlot[i].clock >= ReactionTicks) LeaveUnhappy(i, 2);
}

bool LeavingTick(int i) {
    WalkExitPath(i);
    return true;
}

}  // namespace

void ReachSeat(int i) {
    CustomerSlotRecord& c = CustomerSlot[i];
    if (c.type == BombCustomer) {
        // No order and no seating stamp: a bomb on the table, and out again at double speed.
        c.state = Leaving;
        c.clock = 0;
        PlaceBomb(i);
        G.PendingDishes += 1;
        return;
    }
    c.state = Ordering;
    c.clock = 0;
    if (c.type == SpecialOrderCustomer) {
        c.order = Random() % 5 + 3;
        G.PendingDishes += 1;
        c.seatedAt = DayClock;
        // Customers who sit down after it on this tick count as seated later.
        DayClock += 1;
    } else {
        c.order = Random() % 3;
        G.PendingDishes += 1;
        c.seatedAt = DayClock;
    }
}

void RunSeatedStates(int i) {
    const int32_t& state = CustomerSlot[i].state;
    if (state == Ordering && !OrderingTick(i)) return;
    if (state == Waiting && !WaitingTick(i)) return;
    if (state == Eating && !EatingTick(i)) return;
    if (state == Leaving && !LeavingTick(i)) return;
    if (state == Refusing) RefusingTick(i);
    if (state == GivingUp) GivingUpTick(i);
    if (state == Provoked && !ProvokedTick(i)) return;
    if (state == Overtaken) OvertakenTick(i);
}

void CheckDayOver(bool hurried) {
    if (arrivals < DayData.customerCount) return;
    for (int i = 0; i < seatCount; ++i) {
        if (CustomerSlot[i].state != Empty) return;
    }
    if (hurried) {
        for (int i = 0; i < seatCount; ++i) {
            if (BombSlot[i].armed != 0) {
                DayOverPending = 1;  // the throw that puts out the last bomb ends the day
                return;
            }
        }
    }
    RequestDayEnd();
}

void PayIn(int amount) {
    PlayEffect(amount > 0 ? 6 : 7, "P");
    G.DayTakings += amount;
    G.Score += amount;
    DrawStatusBar(plat::Window());
}

void AddUnhappy() {
    G.UnhappyCount += 1;
    DrawStatusBar(plat::Window());
    if (G.UnhappyCount >= G.UnhappyLimit) EnterGameOver();
}

void PlaceBomb(int seat) {
    if (seat < 0 || seat >= CustomerSlots) return;
    BombSlot[seat].armed = 1;
    BombSlot[seat].fuse = 0;
    BombTick();
}

void DrawStatusBar(plat::Surface& target) {
    // Unhappy marks: lit for each unhappy customer, dark for the rest of the limit. Marks past
    // the right edge could not be seen, so the row stops there whatever the limit says.
    for (int i = 0; i < G.UnhappyLimit && 32 + 16 * i < plat::kClientWidth; ++i) {
        CopyBlock(target, 32 + 16 * i, 269, 16, 16, WhiteSheet, i < G.UnhappyCount ? 656 : 640, 80);
    }

    // Money, right-aligned in eight places; a blank shows the strip of the small shop's picture.
    char money[16];
    std::snprintf(money, sizeof money, "%8d", G.Score);
    for (int k = 0; money[k] != '\0'; ++k) {
        const int x = 420 + 10 * k;
        const char ch = money[k];
        if (ch >= '0' && ch <= '9') {
            CopyBlock(target, x, 261, 10, 22, WhiteSheet, 32 + 10 * (ch - '0'), 32);
        } else if (ch == '-') {
            CopyBlock(target, x, 261, 10, 22, WhiteSheet, 142, 32);
        } else if (ch == ' ') {
            CopyBlock(target, x, 261, 10, 22, WhiteSheet, x, 1125);
        }
    }

    // The date. Its width is reckoned with the terminating zero counted as a byte, which puts
    // day 9 at x 155 and day 10 at x 149.
    const GameStrings& text = Strings();
    const std::string date = FormatText(text.statusDateFormat, text.month, G.CurrentDay);
    const int length = int(date.size()) + 1;
    const plat::Font font{plat::Face::Mincho, 25, 900, true};
    plat::DrawText(target, 230 - length * 25 / 4, 265, date, font, plat::Rgb(128, 0, 0));
}
