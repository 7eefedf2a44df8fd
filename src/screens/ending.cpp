// Not built yet: these operations arrive with the issue that builds them; until then they do nothing.
#include "screens/ending.h"

void StartEnding() {}
void EndingTick() {}
