// Floor drawing primitives: the transparency rule, the overlap tests, the cell rebuild, and the
// draw and erase wrappers every actor of play uses. The floor is a grid of 32 x 32 cells; a cell
// that holds more than one thing is rebuilt in ComposeSurface from BackgroundSurface and every
// sprite that touches it, in a fixed order, then copied to its destination in one piece.
#pragma once

#include "platform/platform.h"

// Draws the w x h sprite at (sx, sy) of the sheets at (x, y) of `dest`: OR the BlackSheet
// rectangle, then AND the WhiteSheet rectangle. Transparent where the sheets are black and white.
void MaskedBlit(plat::Surface& dest, int x, int y, int w, int h, int sx, int sy);

// Copies that rectangle of BackgroundSurface to the same place of `dest`.
void RestoreFromBackground(plat::Surface& dest, int x, int y, int w, int h);

// RestoreFromBackground of the w x h rectangle at (x, y) of `dest`, then MaskedBlit of the
// sprite at (sx, sy) of the sheets over it, in one pass: an actor redrawn where it stands.
void RestoreAndMaskedBlit(plat::Surface& dest, int x, int y, int w, int h, int sx, int sy);

// Every picture built in ComposeSurface (a cell rebuild, a dish or a throw pose under a balloon)
// starts with BeginComposing, which copies the rectangle's background in, and ends with
// EndComposing, which copies the rectangle to `dest`. In between, sprites drawn onto
// ComposeSurface are drawn only inside the rectangle; their parts outside it are deferred (see
// DeferComposeDraw in media/pictures.h), because nothing shows them. A composition begun inside
// another keeps the outer one's rectangle, and its copy onto ComposeSurface moves nothing.
void BeginComposing(int x, int y, int w, int h);
void EndComposing(plat::Surface& dest, int x, int y, int w, int h);

// The overlap rule: a 32-wide thing drawn at (sx, sy) touches the cell at (x, y) when
// sx - 32 <= x <= sx + 31 and sy - 32 <= y <= sy + 31.
bool Touches(int sx, int sy, int x, int y);

// The lowest seat whose customer is not Empty and touches the cell; seatCount when none.
int FindOverlappingCustomer(int x, int y);
bool BalloonOverlaps(int x, int y);
bool GuestOverlaps(int x, int y);

// The crowd test of the draw and erase wrappers: a customer, a seat balloon, the guest's balloon
// or picture, or the guest itself touches the cell.
bool CellCrowded(int x, int y);

// The balloons that touch the cell at (x, y), drawn onto `dest`.
void DrawSeatBalloons(plat::Surface& dest, int x, int y);
void DrawGuestBalloon(plat::Surface& dest, int x, int y);

// Rebuilds the 32 x 32 cell whose top-left corner is (x, y) and copies it to `dest`; the second
// form also keeps the spray clouds and the cockroach.
void RecomposeCell(plat::Surface& dest, int x, int y);
void RecomposeCellWithPests(plat::Surface& dest, int x, int y);

// The player whose position is (x, y), drawn straight or through a cell rebuild.
void DrawPlayer(plat::Surface& dest, int x, int y);

// The dish at (x, y); cut at the status strip, never drawn on it.
void DrawDish(plat::Surface& dest, int x, int y);
void EraseDish(plat::Surface& dest, int x, int y);

void DrawCockroach(plat::Surface& dest, int x, int y);
void EraseCockroach(plat::Surface& dest, int x, int y);
void DrawSpray(plat::Surface& dest, int x, int y);
void EraseSpray(plat::Surface& dest, int x, int y);
