// Seating, orders and payment: the money and strike counters and the status bar.
#pragma once

#include "platform/platform.h"

// Draws the status bar (unhappy marks, money, date) into the window or BackgroundSurface.
void DrawStatusBar(plat::Surface& target);
