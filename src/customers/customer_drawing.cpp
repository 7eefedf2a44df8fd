// Not built yet: customer drawing arrives with the shop-day issue.
#include "customers/customer_drawing.h"

void DrawCustomer(int, int, int) {}
void EraseCustomer(int, int, int) {}
void DrawCustomerSprite(plat::Surface&, int, int, int) {}
void DrawOrderBalloon(int, int, int, int) {}
void DrawReactionBalloon(int, int, int, int) {}
void EraseBalloon(int, int) {}
int TurningFrame(const char*, int, bool) { return 0; }
