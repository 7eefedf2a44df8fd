// Small drawing helpers shared by the shop pictures, the play items and the balloons: a pen with
// its own origin (so every figure is drawn in the coordinates of its own cell), filled shapes
// with the dark outline of the common style, pixel stamps written as rows of characters, and the
// bowl and toppings that several pictures show.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "image.h"
#include "lettering.h"
#include "palette.h"
#include "platform/platform.h"

namespace assetgen::shop {

// Draws on a sheet with (ox, oy) as its origin. Everything is clipped to the sheet only, so a
// figure must keep to its own rectangle by itself.
struct Pen {
    plat::Surface& s;
    int ox = 0, oy = 0;

    Pen At(int dx, int dy) const { return Pen{s, ox + dx, oy + dy}; }
    void Px(int x, int y, uint32_t c) const { draw::Px(s, ox + x, oy + y, c); }
    void Rect(int x, int y, int w, int h, uint32_t c) const { draw::Rect(s, ox + x, oy + y, w, h, c); }
    void Frame(int x, int y, int w, int h, uint32_t c) const { draw::Frame(s, ox + x, oy + y, w, h, c); }
    void Line(int x0, int y0, int x1, int y1, uint32_t c) const { draw::Line(s, ox + x0, oy + y0, ox + x1, oy + y1, c); }
    // A filled ellipse with flat ends (see Ellipse below).
    void Disc(int cx, int cy, int rx, int ry, uint32_t c) const;
    void Ring(int cx, int cy, int rx, int ry, uint32_t c) const { draw::Ring(s, ox + cx, oy + cy, rx, ry, c); }
    void Text(int x, int y, std::string_view utf8, const plat::Font& f, uint32_t c) const {
        draw::Text(s, ox + x, oy + y, utf8, f, c);
    }
    // A word whose English needs more room than the Japanese word's own cells (see draw::Word).
    void Word(int x, int y, std::string_view japanese, const plat::Font& f, uint32_t c, Room room) const {
        draw::Word(s, ox + x, oy + y, japanese, f, c, Room{ox + room.x, oy + room.y, room.w, room.h});
    }
    uint32_t Get(int x, int y) const;  // kClear outside the sheet
};

// The fonts of the in-picture captions: the Gothic face, bold, at the sizes its built-in
// bitmaps are drawn at, so small captions stay crisp.
plat::Font CaptionFont(int height);

// Fills the pixels (x, y) of the w x h box for which inside(x, y) holds.
template <class Inside>
void FillShape(const Pen& p, int w, int h, uint32_t c, Inside inside) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (inside(x, y)) p.Px(x, y, c);
}

// Masked figures: every kClear pixel of the box that touches a drawn pixel of the box (left,
// right, above or below) becomes `line`, which gives a figure drawn on kClear its outline.
void OutlineBox(const Pen& p, int w, int h, uint32_t line = pal::Outline);

// Draws a part of a figure with its own outline: `draw` paints the part, in the pen's own
// coordinates, on a clear scratch canvas; what it paints outside the box (x, y, w, h) is cut
// off, the rest is outlined and laid over the pen's pixels, outline included. The outline may
// reach one pixel past the box, never more, so a part keeps to its cell when its box keeps one
// pixel away from the cell's edges. Parts drawn one after the other this way overlap with an
// outline between them.
template <class Draw>
void Outlined(const Pen& p, int x, int y, int w, int h, Draw draw, uint32_t line = pal::Outline) {
    plat::Surface scratch(w + 2, h + 2, kClear);
    draw(Pen{scratch, 1 - x, 1 - y});
    for (int yy = 0; yy < h + 2; ++yy)
        for (int xx = 0; xx < w + 2; ++xx)
            if (xx == 0 || yy == 0 || xx == w + 1 || yy == h + 1) scratch.Row(yy)[xx] = kClear;
    OutlineBox(Pen{scratch, 0, 0}, w + 2, h + 2, line);
    for (int yy = 0; yy < h + 2; ++yy)
        for (int xx = 0; xx < w + 2; ++xx)
            if ((scratch.At(xx, yy) & 0xFFFFFFu) != kClear) p.Px(x - 1 + xx, y - 1 + yy, scratch.At(xx, yy));
}

// A filled ellipse without the single-pixel points that draw::Disc leaves at its top and
// bottom, for the rounded shapes of small figures.
void Ellipse(const Pen& p, int cx, int cy, int rx, int ry, uint32_t c);

// A filled triangle.
void Triangle(const Pen& p, int x0, int y0, int x1, int y1, int x2, int y2, uint32_t c);

// One colour of a stamp: the character that stands for it in the rows.
struct Ink {
    char ch;
    uint32_t colour;
};

// Draws rows of characters with their top-left corner at (x, y); a character not in the legend
// (a blank or '.') leaves its pixel alone.
void Stamp(const Pen& p, int x, int y, std::initializer_list<std::string_view> rows, std::initializer_list<Ink> legend);

// The three toppings the stations add and the orders show: A chashu pork, B the boiled egg,
// C chopped scallions. Each is drawn centred on (cx, cy); `big` draws the picture for a balloon.
void DrawPork(const Pen& p, int cx, int cy, bool big);
void DrawEgg(const Pen& p, int cx, int cy, bool big);
void DrawScallions(const Pen& p, int cx, int cy, bool big);

// A bowl of noodles seen from the front and a little above, centred on column cx, its rim's
// ellipse centred on row rimY; rx is half the rim's width. `bowl` and `band` colour the body and
// its rim pattern. The opening is left with broth and noodles; toppings are drawn over it.
void DrawBowl(const Pen& p, int cx, int rimY, int rx, uint32_t bowl = pal::Bowl, uint32_t band = pal::BowlShade);
// The same with the rim's half-height ry and the body's depth below the rim's centre line given,
// for bowls of other proportions than the usual one.
void DrawBowl(const Pen& p, int cx, int rimY, int rx, int ry, int depth, uint32_t bowl = pal::Bowl,
              uint32_t band = pal::BowlShade);

}  // namespace assetgen::shop
