// "Ending.bmp" (512 x 864): the pictures behind the two endings' scrolling text, frame f at row
// 288 f. Frames 0 and 1 belong to the good ending (the shop full on the last evening, then the
// fireworks over the sea at summer's end), frame 2 to the other one (the shutter down in the
// rain, the hero leaving). Like the story's, they are dimmed under the white text.
#include <algorithm>
#include <cmath>

#include "screens_art.h"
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

void DrawFullShop(Surface& s) {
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
    ORect(s, 482, 100, 4, 160, pal::WoodDark);
    ShopFront(s, 140, 240, 232, true, false, [](Surface& c, const ShopPlace& p) {
        // The owner and the young keeper behind the counter, both busy and happy.
        Pose a;
        a.facing = Facing::Front;
        a.mood = Mood::Happy;
        a.handFx = 24;
        a.handFy = -86;
        a.elbowFx = 28;
        a.elbowFy = -66;
        Person(c, p.openX + p.openW / 3, p.counterY + 46, 72, PlayerLook(), a);
        Pose b;
        b.facing = Facing::Left;
        b.mood = Mood::Happy;
        b.handFx = 24;
        b.handFy = -50;
        Person(c, p.openX + p.openW * 3 / 4, p.counterY + 44, 70, OwnerLook(), b);
    });
    LanternString(s, 28, 102, 152, 132, 20, 7);
    LanternString(s, 360, 132, 484, 102, 20, 7);
    LanternString(s, 28, 104, 484, 104, 40, 18);
    // The notice of a full house on the post.
    ORect(s, 116, 150, 16, 58, pal::Paper);
    draw::Text(s, 118, 152, "大", Bold(plat::Face::Mincho, 12), pal::Red);
    draw::Text(s, 118, 166, "入", Bold(plat::Face::Mincho, 12), pal::Red);
    draw::Text(s, 118, 180, "満", Bold(plat::Face::Mincho, 12), pal::Red);
    draw::Text(s, 118, 194, "員", Bold(plat::Face::Mincho, 12), pal::Red);
    // Customers: a queue from the left, the seats at the counter taken, more coming on the right.
    static const int kQueueX[] = {44, 74, 102};
    for (int i = 0; i < 3; ++i) {
        Pose q;
        q.facing = Facing::Right;
        q.mood = i == 1 ? Mood::Plain : Mood::Happy;
        q.footFx = 4;
        q.footBx = -4;
        q.handFx = 8;
        q.handFy = -30;
        q.handBx = -8;
        Person(s, kQueueX[i], 272 + (i % 2) * 4, 58, VisitorLook(i), q);
    }
    const ShopPlace place = ShopLayout(140, 240, 232);
    for (int k = 0; k < 4; ++k) {
        Pose e;
        e.facing = Facing::Back;
        e.handFx = 12;
        e.handFy = -44;
        e.handBx = -12;
        e.handBy = -44;
        Person(s, place.openX + place.openW * (2 * k + 1) / 8, 252, 50, VisitorLook(3 + k), e);
    }
    Pose happy;
    happy.facing = Facing::Front;
    happy.mood = Mood::Happy;
    happy.handFx = 14;
    happy.handFy = -48;
    happy.handBx = -14;
    happy.handBy = -48;
    const Hands h = Person(s, 424, 276, 56, VisitorLook(7), happy);
    SmallBowl(s, (h.fx + h.bx) / 2, h.fy - 6, 10);
    Steam(s, (h.fx + h.bx) / 2, h.fy - 12, 14, 2);
    Pose kid;
    kid.facing = Facing::Left;
    kid.mood = Mood::Happy;
    kid.handFx = 16;
    kid.handFy = -70;
    const Hands k = Person(s, 470, 280, 38, VisitorLook(4), kid);
    draw::Line(s, k.fx, k.fy, k.fx - 4, k.fy - 30, pal::Grey3);
    ODisc(s, k.fx - 4, k.fy - 38, 7, 8, pal::Red);
    draw::Px(s, k.fx - 6, k.fy - 42, pal::Pink);
}

