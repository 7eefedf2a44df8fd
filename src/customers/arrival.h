// Customers coming in: the floor plans, the arrival rule and the walk along route scripts.
#pragma once

// Called by PrepareShop when the shop opens: sets up the floor plan and empties every seat.
void PrepareCustomers();

// CustomerPhase, first handler: arrivals, and one tick of every customer slot.
void CustomersTick();
