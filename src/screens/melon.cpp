// Not built yet: these operations arrive with the issue that builds them; until then they do nothing.
#include "screens/melon.h"

void EnterMelonTitle() {}
void StartMelonGame() {}
void MelonTitleTick() {}
void MelonGameTick() {}
