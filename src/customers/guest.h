// The special guest who closes some days.
#pragma once

// CustomerPhase, second handler: one tick of the special guest; nothing while there is none.
void GuestTick();
