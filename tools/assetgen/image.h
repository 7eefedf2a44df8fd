// Drawing and writing of the generator's pictures. Pictures are drawn on plat::Surface canvases
// (the game's own surfaces, so text is drawn with the game's own fonts) and written as
// device-independent bitmap files that the game's reader accepts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace assetgen {

// The colour that marks a transparent pixel on a sprite-sheet drawing. WriteTwinSheets turns it
// into pure white in the W sheet and pure black in the B sheet; no opaque pixel may use it.
constexpr uint32_t kClear = 0xFF00FF;

// Writes `picture` as an uncompressed bottom-up bitmap with a 40-byte header: 8 bits with a
// colour table when it has at most 256 colours (the table sorted, so the bytes are the same on
// every run), 24 bits otherwise. Throws std::runtime_error when the file cannot be written.
void WriteBmp(const std::string& path, const plat::Surface& picture);

// Writes the two twins of one sheet drawing: kClear becomes 0xFFFFFF in `whitePath` and 0x000000
// in `blackPath`; every other pixel is the same in both, so OR-then-AND drawing is exact.
void WriteTwinSheets(const std::string& whitePath, const std::string& blackPath, const plat::Surface& drawing);

// UTF-8 to code page 932 (the texts and the in-picture captions are written in UTF-8 in the
// source). Throws std::runtime_error for a character that code page 932 cannot hold.
std::string Utf8ToCp932(std::string_view utf8);

namespace draw {
void Px(plat::Surface& s, int x, int y, uint32_t c);                     // clipped
void Rect(plat::Surface& s, int x, int y, int w, int h, uint32_t c);     // filled
void Frame(plat::Surface& s, int x, int y, int w, int h, uint32_t c);    // 1-pixel outline
void Line(plat::Surface& s, int x0, int y0, int x1, int y1, uint32_t c); // Bresenham
void Disc(plat::Surface& s, int cx, int cy, int rx, int ry, uint32_t c); // filled ellipse
void Ring(plat::Surface& s, int cx, int cy, int rx, int ry, uint32_t c); // ellipse outline
// Text given in UTF-8, drawn with the game's own fonts (transparent background). Plain ASCII is
// drawn as it is in both editions; anything else is a word, drawn as draw::Word (lettering.h)
// draws it in the room of its own cells.
void Text(plat::Surface& s, int x, int y, std::string_view utf8, const plat::Font& font, uint32_t c);
}  // namespace draw

}  // namespace assetgen
