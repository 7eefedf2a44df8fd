// Drawing helpers of the screen pictures (title, story, game over, bonus game, ending): pixel
// masks painted with the dark outline of the common style, dithered skies, the sea, clouds,
// palm trees, the beach shop and a posable person, so every scene is put together from the same
// few pieces and looks like one game.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "image.h"
#include "lettering.h"
#include "palette.h"
#include "platform/platform.h"

namespace assetgen::scr {

using plat::Surface;

// A fixed-seed generator for scattered details (sand grains, stars, rain drops), so every run
// writes the same pictures.
class Scatter {
public:
    explicit Scatter(uint32_t seed) : state_(seed) {}
    int Next(int n);  // 0 .. n - 1

private:
    uint32_t state_;
};

// A set of pixels inside a fixed box, built from shapes and then painted. Painting a mask draws
// the pixels next to it (four ways) in the outline colour first and then the mask itself, so a
// figure built from masks drawn back to front gets its dark lines between parts by itself.
class Mask {
public:
    Mask(int x, int y, int w, int h);

    void Px(int x, int y, bool on = true);
    void Rect(int x, int y, int w, int h, bool on = true);
    void Disc(int cx, int cy, int rx, int ry, bool on = true);
    void Capsule(int x0, int y0, int x1, int y1, int r, bool on = true);  // thick line, round ends
    void Poly(std::initializer_list<int> xy, bool on = true);           // convex or not, even-odd
    bool Has(int x, int y) const;
    // The mask grown by n pixels all round (four ways per step), in a box n larger each side.
    Mask Grown(int n) const;
    // The mask moved by (dx, dy).
    Mask Moved(int dx, int dy) const;

