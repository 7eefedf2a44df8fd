// Not built yet: the special guest arrives with the events issue.
#include "customers/guest.h"

SpecialGuestRecord SpecialGuest;

void GuestTick() {}
void DrawGuestSprite(plat::Surface&, int, int) {}
void DrawGuestPicture(plat::Surface&) {}
