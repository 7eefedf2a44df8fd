// "Ending.bmp" (512 x 864): the pictures behind the two endings' scrolling text, frame f at row
// 288 f. Frames 0 and 1 belong to the good ending (the shop full on the last evening, then the
// fireworks over the sea at summer's end), frame 2 to the other one (the shutter down in the
// rain, the hero leaving). Like the story's, they are dimmed under the white text, and the
// faces stand right of where its lines reach (column 433 in the first ending, 408 in the
// second, no further in English); everyone under the text is seen from behind.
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

// A string of small lanterns hanging between two points.
void LanternString(Surface& s, int x0, int y0, int x1, int y1, int sag, int count) {
    auto At = [&](double t, int& x, int& y) {
        x = x0 + int(std::lround((x1 - x0) * t));
        y = y0 + int(std::lround((y1 - y0) * t + sag * 4 * t * (1 - t)));
    };
    for (int k = 0; k < 64; ++k) {
        int xa, ya, xb, yb;
        At(k / 64.0, xa, ya);
        At((k + 1) / 64.0, xb, yb);
        draw::Line(s, xa, ya, xb, yb, pal::Outline);
    }
    static const uint32_t kColours[] = {pal::Red, pal::Yellow, pal::White, pal::Orange};
    for (int k = 1; k < count; ++k) {
        int x, y;
        At(double(k) / count, x, y);
        const uint32_t c = kColours[k % 4];
        ODisc(s, x, y + 5, 3, 4, c);
        draw::Px(s, x - 1, y + 4, pal::Cream);
        draw::Rect(s, x - 1, y + 1, 3, 1, pal::Ink);
    }
}

// ---- 0: the full shop ---------------------------------------------------------------------

void DrawFullShop(Surface& s, int reach) {
    const int horizon = 120;
    Gradient(s, 0, 0, kW, horizon, {pal::Purple, pal::Pink, pal::Orange, pal::Yellow});
    Cloud(s, 90, 60, 80, pal::Pink, pal::PinkShade);
    Cloud(s, 430, 84, 100, pal::Pink, pal::PinkShade);
    SeaBand(s, 0, horizon, kW, 40, pal::NorenShade, pal::Blue, pal::Orange, 601);
    draw::Rect(s, 0, horizon, kW, 1, pal::Yellow);
    SandBand(s, 0, 164, kW, kH - 164, 602);
    Surf(s, 0, 160, kW, 603);
    // Poles for the lantern strings.
    ORect(s, 26, 100, 4, 160, pal::WoodDark);
    ORect(s, 507, 100, 4, 160, pal::WoodDark);
    ShopFront(s, 140, 240, 232, true, false);
    LanternString(s, 28, 102, 152, 132, 20, 7);
    LanternString(s, 360, 132, 509, 102, 20, 8);
    LanternString(s, 28, 104, 509, 104, 40, 19);
    // The notice of a full house on the post.
    ORect(s, 116, 150, 16, 58, pal::Paper);
    draw::Characters(
        s, "大入満員", [](int k) { return Place{118, 152 + 14 * k}; }, Bold(plat::Face::Mincho, 12), pal::Red,
        Room{117, 151, 14, 56}, true);
    // Customers seen from behind, under the scrolling text: every seat at the counter taken and
    // a queue waiting on the left, one of them a child with a balloon.
    const ShopPlace place = ShopLayout(140, 240, 232);
    static const int kCustomers[] = {8, 1, 13, 14};
    for (int k = 0; k < 4; ++k) {
        people::Pose e = people::Standing(people::View::Back, false);
        e.hand[0] = people::Pt{12.0, 16.5};
        e.hand[1] = people::Pt{20.0, 16.5};
        BigPerson(s, place.openX + place.openW * (2 * k + 1) / 8, 254, 2, people::CustomerLook(kCustomers[k]), e);
    }
    static const int kQueue[] = {4, 12, 2};
    for (int i = 0; i < 3; ++i) {
        const people::Pose q = people::Walking(people::CustomerLook(kQueue[i]), people::View::BackQuarter, i % 2 == 0 ? 0 : 2, false);
        BigPerson(s, 46 + i * 30, 268 + (i % 2) * 6, 2, people::CustomerLook(kQueue[i]), q);
    }
    const people::Look kid = people::CustomerLook(7);
    people::Pose balloon = people::Standing(people::View::Back, false);
    balloon.hand[1] = people::Pt{22.0, 12.0};
    const Figure child = BigPerson(s, 130, 284, 1.6, kid, balloon);
    draw::Line(s, child.hand[1][0], child.hand[1][1], child.hand[1][0] + 6, child.hand[1][1] - 34, pal::Grey3);
    ODisc(s, child.hand[1][0] + 6, child.hand[1][1] - 42, 7, 8, pal::Red);
    draw::Px(s, child.hand[1][0] + 4, child.hand[1][1] - 46, pal::Pink);
    // The uncle and the hero at the right, their faces clear of the scrolling text: the uncle
    // a step behind, clapping his hands, the hero in front carrying out a bowl.
    const people::Look uncle = UncleLook();
    people::Pose clap = people::Standing(people::View::Front, false);
    clap.expr = people::Expr::Happy;
    clap.hand[0] = people::Pt{15.2, 18.0};
    clap.hand[1] = people::Pt{16.8, 18.0};
    const Figure clapping = BigPerson(s, 493, 228, 2.4, uncle, clap, [&](people::Canvas& cv) {
        BigHand(cv, {15.2, 18.0}, uncle.skin, 1, false);
        BigHand(cv, {16.8, 18.0}, uncle.skin, -1, false);
    });
    const people::Look me = people::ShopKeeperLook();
    people::Pose serve = people::Carrying(me, people::Standing(people::View::FrontQuarter, true));
    serve.expr = people::Expr::Happy;
    serve.heldSize = 12;
    const Figure serving = BigPerson(s, 462, 290, 3.5, me, serve);
    KeepFaceClear(clapping, reach, "the uncle clapping");
    KeepFaceClear(serving, reach, "the hero carrying a bowl");
}

