// Bitmaps, picture slots and the four off-screen surfaces. Pictures are never drawn straight
// from their files: LoadSheet paints a picture once into WhiteSheet or BlackSheet, and every
// later drawing copies rectangles between the surfaces and the window.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/sprite_blit.h"

// Created on the first paint (CreateSurfaces), deleted by FatalShutdown.
extern plat::Surface BackgroundSurface;  // 512 x 321
extern plat::Surface WhiteSheet;         // 1024 x 1152
extern plat::Surface BlackSheet;         // 1024 x 1152
extern plat::Surface ComposeSurface;     // 512 x 288

// The sprite rule's two sheets, BlackSheet ORed and WhiteSheet ANDed, kept tile by tile for the
// sprite draws (MaskedBlit and its kin), which read them through this.
plat::SpriteTiles& SheetTiles();

// A picture file's bytes once read: never written again, shared by the slot it was read into
// and the sheet it was painted into (which keeps them to know a picture it still holds), and
// handed back to the platform's ready file buffers when the last of them lets go.
using PictureBytes = std::shared_ptr<const plat::ByteStore>;

// One loaded bitmap file: its bytes without the 14-byte file header, its palette, its size.
struct PictureSlot {
    bool hasBytes = false;
    PictureBytes fileBytes;  // information header, colour table, pixel rows; null while empty
    bool hasPalette = false;
    std::vector<uint32_t> palette;   // XRGB colours of the colour table
    int32_t width = 1;
    int32_t height = 1;
};
extern PictureSlot PictureSlots[2];

// Builds the four surfaces in the order of the first paint: background, white sheet, black
// sheet, compose. DeleteSurfaces releases them.
void CreateSurfaces();
void DeleteSurfaces();

// Picture keys 0..8 and the files of the twelve table entries (sets of two).
constexpr int PictureEntries = 12;
extern const int PictureKeys[PictureEntries];
extern char PictureFiles[PictureEntries][16];

// Paints picture `key` into `surface` (WhiteSheet or BlackSheet) at (0, 0), loading its set
// from disk first when it is not the set loaded now, and realises its palette. A sheet that
// already holds that very picture (the same bytes: loaded now, or read again from an unchanged
// file) is painted again only where something else has drawn over it since.
void LoadSheet(plat::Surface& surface, int key);

// Nothing the game draws comes near this; a larger side can only be a broken file.
constexpr int64_t MaxPictureSide = 16384;
// The largest file such a picture can make: the file and information headers, a full colour
// table and rows of 32-bit pixels. A longer file is refused before it is read.
constexpr int64_t MaxPictureFileBytes = 14 + 40 + 256 * 4 + MaxPictureSide * MaxPictureSide * 4;

// Code that draws into WhiteSheet or BlackSheet itself (the story's text layer) says where:
// LoadSheet does not paint a picture again into a sheet that still holds it, only what was
// drawn over it since.
void MarkSheetChanged(const plat::Surface& sheet, int x, int y, int w, int h);

// Reads the (resolved) bitmap file `name` into picture slot `slot`; failures show their message
// and leave the slot empty. A file that cannot be opened or is not a regular file shows
// "FileOpenError[%s]"; one larger than the largest picture the painter takes (16384 pixels a
// side) is not read and shows "Dib Initialize Error".
void LoadPictureFile(const char* name, int slot);

// Makes `slot` the CurrentSlot and realises its palette. On this port's true-colour surfaces
// there is nothing to realise, so only the slot is recorded.
void RealizePicturePalette(bool background, int slot);

// Releases both slots' bytes and palettes and resets their sizes to 1 x 1.
void FreePictureSlots();

// The plain rectangle copy that every drawing uses. A copy into ComposeSurface drops the deferred
// draws it covers; a copy out of it draws the deferred draws first when they lie in its way.
void CopyBlock(plat::Surface& dst, int x, int y, int w, int h, const plat::Surface& src, int sx, int sy);

// ---- ComposeSurface beyond the cell being rebuilt -------------------------------------------
//
// A cell rebuild (RecomposeCell and its kin in the floor) draws every sprite that touches the
// cell whole onto ComposeSurface, but only the cell is copied out. The floor draws the part of a
// sprite inside the cell at once and hands the rest here as a deferred draw: the sprite rule
// (OR BlackSheet, AND WhiteSheet) of a rectangle of the sheets. Deferred draws are made, in the
// order they were handed in, only when something may look at ComposeSurface beyond a cell being
// rebuilt: at a scene switch (WriteBackSurfaces) and before a sheet gets a new picture
// (LoadSheet). ComposeSurface then holds exactly what drawing everything at once would have
// left: a later copy into ComposeSurface drops the deferred draws under it, and a deferred draw
// that is handed in again replaces its earlier twin, which could only be drawn over by it.
void DeferComposeDraw(int x, int y, int w, int h, int sx, int sy);
// The w x h rectangle at (x, y) of ComposeSurface is about to be written whole, as a copy into
// it would (a cell rebuilt in one pass): the deferred draws under it are dropped.
void DropComposeDrawsUnder(int x, int y, int w, int h);
void WriteBackComposeSurface();
// True when a deferred draw touches the rectangle of ComposeSurface.
bool ComposeDrawsDeferredIn(int x, int y, int w, int h);

// What has been written where in ComposeSurface as the game sees it: a sprite counts when it is
// drawn onto ComposeSurface, deferred or not, and a deferred draw made later counts no more.
// Every copy into ComposeSurface (CopyBlock) and every sprite drawn onto it (the floor) takes
// the next number of one count, kept per 32 x 32 cell. Whoever writes ComposeSurface's pixels
// calls NoteComposeWritten after the write, with the surface's content id from just before it
// and the rectangle the game wrote (an empty one for making deferred draws); a write by anyone
// else shows as a content id that no note accounts for, and then every cell counts as written.
// The floor asks ComposeWrittenSince before it skips a cell rebuild that would draw what
// ComposeSurface already holds.
void NoteComposeWritten(uint64_t contentIdBefore, int x, int y, int w, int h);
uint64_t ComposeWriteSerial();
bool ComposeWrittenSince(uint64_t serial, int x, int y, int w, int h);
