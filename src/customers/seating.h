// Seating, orders and payment: what a customer does between the door and the door, the money
// and strike counters and the status bar.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// 1 when every customer has gone but a bomb still lies on a table; the throw that puts out the
// last bomb then ends the day. Cleared when the shop opens (ResetPlayer).
extern int32_t DayOverPending;

// Adds `amount` yen (may be negative) to DayTakings and Score with its sound, and redraws the
// status bar on the window. Used by customers at the register, the guest and the cook.
void PayIn(int amount);

// One more unhappy customer; ends the game when the count reaches the limit.
void AddUnhappy();

// Arms the bomb of `seat` with its fuse at 0 and runs BombTick once at once.
void PlaceBomb(int seat);

// Draws the status bar (unhappy marks, money, date) into the window or BackgroundSurface.
void DrawStatusBar(plat::Surface& target);

// The seated states and the exit walk of slot `i`, in their fixed order, for one tick. Called by
// CustomersTick for every slot after its arrival and entry walk.
void RunSeatedStates(int i);

// Reaching the seat at the end of the entry path: orders (or the bomb customer's bomb).
void ReachSeat(int i);

// Run by the exit walk when a customer has gone out of the door: once every customer of the day
// has come and gone, the day ends (RequestDayEnd). After a hurried leaver a bomb still lying on
// a table holds the end back (DayOverPending) until the throw that puts it out.
void CheckDayOver(bool hurried);
