// Not built yet: seating and payment arrive with the shop-day issue; until then this does nothing.
#include "customers/seating.h"

void DrawStatusBar(plat::Surface&) {}
