// The scrolling text of the story and the ending: two text layers (black on white in
// BackgroundSurface, white on black in BlackSheet, rows 0..312) scrolled up one pixel per tick
// and composed over a picture with a one-pixel black shadow.
#pragma once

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

// Drops whatever is kept aside, for a program-start reset that deletes the surfaces.
void ForgetTextLayers();
