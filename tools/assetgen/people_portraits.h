// The special guests' announcement pictures: a 64 x 64 portrait of each guest in a gilt frame,
// shown over the floor while the guest takes its seat.
#pragma once

#include "platform/platform.h"

namespace assetgen::people {

// Draws guest `guest` (1..4) with the picture's top-left corner at (x, y) of the sheet.
void DrawGuestPortrait(plat::Surface& sheet, int x, int y, int guest);

}  // namespace assetgen::people
