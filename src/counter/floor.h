// Floor drawing primitives: the transparency rule, the overlap tests, the cell rebuild, and the
// draw and erase wrappers every actor of play uses.
#pragma once

#include "platform/platform.h"

// Draws the w x h sprite at (sx, sy) of the sheets at (x, y) of `dest`: OR the BlackSheet
// rectangle, then AND the WhiteSheet rectangle. Transparent where the sheets are black and white.
void MaskedBlit(plat::Surface& dest, int x, int y, int w, int h, int sx, int sy);

// Copies that rectangle of BackgroundSurface to the same place of `dest`.
void RestoreFromBackground(plat::Surface& dest, int x, int y, int w, int h);

// The player whose position is (x, y), drawn straight or through a cell rebuild.
void DrawPlayer(plat::Surface& dest, int x, int y);

// The dish at (x, y); cut at the status strip, never drawn on it.
void DrawDish(plat::Surface& dest, int x, int y);
void EraseDish(plat::Surface& dest, int x, int y);
