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

bool Touches(int, int, int, int) { return false; }
int FindOverlappingCustomer(int, int) { return 0; }
bool BalloonOverlaps(int, int) { return false; }
bool GuestOverlaps(int, int) { return false; }
bool CellCrowded(int, int) { return false; }
void DrawSeatBalloons(plat::Surface&, int, int) {}
void DrawGuestBalloon(plat::Surface&, int, int) {}
void RecomposeCell(plat::Surface&, int, int) {}
void RecomposeCellWithPests(plat::Surface&, int, int) {}
void DrawPlayer(plat::Surface&, int, int) {}
void DrawDish(plat::Surface&, int, int) {}
void EraseDish(plat::Surface&, int, int) {}
void DrawCockroach(plat::Surface&, int, int) {}
void EraseCockroach(plat::Surface&, int, int) {}
void DrawSpray(plat::Surface&, int, int) {}
void EraseSpray(plat::Surface&, int, int) {}
