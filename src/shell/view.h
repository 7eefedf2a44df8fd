// The game view: the one window's client area and what happens on its construction, paints and
// activation, and the orderly end of the process. The backends call these through the
// plat::ViewHandlers that main() fills in.
#pragma once

// The frame's creation-parameter hook. This platform reports no menu-button height, so the frame
// takes the plain 512 x 288 client size and SlowTick becomes 1 (the 50 ms tick). Called by main()
// before the view is constructed.
void FrameCreationHook();

// The view constructor: empty picture slots, FirstPaint = 1, DataDirectory = the working
// directory with a '/' at the end. main() makes the data directory the working directory first.
void ConstructView();

// Paint handler, for every paint of the view: reseeds the random generator with 10000; the first
// paint builds the surfaces, goes to the title and opens the effects; later paints RepaintScene.
void PaintView();

// Activation notification: realises the palette of the slot used last, in the foreground when
// the view is being activated, in the background when it is being deactivated.
void ActivateView(bool active);

// Redraws the scene now showing from the surfaces. Used by later paints, by the pause menu's
// return to play and after loading a saved game.
void RepaintScene();

// Ends the process in order: closes all media, clears the phase flags, deletes the surfaces,
// frees the picture slots and exits with code 0. Nothing after it runs.
[[noreturn]] void FatalShutdown();
