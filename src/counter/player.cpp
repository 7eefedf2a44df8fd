// Not built yet: the player's operations arrive with the shop-day issue; until then they do nothing.
#include "counter/player.h"

PlayerStateRecord PlayerState;
int32_t ShelfItemAvailable = 0;

void PlayerTick() {}
void ResetPlayer() {}
void DrawPlayerSprite(plat::Surface&, int, int) {}
void ErasePlayer(plat::Surface&, int, int) {}
void DrawUsedShelf(plat::Surface&) {}