// ---- 1: fireworks at summer's end -----------------------------------------------------------

void DrawFireworks(Surface& s) {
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
    // The owner and the young keeper watching, side by side, from behind.
    Pose me;
    me.facing = Facing::Back;
    me.handFx = 16;
    me.handFy = -30;
    me.handBx = -16;
    me.handBy = -30;
    Person(s, 236, 280, 90, PlayerLook(), me);
    Pose old;
    old.facing = Facing::Back;
    old.handFx = 16;
    old.handFy = -30;
    old.handBx = -30;
    old.handBy = -62;
    old.elbowBx = -24;
    old.elbowBy = -48;
    Person(s, 282, 280, 84, OwnerLook(), old);
}

// ---- 2: the shutter down in the rain ------------------------------------------------------

void DrawClosedShop(Surface& s) {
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
    draw::Text(s, nx + 4, p.openY + 16, "閉店", Bold(plat::Face::Mincho, 16), pal::Ink);
    for (int k = 0; k < 2; ++k) draw::Rect(s, nx + 5, p.openY + 38 + k * 6, 30, 1, pal::Grey2);
    // Puddles with rings.
    static const int kPuddles[][3] = {{120, 262, 26}, {300, 272, 36}, {450, 258, 22}};
    for (const auto& q : kPuddles) {
        ODisc(s, q[0], q[1], q[2], q[2] / 5, pal::SteelShade, pal::Grey1);
        draw::Ring(s, q[0] - q[2] / 3, q[1], q[2] / 4, q[2] / 12 + 1, pal::Grey3);
        draw::Ring(s, q[0] + q[2] / 3, q[1] + 1, q[2] / 6, q[2] / 14 + 1, pal::Grey3);
    }
    // The hero leaving with the suitcase under an umbrella.
    Pose walk;
    walk.facing = Facing::Right;
    walk.mood = Mood::Sad;
    walk.footFx = 12;
    walk.footBx = -10;
    walk.footBy = -4;
    walk.handFx = 10;
    walk.handFy = -60;
    walk.elbowFx = 14;
    walk.elbowFy = -40;
    walk.handBx = -6;
    walk.handBy = -32;
    Look me = PlayerLook();
    me.apron = 0;
    me.headband = 0;
    me.top = pal::Yellow;
    me.topShade = pal::YellowShade;
    const Hands h = Person(s, 420, 282, 80, me, walk);
    ORect(s, h.bx - 12, h.by + 4, 24, 18, pal::Orange);
    draw::Rect(s, h.bx - 12, h.by + 12, 24, 2, pal::OrangeShade);
    OCapsule(s, h.fx, h.fy, h.fx, h.fy - 46, 0, pal::Grey1);
    Mask brolly(h.fx - 44, h.fy - 80, 90, 40);
    brolly.Disc(h.fx, h.fy - 46, 36, 22);
    brolly.Rect(h.fx - 44, h.fy - 45, 90, 40, false);
    brolly.Paint(s, pal::Blue);
    brolly.FillIf(s, pal::BlueShade, [&](int x, int) { return ((x - h.fx + 90) / 12) % 2 == 0; });
    Rain(s, 0, 0, kW, kH, pal::Grey3, 420, 803);
}

}  // namespace

void WriteEndingPicture(const std::string& dir) {
    Surface ending(kW, 3 * kH, pal::Black);
    void (*const frames[3])(Surface&) = {DrawFullShop, DrawFireworks, DrawClosedShop};
    static const int kKeep[3] = {200, 236, 216};  // the night and the rain are dark already
    for (int f = 0; f < 3; ++f) {
        Surface s(kW, kH, pal::Black);
        frames[f](s);
        Dim(s, 0, 0, kW, kH, kKeep[f]);
        PutScene(ending, 0, kH * f, s);
    }
    WriteBmp(dir + "/Ending.bmp", ending);
}

}  // namespace assetgen::scr
