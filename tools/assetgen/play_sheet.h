// The play sprite sheet ("CharsW.bmp" / "CharsB.bmp"), 1024 x 1152: one drawing on a kClear
// background, written as its two twins. Two writers fill it, each its own rectangles.
#pragma once

#include "platform/platform.h"

namespace assetgen {

// The people: the player's poses (row 0, row 2 columns 29..31, the tall poses of rows 3..4
// columns 16..28), the cook (row 1 columns 26..27; rows 3..4 columns 25..27), the customers
// (rows 5..22), the special guests (rows 23..26) and their 64 x 64 pictures at (960, 224 + 64v).
void DrawPeople(plat::Surface& sheet);

// Everything else: the two shop pictures at y 864, the dish, bomb, blast tile, counter glyphs,
// status digits and marks, the used shelf, cockroach, spray, ornament (row 1), the balloons,
// topping mark and call balloon (rows 2..3).
void DrawShopAndItems(plat::Surface& sheet);

}  // namespace assetgen
