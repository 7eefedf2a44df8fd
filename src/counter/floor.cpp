// Floor drawing primitives. The transparency rule and the background restore are here now; the
// overlap tests and the cell rebuild arrive with the shop-day issue.
#include "counter/floor.h"

#include "media/pictures.h"

void MaskedBlit(plat::Surface& dest, int x, int y, int w, int h, int sx, int sy) {
    plat::Blit(dest, x, y, w, h, BlackSheet, sx, sy, plat::Rop::Or);
    plat::Blit(dest, x, y, w, h, WhiteSheet, sx, sy, plat::Rop::And);
}

void RestoreFromBackground(plat::Surface& dest, int x, int y, int w, int h) {
    plat::Blit(dest, x, y, w, h, BackgroundSurface, x, y, plat::Rop::Copy);
}

void DrawPlayer(plat::Surface&, int, int) {}
void DrawDish(plat::Surface&, int, int) {}
void EraseDish(plat::Surface&, int, int) {}
