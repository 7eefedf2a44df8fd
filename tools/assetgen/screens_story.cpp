// "Story.bmp" (512 x 864): the three pictures behind the scrolling story, frame f at row 288 f.
// The story's white text with its black shadow scrolls over them, so they are kept mid-toned and
// quiet: drawn in the common colours and then dimmed. The text's lines reach column 459 (no
// further in English), so whoever shows a face stands at the right edge; the rest of the picture
// lies under the text.
#include <algorithm>
#include <cmath>

#include "people_cast.h"
#include "people_poses.h"
#include "screens_art.h"
#include "screens_figures.h"
#include "screens_pictures.h"

namespace assetgen::scr {
namespace {

constexpr int kW = 512, kH = 288;

void Suitcase(Surface& s, int x, int groundY, int w, int h) {
    ORect(s, x + w / 3, groundY - h - 4, w / 3, 3, pal::WoodDark);
    ORect(s, x, groundY - h, w, h, pal::Orange);
    draw::Rect(s, x, groundY - h + h / 2, w, 2, pal::OrangeShade);
    draw::Rect(s, x + 3, groundY - h, 2, h, pal::WoodDark);
    draw::Rect(s, x + w - 5, groundY - h, 2, h, pal::WoodDark);
    draw::Px(s, x + w / 2, groundY - h + 2, pal::Yellow);
}

// ---- 0: the letter ------------------------------------------------------------------------

void DrawLetter(Surface& s, int reach) {
    // A small room in the city at dusk.
    draw::Rect(s, 0, 0, kW, 214, pal::Tile);
    for (int y = 0; y < 214; y += 4) draw::Rect(s, 0, y, kW, 1, pal::TileShade);
    draw::Rect(s, 0, 196, kW, 18, pal::WoodLight);
    draw::Rect(s, 0, 196, kW, 1, pal::Outline);
    draw::Rect(s, 0, 214, kW, kH - 214, pal::Wood);
    for (int y = 220; y < kH; y += 10) draw::Rect(s, 0, y, kW, 1, pal::WoodDark);
    draw::Rect(s, 0, 214, kW, 1, pal::Outline);
    // The window: the city's towers against the evening.
    const int wx = 150, wy = 26, ww = 220, wh = 150;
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
    draw::Word(s, 56, 30, "８月", Bold(plat::Face::Mincho, 16), pal::White, Room{40, 30, 64, 16});
    for (int k = 0; k < 28; ++k) draw::Rect(s, 45 + (k % 7) * 8, 52 + (k / 7) * 12, 5, 5, k % 7 == 6 ? pal::Pink : pal::Grey3);
    draw::Ring(s, 47, 54, 5, 5, pal::Red);
    // The hero at the right, reading the letter: the face stays right of the scrolling text.
    people::Pose read = people::Standing(people::View::Front, false);
    read.headDy = 1;  // looking down at the paper
    read.hand[0] = people::Pt{11.5, 19.0};
    read.hand[1] = people::Pt{20.5, 19.0};
    const people::Look me = CityHeroLook();
    const Figure hero = BigPerson(s, 487, 248, 4, me, read, [&](people::Canvas& cv) {
        // The letter held open in both hands, its lines of brush writing and the shop's
        // postcard of the sea pinned in its corner.
        cv.Fill(cv.Box(11.5, 16.0, 9.0, 7.5), ItemPaint(pal::Paper, pal::Grey3));
        for (int k = 0; k < 4; ++k) cv.Line({13.0 + k * 1.6, 17.0}, {13.0 + k * 1.6, 22.5}, pal::Grey2);
        cv.Fill(cv.Box(18.0, 16.6, 2.0, 1.0), pal::Sky, kHeldGroup);
        cv.Fill(cv.Box(18.0, 17.6, 2.0, 0.8), pal::Sea, kHeldGroup);
        BigHand(cv, {11.6, 19.2}, me.skin, 1, false);
        BigHand(cv, {20.4, 19.2}, me.skin, -1, false);
    });
    KeepFaceClear(hero, reach, "the hero reading the letter");
    Suitcase(s, 360, 256, 60, 40);
    ORect(s, 346, 262, 100, 2, pal::WoodDark, pal::WoodDark);
    // The envelope on the floor.
    ORect(s, 250, 246, 44, 26, pal::Paper);
    draw::Line(s, 250, 246, 272, 260, pal::Grey3);
    draw::Line(s, 293, 246, 272, 260, pal::Grey3);
    ORect(s, 282, 249, 8, 9, pal::Red);
}

// ---- 1: arriving at the shop ----------------------------------------------------------------

void DrawArrival(Surface& s, int reach) {
    const int horizon = 118;
    Gradient(s, 0, 0, kW, horizon, {pal::SeaLight, pal::Sky, pal::SkyLight});
    Cloud(s, 420, 96, 130);
    Cloud(s, 110, 70, 70);
    SeaBand(s, 0, horizon, kW, 42, pal::Sea, pal::SeaLight, pal::SkyLight, 201);
    SandBand(s, 0, 164, kW, kH - 164, 202);
    Surf(s, 0, 160, kW, 203);
    Palm(s, 36, 270, 150, 16);
    // The young one arriving with the suitcase, seen from behind as he walks up to the shop,
    // and the uncle come out to meet him at the right, one hand on his sore back, waving.
    ShopFront(s, 150, 250, 240, false, false);
    people::Pose walk = people::Walking(CityHeroLook(), people::View::Back, 1, false);
    walk.hand[1] = people::Pt{21.5, 22.5};
    const people::Look me = CityHeroLook();
    ODisc(s, 250, 283, 30, 3, pal::SandShade, pal::SandShade);
    BigPerson(s, 250, 284, 4, me, walk, [&](people::Canvas& cv) { HeldSuitcase(cv, {21.5, 22.6}, 9.0, 6.5, me.skin); });
    people::Pose hello = people::Standing(people::View::Front, false);
    hello.expr = people::Expr::Happy;
    hello.hand[0] = people::Pt{6.5, 9.0};    // waving
    hello.hand[1] = people::Pt{22.5, 21.5};  // on his back, where it hurts
    const people::Look uncle = UncleLook();
    ODisc(s, 487, 277, 24, 3, pal::SandShade, pal::SandShade);
    const Figure greeting = BigPerson(s, 487, 278, 4, uncle, hello, [&](people::Canvas& cv) { BigHand(cv, {6.5, 9.0}, uncle.skin, 1, false); });
    KeepFaceClear(greeting, reach, "the uncle meeting the hero");
    Gull(s, 300, 26);
    Gull(s, 330, 40);
}

// ---- 2: the first morning, the broth --------------------------------------------------------

void DrawMorningBroth(Surface& s, int reach) {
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
    const int potX = 326, potW = 92, potH = 50, potY = top - 8 - potH;
    ORect(s, potX, potY, potW, potH, pal::Steel);
    draw::Rect(s, potX, potY, 12, potH, pal::White);
    draw::Rect(s, potX + potW - 18, potY, 18, potH, pal::SteelShade);
    draw::Rect(s, potX, potY + 8, potW, 2, pal::SteelShade);
    ORect(s, potX - 12, potY + 14, 12, 6, pal::Grey1);
    ORect(s, potX + potW, potY + 14, 12, 6, pal::Grey1);
    const int potCx = potX + potW / 2;
    ODisc(s, potCx, potY, potW / 2 + 1, 7, pal::Steel);
    Mask broth(potX - 10, potY - 15, potW + 20, 30);
    broth.Disc(potCx, potY, potW / 2 - 4, 5);
    broth.Fill(s, pal::Broth);
    broth.FillIf(s, pal::BrothShade, [](int x, int y) { return (x + 2 * y) % 9 == 0; });
    for (int k = 0; k < 5; ++k) Steam(s, potX + 12 + k * 16, potY - 10, 40 + (k % 3) * 12, k * 4, pal::White);
    // Gen-san the cook at his noodle boiler, seen from behind under the text, lifting a bowl
    // off the shelf for the first customers.
    const people::Look gen = people::CookLook();
    people::Pose lift = people::Carrying(gen, people::Standing(people::View::Back, false));
    lift.heldSize = 14;
    lift.hiddenBelow = (top - (270 - 31 * 4)) / 4.0;
    BigPerson(s, 236, 270, 4, gen, lift);
    // The young shop keeper behind the counter at the right, apron on, turned to the pot and
    // stirring it with the long ladle; his face stays right of the scrolling text.
    const people::Look me = people::ShopKeeperLook();
    people::Pose stir = people::Standing(people::View::FrontQuarter, true);
    stir.expr = people::Expr::Happy;
    const int groundY = 270;
    stir.hiddenBelow = (top - (groundY - 31 * 4)) / 4.0;
    // The ladle's long handle runs from the near hand through the far one down into the broth.
    const people::Pt cup = FigurePoint(489, groundY, 4, true, potCx + 10, potY + 1);
    const people::Pt nearHand{23.5, 19.5};
    const double dx = cup.x - nearHand.x, dy = cup.y - nearHand.y, len = std::sqrt(dx * dx + dy * dy);
    const people::Pt farHand{nearHand.x + 3.4 * dx / len, nearHand.y + 3.4 * dy / len};
    stir.hand[1] = nearHand;
    stir.hand[0] = farHand;
    const Figure cook = BigPerson(s, 489, groundY, 4, me, stir, [&](people::Canvas& cv) {
        cv.Fill(cv.Capsule({nearHand.x - 1.6 * dx / len, nearHand.y - 1.6 * dy / len}, cup, 0.5), ItemPaint(pal::WoodLight, pal::Wood));
        BigHand(cv, farHand, me.skin, -1, true);
        BigHand(cv, nearHand, me.skin, -1, true);
    });
    KeepFaceClear(cook, reach, "the hero stirring the broth");
}

}  // namespace

void WriteStoryPicture(const std::string& dir) {
    WritePictureEditions(dir, "Story.bmp", [] {
        Surface story(kW, 3 * kH, pal::Black);
        void (*const frames[3])(Surface&, int) = {DrawLetter, DrawArrival, DrawMorningBroth};
        const int reach = ScrollTextReach(texts::StoryText(), texts::EnglishStoryText());
        for (int f = 0; f < 3; ++f) {
            Surface s(kW, kH, pal::Black);
            frames[f](s, reach);
            Dim(s, 0, 0, kW, kH, 200);
            PutScene(story, 0, kH * f, s);
        }
        return story;
    });
}

}  // namespace assetgen::scr
