// Customer pictures: the frame for every state, the order and reaction balloons, and the choice
// between drawing straight onto the window and rebuilding a crowded cell.
#pragma once

#include "platform/platform.h"

// The customer of `slot` at (x, y) on the window, straight or through RecomposeCell.
void DrawCustomer(int slot, int x, int y);
void EraseCustomer(int slot, int x, int y);

// How CustomersTick redraws a customer: EraseCustomer at (oldX, oldY), then DrawCustomer where
// the customer stands now. A customer redrawn in place in a crowded cell is one rebuild of the
// cell: the erase would rebuild it with the customer as it is now, and the draw rebuild it again
// with nothing changed in between, which gives the same pixels.
void RedrawCustomer(int slot, int oldX, int oldY);

// The masked 32 x 32 frame of the customer of `slot` at (x, y) on any target.
void DrawCustomerSprite(plat::Surface& target, int slot, int x, int y);

// Balloons with their top-left corner at (x, y) on the window: outline, then picture.
void DrawOrderBalloon(int x, int y, int side, int order);
void DrawReactionBalloon(int x, int y, int side, int picture);
void EraseBalloon(int x, int y);

// The frame of a walker on token `tokenIndex` of `path` with its state clock `clock`: walking
// frames by the way it moves (exit paths mirrored), the turning pose on "--", frame 14 at an exit
// path's register, 0 otherwise. Shared with the special guest.
int PathFrame(const char* path, int tokenIndex, int clock, bool exitPath);

// The frame a customer shows on a "--" pause: from the tokens before and after it in `path`
// (exit paths mirrored). Shared with the special guest. Paths are 100-byte path rows.
int TurningFrame(const char* path, int tokenIndex, bool exitPath);
