// The parts of the play sheet that DrawShopAndItems puts together, and the pieces that more than
// one of them must draw the same way.
#pragma once

#include "platform/platform.h"
#include "shop_art.h"

namespace assetgen::shop {

// The two shop pictures at (0, 864) and (512, 864), status strip included.
void DrawShopPictures(plat::Surface& sheet);

// Row 1 of the sheet (dish, bomb, blast tile, counter glyphs, used shelf, cockroach, spray,
// wall ornament), the status digits and marks, and the topping mark.
void DrawPlayItems(plat::Surface& sheet);

// The order and reaction balloons of the seats, the cook's balloons and the call balloon.
void DrawBalloons(plat::Surface& sheet);

// The shelf cell of the counter, 32 x 32 at the pen's origin, with or without the bell on it.
// Both shop pictures and the used-shelf picture come from here, so the used shelf, copied
// plain over the shop picture, matches it pixel for pixel except for the bell.
void DrawShelfCell(const Pen& p, bool withBell);

// The plate behind the money digits of the status strip. The status digits are copied plain
// over it and a blank shows the plate itself, so both are drawn in this colour.
constexpr uint32_t kMoneyPlate = pal::Cream;
// The status strip's panel, which the unhappy marks are copied plain onto.
constexpr uint32_t kStripPanel = pal::WoodDark;

}  // namespace assetgen::shop
