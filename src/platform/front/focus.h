// Losing the keyboard focus, for every real backend: the player went to another window or tab.
#pragma once

#include "platform/platform.h"

namespace front {

// Called by the backend when the window loses the focus, after it told the view (activate).
// True when the backend is to deliver the Esc command, recorded as Esc: in play, with the
// auto-pause setting on, the pause menu opens exactly as Esc opens it, so no customer walks out
// unserved meanwhile. The view says whether Esc would open the pause menu now.
bool FocusLossPauses(const plat::ViewHandlers& view, bool autoPause);

}  // namespace front
