// Not built yet: these operations arrive with the issue that builds them; until then they do nothing.
#include "customers/arrival.h"

void PrepareCustomers() {}
void CustomersTick() {}
