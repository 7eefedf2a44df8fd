// The scrolling text of the story and the ending: two text layers (black on white in
// BackgroundSurface, white on black in BlackSheet, rows 0..312) scrolled up one pixel per tick
// and composed over a picture with a one-pixel black shadow.
#pragma once

// Fills both layers for a new text (BlackSheet black, BackgroundSurface white).
void ClearTextLayers();

// One tick: scrolls both layers, writes row tick / 25 of TextLines at the bottom when tick is a
// multiple of 25, and composes the frame over the 512 x 288 picture of WhiteSheet at
// (0, pictureY) onto the window.
void ScrollTextFrame(int tick, int pictureY);

// Writes the text layers and the last composed frame back into the surfaces. (Nothing is kept
// aside yet.)
void WriteBackTextLayers();
