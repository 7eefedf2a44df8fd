// The scrolling text of the story and the ending: two text layers (black on white in
// BackgroundSurface, white on black in BlackSheet, rows 0..312) scrolled up one pixel per tick
// and composed over a picture with a one-pixel black shadow.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

// Makes the two surfaces the layers are kept in while a text scrolls (2.5 MiB, from fresh
// pages), unless they are made. Called when the game makes its surfaces, so that the desktop's
// idle warm-up makes their memory resident at the title instead of the story's first tick
// waiting for it; the first scroll makes them otherwise.
void PrepareTextLayers();

// Fills both layers for a new text (BlackSheet black, BackgroundSurface white).
void ClearTextLayers();

// One tick: scrolls both layers, writes row tick / 25 of TextLines at the bottom when tick is a
// multiple of 25, and composes the frame over the 512 x 288 picture of WhiteSheet at
// (0, pictureY) onto the window. While the text scrolls the layers are kept aside and the
// surfaces are owed them (and ComposeSurface the composed frame); see WriteBackTextLayers.
void ScrollTextFrame(int tick, int pictureY);

// Writes the layers back into rows 0..312 of BackgroundSurface and BlackSheet and the last
// composed frame into ComposeSurface, as scrolling them there would have left them. Called at
// every scene switch (WriteBackSurfaces), before the next scene can read or draw those surfaces.
void WriteBackTextLayers();

// Draws one line of a scrolling text (as the file gives it, without its line end) with its top
// at row y of `dst`, as the scroll writes each new line into both layers: in the fixed cells of
// the game's face, or, in a language whose strings table sets its scroll proportionally, with
// its Latin set proportionally and placed by the rule in scroll_text.cpp. The background colour
// fills the box of what is drawn (the caller empties the row first).
void DrawScrollLine(plat::Surface& dst, int y, std::string_view line, uint32_t textColour, uint32_t background);

// Drops whatever is kept aside, for a program-start reset that deletes the surfaces.
void ForgetTextLayers();