    void Paint(Surface& s, uint32_t fill, uint32_t line = pal::Outline) const;
    void Fill(Surface& s, uint32_t fill) const;
    void Edge(Surface& s, uint32_t line) const;  // the outline only
    // Fills the mask's pixels for which pick(x, y) holds (shading a part after painting it).
    template <class Pick>
    void FillIf(Surface& s, uint32_t c, Pick pick) const {
        for (int y = y0_; y < y0_ + h_; ++y)
            for (int x = x0_; x < x0_ + w_; ++x)
                if (Has(x, y) && pick(x, y)) draw::Px(s, x, y, c);
    }

private:
    int x0_, y0_, w_, h_;
    std::vector<uint8_t> bits_;
};

// Shorthands for one outlined part.
void ODisc(Surface& s, int cx, int cy, int rx, int ry, uint32_t fill, uint32_t line = pal::Outline);
void ORect(Surface& s, int x, int y, int w, int h, uint32_t fill, uint32_t line = pal::Outline);
void OCapsule(Surface& s, int x0, int y0, int x1, int y1, int r, uint32_t fill, uint32_t line = pal::Outline);
void Capsule(Surface& s, int x0, int y0, int x1, int y1, int r, uint32_t c);  // no outline

// One colour of a stamp: the character that stands for it.
struct Ink {
    char ch;
    uint32_t colour;
};
// Rows of characters with their top-left corner at (x, y); characters not in the legend leave
// their pixel alone. mirror draws the rows right to left.
void Stamp(Surface& s, int x, int y, std::initializer_list<std::string_view> rows, std::initializer_list<Ink> legend,
           bool mirror = false);

// Every pixel of the box whose colour is not kClear, copied onto dst at (x, y).
void Paste(Surface& dst, int x, int y, const Surface& src);
// Mirrors the w x h box at (x, y) of s left to right, in place.
void MirrorBox(Surface& s, int x, int y, int w, int h);
// Every kClear pixel of the box that touches a drawn pixel (four ways) becomes `line`.
void OutlineClear(Surface& s, int x, int y, int w, int h, uint32_t line = pal::Outline);
// Scales every pixel of the box towards black: keep is the part kept, out of 256. The story and
// ending pictures are dimmed this way so the white text over them stays readable.
void Dim(Surface& s, int x, int y, int w, int h, int keep);

// Vertical gradient through `stops` (top to bottom), ordered-dithered between neighbouring
// colours in 4 x 4 steps, the pixel-art way of shading a sky.
void Gradient(Surface& s, int x, int y, int w, int h, std::initializer_list<uint32_t> stops);

// Text with a one-pixel outline all round (captions over pictures).
void OutlinedText(Surface& s, int x, int y, std::string_view utf8, const plat::Font& f, uint32_t c,
                  uint32_t line = pal::Outline);
// Lettering fonts: the Gothic or Mincho face, bold.
plat::Font Bold(plat::Face face, int height);

// ---- Scenery ------------------------------------------------------------------------------

// A heaped summer cloud whose base sits on row baseY, about w wide; lit white with a
// shaded underside.
void Cloud(Surface& s, int cx, int baseY, int w, uint32_t light = pal::White, uint32_t shade = pal::SkyLight);
void Sun(Surface& s, int cx, int cy, int r);
// The sea from row y to y + h, shaded from `top` at the horizon to `bottom`, with rows of glints
// that lengthen towards the viewer; seed picks the glints.
void SeaBand(Surface& s, int x, int y, int w, int h, uint32_t top, uint32_t bottom, uint32_t glint, uint32_t seed);
// Sand with scattered grains; seed picks them.
void SandBand(Surface& s, int x, int y, int w, int h, uint32_t seed);
// A line of surf along row y with a wet-sand band under it.
void Surf(Surface& s, int x, int y, int w, uint32_t seed);
void Gull(Surface& s, int x, int y, uint32_t c = pal::White);
// A palm tree standing at (x, groundY), trunk height h, leaning by `lean` pixels at the top.
void Palm(Surface& s, int x, int groundY, int h, int lean);
// A beach parasol: pole foot at (x, groundY), canopy radius r.
void Parasol(Surface& s, int x, int groundY, int r, uint32_t a, uint32_t b);
// The noodle shop by the beach, a wooden hut w wide with its floor on row groundY, left edge x.
// `lit` lights the lanterns and the doorway for an evening; `shut` draws the shutter down.
// `inside` draws whoever stands behind the counter: it is called after the back of the shop and
// before the counter, with the counter's top row.
struct ShopPlace {
    int openX, openY, openW, openH, counterY;
};
ShopPlace ShopLayout(int x, int groundY, int w);
void ShopFront(Surface& s, int x, int groundY, int w, bool lit, bool shut,
               const std::function<void(Surface&, const ShopPlace&)>& inside = {});
// A paper lantern centred on (cx, cy), h tall.
void Lantern(Surface& s, int cx, int cy, int h, uint32_t body, bool lit);
// Rising steam: a wavy column from (x, y) upwards, h tall.
void Steam(Surface& s, int x, int y, int h, int phase, uint32_t c = pal::White);
// A big bowl of ramen seen from above the front: rim ellipse centred on (cx, rimY), rx wide.
void BigBowl(Surface& s, int cx, int rimY, int rx);
// A small bowl of ramen for a figure to carry: rim centred on (cx, rimY), rx 6 .. 20 wide.
void SmallBowl(Surface& s, int cx, int rimY, int rx);
// A burst of fireworks centred on (cx, cy), radius r.
void Firework(Surface& s, int cx, int cy, int r, uint32_t c, uint32_t core, uint32_t seed);
// Slanted rain over the box.
void Rain(Surface& s, int x, int y, int w, int h, uint32_t c, int count, uint32_t seed);

// ---- People -------------------------------------------------------------------------------

enum class Facing { Right, Left, Front, Back };
enum class Mood { Plain, Happy, Sad, Shout, Closed };
enum class Hair { Short, Long, Bald, Ponytail, Spiky };

struct Look {
    uint32_t skin = pal::SkinA, skinShade = pal::SkinAShade;
    uint32_t hair = pal::HairBlack;
    Hair hairStyle = Hair::Short;
    uint32_t top = pal::White, topShade = pal::Grey3;  // shirt
    uint32_t bottom = pal::Navy, bottomShade = pal::NavyShade;
    bool shorts = false;    // legs bare below the knee
    bool sleeves = false;   // long sleeves
    uint32_t apron = 0;     // 0: none
    uint32_t headband = 0;  // a twisted towel round the head, 0: none
    uint32_t hat = 0;       // a straw hat, 0: none
    uint32_t shoes = pal::Ink;
    bool beard = false;
};

// Positions in figure units: the figure is 100 units tall, x grows towards where it faces (for
// Front and Back views, towards the right of the picture), y is 0 at the soles and negative
// above. Elbows at 0, 0 are put halfway.
struct Pose {
    Facing facing = Facing::Front;
    Mood mood = Mood::Plain;
    int handFx = 20, handFy = -30, handBx = -20, handBy = -30;  // front (or right) and back hand
    int elbowFx = 0, elbowFy = 0, elbowBx = 0, elbowBy = 0;
    int footFx = 6, footFy = 0, footBx = -6, footBy = 0;
    int lean = 0;  // the upper body's shift forward
    int bob = 0;   // the upper body's shift down
    bool blindfold = false;
};

// Where the hands ended up, in pixels, for the thing the figure holds.
struct Hands {
    int fx, fy, bx, by;
    int headX, headY, headR;
};

// Draws a person with the soles' centre at (x, groundY), `height` pixels tall. Figures below
// 48 pixels get the bigger head of the small sprites so their faces stay readable.
Hands Person(Surface& s, int x, int groundY, int height, const Look& look, const Pose& pose);

// Ready-made looks of the cast.
Look PlayerLook();  // the young shop keeper: headband, white shirt, blue apron
Look OwnerLook();   // the old owner: grey hair, beard, indigo work coat
Look CookLook();    // the cook: white coat and a red towel round the head
// Summer visitors of the beach and the shop, i = 0 .. 7 each a different one.
Look VisitorLook(int i);

}  // namespace assetgen::scr
