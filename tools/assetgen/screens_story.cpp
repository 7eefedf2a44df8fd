// "Story.bmp" (512 x 864): the three pictures behind the scrolling story, frame f at row 288 f.
// The story's white text with its black shadow scrolls over them, so they are kept mid-toned and
// quiet: drawn in the common colours and then dimmed.
#include <algorithm>
#include <cmath>

#include "screens_art.h"
#include "screens_pictures.h"

namespace assetgen::scr {
namespace {

constexpr int kW = 512, kH = 288;

// The young hero before the summer: no apron, no headband yet.
Look CityLook() {
    Look l = PlayerLook();
    l.apron = 0;
    l.headband = 0;
    l.top = pal::Yellow;
    l.topShade = pal::YellowShade;
    l.bottom = pal::Blue;
    l.bottomShade = pal::BlueShade;
    return l;
}

void Suitcase(Surface& s, int x, int groundY, int w, int h) {
    ORect(s, x + w / 3, groundY - h - 4, w / 3, 3, pal::WoodDark);
    ORect(s, x, groundY - h, w, h, pal::Orange);
    draw::Rect(s, x, groundY - h + h / 2, w, 2, pal::OrangeShade);
    draw::Rect(s, x + 3, groundY - h, 2, h, pal::WoodDark);
    draw::Rect(s, x + w - 5, groundY - h, 2, h, pal::WoodDark);
    draw::Px(s, x + w / 2, groundY - h + 2, pal::Yellow);
}

// ---- 0: the letter ------------------------------------------------------------------------

void DrawLetter(Surface& s) {
    // A small room in the city at dusk.
    draw::Rect(s, 0, 0, kW, 214, pal::Tile);
    for (int y = 0; y < 214; y += 4) draw::Rect(s, 0, y, kW, 1, pal::TileShade);
    draw::Rect(s, 0, 196, kW, 18, pal::WoodLight);
    draw::Rect(s, 0, 196, kW, 1, pal::Outline);
    draw::Rect(s, 0, 214, kW, kH - 214, pal::Wood);
    for (int y = 220; y < kH; y += 10) draw::Rect(s, 0, y, kW, 1, pal::WoodDark);
    draw::Rect(s, 0, 214, kW, 1, pal::Outline);
    // The window: the city's towers against the evening.
    const int wx = 260, wy = 26, ww = 220, wh = 150;
    ORect(s, wx - 6, wy - 6, ww + 12, wh + 12, pal::WoodDark);
    Gradient(s, wx, wy, ww, wh, {pal::Purple, pal::Pink, pal::Orange});
    Scatter r(101);
    for (int bx = wx; bx < wx + ww;) {
        const int bw = 18 + r.Next(22), bh = 40 + r.Next(90);
        const int top = wy + wh - bh;
        draw::Rect(s, bx, top, std::min(bw, wx + ww - bx), bh, r.Next(2) ? pal::Grey1 : pal::Navy);
        for (int yy = top + 5; yy < wy + wh - 6; yy += 8)
            for (int xx = bx + 3; xx < std::min(bx + bw - 3, wx + ww - 2); xx += 6)
                if (r.Next(3) == 0) draw::Rect(s, xx, yy, 3, 4, pal::Yellow);
        bx += bw + 1;
    }
    draw::Rect(s, wx + ww / 2 - 1, wy, 3, wh, pal::WoodDark);
    draw::Rect(s, wx, wy + wh / 2 - 1, ww, 3, pal::WoodDark);
    // The calendar on the wall, on August.
    ORect(s, 40, 30, 64, 76, pal::Paper);
    draw::Rect(s, 40, 30, 64, 16, pal::Red);
    draw::Text(s, 56, 30, "８月", Bold(plat::Face::Mincho, 16), pal::White);
    for (int k = 0; k < 28; ++k) draw::Rect(s, 45 + (k % 7) * 8, 52 + (k / 7) * 12, 5, 5, k % 7 == 6 ? pal::Pink : pal::Grey3);
    draw::Ring(s, 47, 54, 5, 5, pal::Red);
    // The letter, just read, and the suitcase already packed.
    Pose p;
    p.facing = Facing::Front;
    p.mood = Mood::Shout;
    p.handFx = 14;
    p.handFy = -42;
    p.elbowFx = 24;
    p.elbowFy = -36;
    p.handBx = -14;
    p.handBy = -42;
    p.elbowBx = -24;
    p.elbowBy = -36;
    const Hands h = Person(s, 170, 262, 120, CityLook(), p);
    ORect(s, h.bx - 4, h.by - 28, h.fx - h.bx + 8, 30, pal::Paper);
    for (int k = 0; k < 3; ++k) draw::Rect(s, h.bx + 1, h.by - 22 + k * 7, h.fx - h.bx - 2, 1, pal::Grey2);
    // A small sea picture in the corner of the letter: the shop's postcard.
    draw::Rect(s, h.fx - 10, h.by - 25, 10, 5, pal::Sky);
    draw::Rect(s, h.fx - 10, h.by - 20, 10, 3, pal::Sea);
    Stamp(s, h.headX + 22, h.headY - 30, {"##", "##", "##", "##", "##", "..", "##"}, {{'#', pal::Red}});
    Suitcase(s, 330, 256, 60, 40);
    ORect(s, 316, 262, 100, 2, pal::WoodDark, pal::WoodDark);
    // The envelope on the floor.
    ORect(s, 64, 246, 44, 26, pal::Paper);
    draw::Line(s, 64, 246, 86, 260, pal::Grey3);
    draw::Line(s, 107, 246, 86, 260, pal::Grey3);
    ORect(s, 96, 249, 8, 9, pal::Red);
}

// ---- 1: arriving at the shop ----------------------------------------------------------------

void DrawArrival(Surface& s) {
    const int horizon = 118;
    Gradient(s, 0, 0, kW, horizon, {pal::SeaLight, pal::Sky, pal::SkyLight});
    Cloud(s, 420, 96, 130);
    Cloud(s, 110, 70, 70);
    SeaBand(s, 0, horizon, kW, 42, pal::Sea, pal::SeaLight, pal::SkyLight, 201);
    SandBand(s, 0, 164, kW, kH - 164, 202);
    Surf(s, 0, 160, kW, 203);
    Palm(s, 36, 270, 150, 16);
    // The old owner in his doorway, and the young one arriving with the suitcase.
    ShopFront(s, 170, 250, 240, false, false);
    Pose wave;
    wave.facing = Facing::Front;
    wave.mood = Mood::Happy;
    wave.handFx = 28;
    wave.handFy = -94;
    wave.elbowFx = 30;
    wave.elbowFy = -72;
    Person(s, 440, 276, 80, OwnerLook(), wave);
    ODisc(s, 440, 277, 18, 2, pal::SandShade, pal::SandShade);
    Pose walk;
    walk.facing = Facing::Right;
    walk.mood = Mood::Happy;
    walk.footFx = 12;
    walk.footBx = -10;
    walk.footBy = -4;
    walk.handFx = 14;
    walk.handFy = -36;
    walk.handBx = -10;
    walk.handBy = -32;
    const Hands h = Person(s, 112, 276, 84, CityLook(), walk);
    Suitcase(s, h.fx - 10, h.fy + 30, 28, 22);
    OCapsule(s, h.fx, h.fy, h.fx, h.fy + 6, 1, pal::WoodDark);
    ODisc(s, 112, 277, 20, 2, pal::SandShade, pal::SandShade);
    Gull(s, 300, 26);
    Gull(s, 330, 40);
}

// ---- 2: the first morning, the broth --------------------------------------------------------

void DrawMorningBroth(Surface& s) {
    // The kitchen: a tiled wall, the window on the morning sea, the stove.
    const int top = 252;  // the counter's top
    draw::Rect(s, 0, 0, kW, top, pal::Tile);
    for (int y = 0; y < top; y += 16) draw::Rect(s, 0, y, kW, 1, pal::TileShade);
    for (int y = 0; y < top; y += 16)
        for (int x = (y / 16) % 2 * 8; x < kW; x += 16) draw::Rect(s, x, y, 1, 16, pal::TileShade);
    const int wx = 30, wy = 28, ww = 150, wh = 96;
    ORect(s, wx - 5, wy - 5, ww + 10, wh + 10, pal::WoodLight);
    Gradient(s, wx, wy, ww, wh * 2 / 3, {pal::Cream, pal::SkyLight});
    Sun(s, wx + 100, wy + wh * 2 / 3 - 4, 12);
    SeaBand(s, wx, wy + wh * 2 / 3, ww, wh / 3, pal::SeaLight, pal::Sea, pal::Cream, 301);
    draw::Rect(s, wx + ww / 2 - 1, wy, 3, wh, pal::WoodLight);
    // Morning light across the wall.
    Mask beam(0, 0, kW, top);
    beam.Poly({wx + ww + 6, wy, wx + ww + 60, wy, 360, top, 250, top});
    beam.FillIf(s, pal::Cream, [](int x, int y) { return (x + y) % 2 == 0 && (x / 2 + y) % 3 == 0; });
    // A shelf of bowls, the ladles on their rail.
    ORect(s, 210, 60, 110, 5, pal::Wood);
    for (int k = 0; k < 4; ++k) {
        for (int j = 0; j < 3; ++j) {
            ORect(s, 216 + k * 26, 54 - j * 5, 18, 4, pal::Bowl);
            draw::Rect(s, 216 + k * 26, 56 - j * 5, 18, 1, pal::BowlShade);
        }
    }
    ORect(s, 350, 36, 140, 3, pal::Steel);
    for (int k = 0; k < 4; ++k) {
        const int lx = 364 + k * 32;
        ORect(s, lx, 39, 2, 34, pal::SteelShade);
        ODisc(s, lx + 1, 78, 7, 5, pal::Steel);
    }
    // The counter and the stove.
    ORect(s, 0, top, kW, 8, pal::Steel);
    draw::Rect(s, 0, top + 8, kW, kH - top - 8, pal::SteelShade);
    for (int x = 0; x < kW; x += 48) draw::Rect(s, x, top + 10, 1, kH - top - 10, pal::Grey2);
    ORect(s, 300, top - 8, 130, 8, pal::Grey1);
    for (int k = 0; k < 7; ++k) {
        const int fx = 320 + k * 14;
        Stamp(s, fx, top - 14, {".#.", "###", "#Y#"}, {{'#', pal::SeaLight}, {'Y', pal::Blue}});
    }
    // The stock pot, steaming.
    const int potY = top - 72;
    ORect(s, 314, potY, 102, 62, pal::Steel);
    draw::Rect(s, 314, potY, 14, 62, pal::White);
    draw::Rect(s, 396, potY, 20, 62, pal::SteelShade);
    draw::Rect(s, 314, potY + 8, 102, 2, pal::SteelShade);
    ORect(s, 300, potY + 18, 12, 6, pal::Grey1);
    ORect(s, 418, potY + 18, 12, 6, pal::Grey1);
    ODisc(s, 365, potY, 52, 8, pal::Steel);
    Mask broth(300, potY - 15, 130, 30);
    broth.Disc(365, potY, 47, 6);
    broth.Fill(s, pal::Broth);
    broth.FillIf(s, pal::BrothShade, [](int x, int y) { return (x + 2 * y) % 9 == 0; });
    for (int k = 0; k < 6; ++k) Steam(s, 330 + k * 14, potY - 10, 40 + (k % 3) * 12, k * 4, pal::White);
    // The young shop keeper, apron on, stirring with the long ladle.
    Pose stir;
    stir.facing = Facing::Right;
    stir.mood = Mood::Happy;
    stir.handFx = 30;
    stir.handFy = -46;
    stir.elbowFx = 20;
    stir.elbowFy = -34;
    stir.handBx = 24;
    stir.handBy = -56;
    stir.elbowBx = 10;
    stir.elbowBy = -42;
    stir.lean = 4;
    const Hands h = Person(s, 236, 292, 140, PlayerLook(), stir);
    OCapsule(s, h.bx, h.by, 352, potY - 2, 2, pal::WoodLight);
    ODisc(s, h.bx, h.by, 4, 4, PlayerLook().skin);
    ODisc(s, h.fx, h.fy, 4, 4, PlayerLook().skin);
}

}  // namespace

void WriteStoryPicture(const std::string& dir) {
    Surface story(kW, 3 * kH, pal::Black);
    void (*const frames[3])(Surface&) = {DrawLetter, DrawArrival, DrawMorningBroth};
    for (int f = 0; f < 3; ++f) {
        Surface s(kW, kH, pal::Black);
        frames[f](s);
        Dim(s, 0, 0, kW, kH, 200);
        PutScene(story, 0, kH * f, s);
    }
    WriteBmp(dir + "/Story.bmp", story);
}

}  // namespace assetgen::scr