// ---- 1: fireworks at summer's end -----------------------------------------------------------

void DrawFireworks(Surface& s, int) {
    const int horizon = 176;
    Gradient(s, 0, 0, kW, horizon, {pal::Ink, pal::Night, pal::NorenShade, pal::PurpleShade});
    Scatter stars(701);
    for (int i = 0; i < 90; ++i) draw::Px(s, stars.Next(kW), stars.Next(horizon - 20), i % 5 ? pal::Grey2 : pal::White);
    struct Burst {
        int x, y, r;
        uint32_t c, core;
    };
    static const Burst kBursts[] = {{150, 70, 44, pal::Red, pal::Yellow},   {330, 56, 54, pal::Pink, pal::White},
                                    {440, 118, 30, pal::Green, pal::Yellow}, {60, 130, 24, pal::SeaLight, pal::White},
                                    {250, 132, 20, pal::Orange, pal::Cream}};
    for (const Burst& b : kBursts) Firework(s, b.x, b.y, b.r, b.c, b.core, uint32_t(b.x * 7 + b.y));
    // A rocket still climbing.
    for (int k = 0; k < 22; k += 2) draw::Px(s, 400 + (k % 4) / 2, 170 - k * 3, pal::Yellow);
    // The night sea, the bursts mirrored in it as broken streaks.
    SeaBand(s, 0, horizon, kW, 56, pal::NavyShade, pal::Navy, pal::Night, 702);
    draw::Rect(s, 0, horizon, kW, 1, pal::Purple);
    for (const Burst& b : kBursts) {
        Scatter r(uint32_t(b.x));
        for (int yy = horizon + 3; yy < horizon + 50; yy += 3) {
            const int spread = b.r / 2 - (yy - horizon) / 6;
            if (spread <= 0) break;
            const int x = b.x - spread + r.Next(2 * spread);
            draw::Rect(s, x, yy, 2 + r.Next(4), 1, r.Next(3) ? b.c : b.core);
        }
    }
    // The dark beach.
    draw::Rect(s, 0, 232, kW, kH - 232, pal::KhakiShade);
    Scatter g(703);
    for (int i = 0; i < 400; ++i) draw::Px(s, g.Next(kW), 234 + g.Next(kH - 234), pal::Khaki);
    for (int x = 0; x < kW; ++x) draw::Px(s, x, 232 + int(std::lround(std::sin(x * 0.1))), pal::Grey2);
    // The shop's lit corner at the left edge.
    ORect(s, -10, 150, 90, 90, pal::WoodDark);
    ORect(s, 0, 170, 70, 50, pal::OrangeShade);
    Gradient(s, 0, 170, 70, 50, {pal::Orange, pal::OrangeShade});
    Lantern(s, 72, 180, 14, pal::Red, true);
    Mask roof(0, 130, 110, 30);
    roof.Poly({-10, 156, 96, 156, 86, 138, -10, 138});
    roof.Paint(s, pal::RedShade);
    // The uncle and the hero watching side by side, seen from behind, the uncle's hand on
    // the hero's shoulder.
    const people::Look me = people::ShopKeeperLook();
    BigPerson(s, 238, 282, 3.5, me, people::Standing(people::View::Back, false));
    const people::Look uncle = UncleLook();
    people::Pose old = people::Standing(people::View::Back, false);
    // The hero's right shoulder (the right of the picture seen from behind), in the uncle's units.
    const people::Pt shoulder = FigurePoint(284, 282, 3.5, false, 238 + int(4.5 * 3.5), 282 - int(16.0 * 3.5));
    old.hand[0] = shoulder;
    BigPerson(s, 284, 282, 3.5, uncle, old, [&](people::Canvas& cv) { BigHand(cv, shoulder, uncle.skin, 1, false); });
}

