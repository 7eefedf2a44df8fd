// Not built yet: these operations arrive with the issue that builds them; until then they do nothing.
#include "screens/day.h"

DayScreensRecord DayScreens;

void StartDay(int) {}
void PrepareShop() {}
void ResetDayCounters() {}
void DrawTally() {}
void RequestDayEnd() {}
void EndDay() {}
void DayIntroTick() {}
void TallyTick() {}
void ShutterOpenTick() {}
void ShutterCloseTick() {}
