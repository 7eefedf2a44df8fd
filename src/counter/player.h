// The player's character behind the counter.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct PlayerStateRecord {
    int32_t x = 192;
    int32_t y = 56;
    int32_t facingX = 0, facingY = 1;  // down
    int32_t turning = 0, turnRow = 0, turnStep = 0;
    int32_t walkCounter = 0;
    int32_t carrying = 0;
    int32_t dishType = 0;
    int32_t pickingUp = 0, pickUpStep = 0;
    int32_t addingTopping = 0, toppingStep = 0, toppingVariant = 0;
    int32_t throwing = 0, ThrowFrame = 0;
    int32_t spraying = 0, sprayStep = 0;
    int32_t extraCell = 0;
    int32_t forceRedraw = 1;
};
extern PlayerStateRecord PlayerState;

// The once-a-day shelf item: 1 while it can still be used (ResetDayCounters sets it every day).
extern int32_t ShelfItemAvailable;

// PlayerPhase: one tick of the player.
void PlayerTick();

// Called by PrepareShop when the shop opens.
void ResetPlayer();

// The player's current picture at (x, y) onto `dest`; used by DrawPlayer and RecomposeCell.
void DrawPlayerSprite(plat::Surface& dest, int x, int y);

// Removes the player's last picture, drawn at (x, y).
void ErasePlayer(plat::Surface& dest, int x, int y);

// Once the shelf item has been used: the empty shelf at (64, 32) and the player again.
void DrawUsedShelf(plat::Surface& dest);