// ---- 2: the shutter down in the rain ------------------------------------------------------

void DrawClosedShop(Surface& s, int reach) {
    const int horizon = 120;
    Gradient(s, 0, 0, kW, horizon, {pal::Grey1, pal::Grey2});
    Cloud(s, 120, 60, 140, pal::Grey2, pal::Grey1);
    Cloud(s, 400, 76, 160, pal::Grey2, pal::Grey1);
    SeaBand(s, 0, horizon, kW, 40, pal::SteelShade, pal::Grey2, pal::Grey3, 801);
    draw::Rect(s, 0, 164, kW, kH - 164, pal::KhakiShade);
    Scatter g(802);
    for (int i = 0; i < 500; ++i) draw::Px(s, g.Next(kW), 166 + g.Next(kH - 166), pal::Khaki);
    for (int x = 0; x < kW; ++x) draw::Px(s, x, 162 + int(std::lround(std::sin(x * 0.1))), pal::Grey3);
    Palm(s, 52, 262, 140, 10);
    ShopFront(s, 150, 246, 232, false, true);
    // The paper on the shutter.
    const ShopPlace p = ShopLayout(150, 246, 232);
    const int nx = p.openX + p.openW / 2 - 20;
    ORect(s, nx, p.openY + 12, 40, 40, pal::Paper);
    draw::Word(s, nx + 4, p.openY + 16, "閉店", Bold(plat::Face::Mincho, 16), pal::Ink, Room{nx + 2, p.openY + 14, 36, 22});
    for (int k = 0; k < 2; ++k) draw::Rect(s, nx + 5, p.openY + 38 + k * 6, 30, 1, pal::Grey2);
    // The old regular in front of the paper, hat in hand, bowing to the shop (from behind).
    people::Look regular = RegularLook();
    regular.hat = people::Hat::None;
    people::Pose bow = people::Standing(people::View::Back, false);
    bow.headDy = 1;
    bow.hand[1] = people::Pt{21.5, 21.0};
    const int rx = p.openX + p.openW / 2 + 36;
    BigPerson(s, rx, 262, 2.5, regular, bow, [&](people::Canvas& cv) {
        cv.Fill(cv.Ellipse(22.5, 24.8, 4.2, 1.4) | (cv.Ellipse(22.5, 23.6, 2.8, 2.4) & cv.Box(18, 20, 9, 4.8)),
                ItemPaint(pal::Cream, pal::CreamShade));
        cv.Fill(cv.Box(19.8, 23.4, 5.4, 0.8), pal::Ink, kHeldGroup);
        BigHand(cv, {21.5, 21.0}, regular.skin, -1, true);
    });
    // Puddles with rings.
    static const int kPuddles[][3] = {{120, 262, 26}, {300, 272, 36}, {450, 258, 22}};
    for (const auto& q : kPuddles) {
        ODisc(s, q[0], q[1], q[2], q[2] / 5, pal::SteelShade, pal::Grey1);
        draw::Ring(s, q[0] - q[2] / 3, q[1], q[2] / 4, q[2] / 12 + 1, pal::Grey3);
        draw::Ring(s, q[0] + q[2] / 3, q[1] + 1, q[2] / 6, q[2] / 14 + 1, pal::Grey3);
    }
    // The rain, before the hero, who is dry under his umbrella.
    Rain(s, 0, 0, kW, kH, pal::Grey3, 420, 803);
    // The hero leaving with the suitcase under an umbrella, turned back toward the shop at the
    // right of the picture, where the scrolling text does not reach his face.
    people::Look me = CityHeroLook();
    people::Pose back = people::Standing(people::View::FrontQuarter, true);
    const int hx = 462, groundY = 284;
    back.hand[0] = people::Pt{9.8, 17.5};   // the umbrella, right of the picture
    back.hand[1] = people::Pt{22.5, 23.0};  // the suitcase
    const int ux = 490, uy = 152;  // the canopy's centre
    const people::Pt top = FigurePoint(hx, groundY, 4, true, ux, uy);
    const Figure leaving = BigPerson(s, hx, groundY, 4, me, back, [&](people::Canvas& cv) {
        SadFace(cv, me, back);
        HeldSuitcase(cv, {22.5, 23.0}, 8.0, 5.5, me.skin);
        cv.Fill(cv.Capsule({9.8, 19.5}, top, 0.35), pal::Grey1, kHeldGroup);
        BigHand(cv, {9.8, 17.5}, me.skin, -1, true);
    });
    KeepFaceClear(leaving, reach, "the hero leaving in the rain");
    // The canopy over his head, its ribs striped.
    Mask brolly(ux - 50, uy - 30, 100, 32);
    brolly.Disc(ux, uy, 46, 26);
    brolly.Rect(ux - 50, uy + 1, 100, 30, false);
    brolly.Paint(s, pal::Blue);
    brolly.FillIf(s, pal::BlueShade, [&](int x, int) { return ((x - ux + 92) / 12) % 2 == 0; });
    ODisc(s, ux, uy - 27, 2, 2, pal::Grey1);
}

}  // namespace

void WriteEndingPicture(const std::string& dir) {
    WritePictureEditions(dir, "Ending.bmp", [] {
        Surface ending(kW, 3 * kH, pal::Black);
        void (*const frames[3])(Surface&, int) = {DrawFullShop, DrawFireworks, DrawClosedShop};
        const int good = ScrollTextReach(texts::GoodEndingText(), texts::EnglishGoodEndingText());
        const int reach[3] = {good, good, ScrollTextReach(texts::OtherEndingText(), texts::EnglishOtherEndingText())};
        static const int kKeep[3] = {200, 236, 216};  // the night and the rain are dark already
        for (int f = 0; f < 3; ++f) {
            Surface s(kW, kH, pal::Black);
            frames[f](s, reach[f]);
            Dim(s, 0, 0, kW, kH, kKeep[f]);
            PutScene(ending, 0, kH * f, s);
        }
        return ending;
    });
}

}  // namespace assetgen::scr
