// "Demo.bmp" and "Black.bmp": the title screen's pictures.
//
// "Demo.bmp" (1024 x 768, painted into the white sheet when the game goes to the title) holds
// the four opening pictures, shown a second each, the last of which is the title screen with
// the menu drawn into it at (148, 228); the three highlighted menu rows the title copies over
// the menu; and along its bottom row the eight 96 x 96 frames of the attract animation, which
// cross the black "Black.bmp" one frame per crossing.
#include <algorithm>
#include <cmath>

#include "screens_art.h"
#include "screens_pictures.h"

namespace assetgen::scr {
namespace {

constexpr int kW = 512, kH = 288;

// The menu: three 220 x 20 rows, drawn at (148, 228) of the title screen, which is (660, 516)
// of the sheet, and highlighted at (0, 580 + 20 item).
constexpr int kMenuX = 148, kMenuY = 228, kMenuW = 220, kRowH = 20;
const char* const kMenuItems[3] = {"ゲームスタート", "ヘルプ", "おわる"};

// A caption centred on the picture by its width as the edition sets it, outlined, its 18-pixel
// line's top on row y (a taller English line is centred on the same line).
void Caption(Surface& s, int y, std::string_view japanese) {
    const plat::Font f = LetteringFont(japanese, Bold(plat::Face::Mincho, 18));
    const std::string text = Lettering(japanese);
    const int w = LineWidth(text, f);
    // Drawn on a scratch canvas first, so the outline goes round the glyphs only.
    Surface scratch(w + 4, f.height + 4, kClear);
    draw::Line(scratch, 2, 2, text, f, pal::White);
    OutlineClear(scratch, 0, 0, scratch.width, scratch.height, pal::Outline);
    Paste(s, kW / 2 - w / 2 - 2, y + (18 - f.height) / 2 - 2, scratch);
}

// ---- 1: the summer sea --------------------------------------------------------------------

void DrawSummerSea(Surface& s) {
    const int horizon = 160;
    Gradient(s, 0, 0, kW, horizon, {pal::SeaLight, pal::Sky, pal::SkyLight});
    Sun(s, 78, 52, 20);
    // A towering summer cloud over the sea, and small ones drifting.
    Cloud(s, 360, horizon - 2, 220);
    Cloud(s, 372, horizon - 60, 150);
    Cloud(s, 352, horizon - 104, 90);
    Cloud(s, 150, 104, 70);
    Cloud(s, 40, 132, 50);
    Cloud(s, 490, 60, 40);
    // An island with a lighthouse on the horizon.
    Mask island(0, horizon - 20, 200, 21);
    island.Disc(120, horizon + 2, 46, 12);
    island.Disc(92, horizon + 3, 24, 8);
    island.Rect(0, horizon + 1, 200, 20, false);
    island.Paint(s, pal::GreenShade, pal::Outline);
    island.FillIf(s, pal::Green, [&](int x, int y) { return y < horizon - 6 && (x + y) % 2 == 0; });
    ORect(s, 136, horizon - 30, 5, 18, pal::White);
    draw::Rect(s, 136, horizon - 24, 5, 3, pal::Red);
    ORect(s, 135, horizon - 34, 7, 4, pal::Red);
    SeaBand(s, 0, horizon, kW, 76, pal::Sea, pal::SeaLight, pal::SkyLight, 11);
    draw::Rect(s, 0, horizon, kW, 1, pal::SkyLight);
    SandBand(s, 0, 240, kW, kH - 240, 12);
    Surf(s, 0, 236, kW, 13);
    // On the beach: a parasol and a beach ball; gulls overhead.
    Parasol(s, 420, 276, 34, pal::Red, pal::White);
    ODisc(s, 464, 272, 8, 8, pal::White);
    {
        Mask ball(454, 262, 22, 22);
        ball.Disc(464, 272, 8, 8);
        ball.FillIf(s, pal::Red, [](int x, int) { return x < 461; });
        ball.FillIf(s, pal::Blue, [](int x, int) { return x > 467; });
        ball.FillIf(s, pal::Yellow, [](int x, int y) { return x >= 461 && x <= 467 && y < 268; });
    }
    ODisc(s, 420, 280, 22, 3, pal::SandShade, pal::SandShade);
    Gull(s, 210, 40);
    Gull(s, 236, 56);
    Gull(s, 190, 70);
    Caption(s, 254, "八月。海辺の町に、夏が来た。");
}

// ---- 2: the little shop by the beach ------------------------------------------------------

// A shaved-ice flag on its pole, the sure sign of summer at a beach stall.
void IceFlag(Surface& s, int x, int groundY, int h) {
    ORect(s, x, groundY - h, 2, h, pal::WoodLight);
    const int fw = 22, fh = 30, fy = groundY - h + 4;
    ORect(s, x + 3, fy, fw, fh, pal::Paper);
    for (int xx = x + 3; xx < x + 3 + fw; ++xx) {
        const int wy = fy + fh - 7 + int(std::lround(1.5 * std::sin(xx * 0.6)));
        draw::Rect(s, xx, wy, 1, fy + fh - wy, pal::Blue);
        draw::Px(s, xx, wy, pal::SeaLight);
    }
    draw::Word(s, x + 7, fy + 3, "氷", Bold(plat::Face::Mincho, 14), pal::Red, Room{x + 4, fy + 1, fw - 2, fh - 10});
}

void DrawShopByTheBeach(Surface& s) {
    const int horizon = 112;
    Gradient(s, 0, 0, kW, horizon, {pal::SeaLight, pal::Sky, pal::SkyLight});
    Cloud(s, 90, 90, 120);
    Cloud(s, 420, 80, 90);
    Cloud(s, 260, 40, 50);
    SeaBand(s, 0, horizon, kW, 44, pal::Sea, pal::SeaLight, pal::SkyLight, 21);
    SandBand(s, 0, 160, kW, kH - 160, 22);
    Surf(s, 0, 156, kW, 23);
    Palm(s, 58, 262, 150, -14);
    Palm(s, 470, 270, 130, 12);
    ShopFront(s, 140, 258, 236, false, false);
    IceFlag(s, 396, 262, 84);
    // A bench in front, and a stray bucket.
    ORect(s, 82, 244, 40, 4, pal::WoodLight);
    ORect(s, 86, 248, 3, 10, pal::WoodDark);
    ORect(s, 115, 248, 3, 10, pal::WoodDark);
    ORect(s, 430, 262, 10, 8, pal::Yellow);
    draw::Rect(s, 430, 262, 10, 2, pal::YellowShade);
    Gull(s, 300, 30);
    Gull(s, 326, 44);
    Caption(s, 264, "浜辺の小さなラーメン屋。");
}

// ---- 3: a steaming bowl -------------------------------------------------------------------

void DrawSteamingBowl(Surface& s) {
    // The shop's inside: a plank wall, the noren's hem at the top, the counter below.
    draw::Rect(s, 0, 0, kW, 200, pal::Wood);
    for (int x = 0; x < kW; x += 32) {
        draw::Rect(s, x, 0, 1, 200, pal::WoodDark);
        draw::Rect(s, x + 1, 0, 1, 200, pal::WoodLight);
    }
    draw::Rect(s, 0, 0, kW, 30, pal::Noren);
    for (int x = 0; x < kW; x += 64) draw::Rect(s, x + 62, 0, 2, 30, pal::NorenShade);
    draw::Rect(s, 0, 30, kW, 1, pal::Outline);
    // Menu tags on the wall.
    // Written top to bottom, one character a line.
    static const char* kTags[] = {"らーめん", "チャーシュー", "たまご", "ねぎ"};
    static const int kTagX[] = {24, 70, 426, 472};
    for (int i = 0; i < 4; ++i) {
        const int chars = int(Utf8ToCp932(kTags[i]).size() / 2);
        ORect(s, kTagX[i], 42, 18, chars * 15 + 8, pal::Paper);
        draw::Characters(
            s, kTags[i], [&](int k) { return Place{kTagX[i] + 2, 46 + k * 15}; }, Bold(plat::Face::Mincho, 14), pal::Ink,
            Room{kTagX[i] + 2, 44, 14, chars * 15 + 4}, true);
    }
    ORect(s, 0, 200, kW, 10, pal::WoodLight);
    draw::Rect(s, 0, 210, kW, kH - 210, pal::Wood);
    for (int y = 218; y < kH; y += 12) draw::Rect(s, 0, y, kW, 1, pal::WoodDark);
    draw::Rect(s, 0, 209, kW, 1, pal::Outline);
    // The bowl, close, with its steam rising.
    ODisc(s, 262, 258, 118, 14, pal::WoodDark, pal::WoodDark);
    BigBowl(s, 256, 160, 120);
    for (int k = 0; k < 7; ++k) Steam(s, 176 + k * 27, 124 - (k % 2) * 6, 44 + (k % 3) * 8, k * 5, pal::White);
    // Chopsticks laid across the rest.
    OCapsule(s, 396, 232, 500, 212, 2, pal::WoodLight);
    OCapsule(s, 400, 240, 504, 222, 2, pal::WoodLight);
    ORect(s, 404, 234, 10, 8, pal::RedShade);
    Caption(s, 40, "湯気の向こうに、ひと夏の勝負。");
}

// ---- 4: the title screen ------------------------------------------------------------------

// The logo, in round strokes: "Kelpo" with its baseline on row b, starting at column x.
Mask LogoMask(int x, int b) {
    Mask m(x - 20, b - 110, 340, 160);
    const int r = 9;
    // K
    m.Capsule(x, b - 80, x, b, r);
    m.Capsule(x + 4, b - 34, x + 40, b - 78, r);
    m.Capsule(x + 14, b - 42, x + 42, b, r);
    // e
    int cx = x + 86, cy = b - 28;
    m.Disc(cx, cy, 29, 28);
    m.Disc(cx, cy, 11, 10, false);
    m.Poly({cx + 2, cy + 3, cx + 34, cy + 3, cx + 34, cy + 20}, false);
    m.Rect(cx - 20, cy - 2, 44, 8);
    m.Rect(cx + 12, cy + 6, 22, 11, false);
    // l
    const int lx = x + 138;
    m.Capsule(lx, b - 80, lx, b - 8, r);
    m.Capsule(lx, b - 8, lx + 10, b - 2, r - 1);
    // p
    const int px = x + 174;
    m.Capsule(px, b - 52, px, b + 30, r);
    m.Disc(px + 22, b - 28, 28, 28);
    m.Disc(px + 22, b - 28, 10, 10, false);
    // o
    cx = x + 264;
    m.Disc(cx, b - 28, 30, 28);
    m.Disc(cx, b - 28, 11, 10, false);
    return m;
}

void DrawLogo(Surface& s, int x, int b) {
    const Mask logo = LogoMask(x, b);
    logo.Moved(5, 6).Grown(3).Fill(s, pal::NorenShade);
    logo.Grown(3).Fill(s, pal::Outline);
    logo.Grown(1).Fill(s, pal::RedShade);
    logo.Fill(s, pal::Yellow);
    // Light along the tops of the strokes, shade along their bottoms, the glossy candy look.
    logo.FillIf(s, pal::Orange, [&](int, int y) { return y > b - 16; });
    logo.FillIf(s, pal::OrangeShade, [&](int xx, int y) { return !logo.Has(xx, y + 3) || !logo.Has(xx + 2, y + 2); });
    logo.FillIf(s, pal::Cream, [&](int xx, int y) { return !logo.Has(xx, y - 3) && logo.Has(xx, y - 1); });
    logo.FillIf(s, pal::White, [&](int xx, int y) { return !logo.Has(xx, y - 2) && !logo.Has(xx - 2, y) && logo.Has(xx, y - 1); });
}

void DrawMenuRow(Surface& s, int x, int y, int item, bool lit) {
    const uint32_t back = lit ? pal::Red : pal::Paper;
    // The menu's rectangle ends on the window's last row, so the panel stops two rows short of
    // it: its bottom border, then a row of shadow on the sand and a row of sand below.
    const int h = item == 2 ? kRowH - 2 : kRowH;
    draw::Rect(s, x, y, kMenuW, h, back);
    // The panel's frame: sides on every row, top on the first, bottom on the last, so a lit row
    // copied over the menu keeps the frame whole.
    draw::Rect(s, x, y, 2, h, pal::Outline);
    draw::Rect(s, x + kMenuW - 2, y, 2, h, pal::Outline);
    if (item == 0) draw::Rect(s, x, y, kMenuW, 2, pal::Outline);
    if (item == 2) {
        draw::Rect(s, x, y + h - 2, kMenuW, 2, pal::Outline);
        draw::Rect(s, x + 2, y + h, kMenuW - 2, 1, pal::SandShade);
    }
    if (lit) {
        draw::Rect(s, x + 2, y + (item == 2 ? h - 3 : h - 1), kMenuW - 4, 1, pal::RedShade);
        draw::Rect(s, x + 2, y + (item == 0 ? 2 : 0), kMenuW - 4, 1, pal::Orange);
    } else if (item < 2) {
        for (int xx = x + 12; xx < x + kMenuW - 12; xx += 2) draw::Px(s, xx, y + kRowH - 1, pal::CreamShade);
    }
    const std::string_view text = kMenuItems[item];
    const int n = int(Utf8ToCp932(text).size());
    const int tx = x + kMenuW / 2 - n * 4, ty = y + (item == 2 ? 1 : 2);
    const plat::Font f = Bold(plat::Face::Mincho, 16);
    // The English word's room: the row between the cursor's arrows.
    const Room room{x + 24, ty, kMenuW - 48, 16};
    if (lit) {
        draw::Word(s, tx + 1, ty + 1, text, f, pal::RedShade, Room{room.x + 1, room.y + 1, room.w, room.h});
        draw::Word(s, tx, ty, text, f, pal::White, room);
        // The cursor: a small bowl-red arrow on each side.
        for (int side = 0; side < 2; ++side) {
            const int ax = side == 0 ? x + 14 : x + kMenuW - 22;
            Stamp(s, ax, y + 4, {"#.......", "##......", "###.....", "####....", "#####...", "####....", "###.....", "##......",
                                 "#......."},
                  {{'#', pal::Yellow}}, side == 1);
        }
    } else {
        draw::Word(s, tx, ty, text, f, pal::NorenShade, room);
    }
}

void DrawTitleScreen(Surface& s) {
    Gradient(s, 0, 0, kW, 176, {pal::Sky, pal::SkyLight, pal::Cream});
    Sun(s, 256, 168, 54);
    Cloud(s, 64, 120, 90);
    Cloud(s, 450, 128, 100);
    Cloud(s, 120, 40, 44);
    Cloud(s, 400, 30, 36);
    SeaBand(s, 0, 176, kW, 32, pal::Sea, pal::SeaLight, pal::SkyLight, 41);
    draw::Rect(s, 0, 176, kW, 1, pal::SkyLight);
    SandBand(s, 0, 212, kW, kH - 212, 42);
    Surf(s, 0, 208, kW, 43);
    Palm(s, 40, 282, 128, 18);
    Palm(s, 478, 282, 110, -16);
    DrawLogo(s, 124, 110);
    // The subtitle under the logo.
    {
        const std::string_view sub = "〜 真夏のラーメン屋 〜";
        const int n = int(Utf8ToCp932(sub).size());
        const plat::Font f = Bold(plat::Face::Mincho, 20);
        const int tx = kW / 2 - n * 5;
        ORect(s, tx - 10, 150, n * 10 + 20, 26, pal::Noren);
        draw::Rect(s, tx - 10, 150, n * 10 + 20, 2, pal::Blue);
        draw::Word(s, tx, 153, sub, f, pal::White, Room{tx - 8, 152, n * 10 + 16, 22});
    }
    // The young shop keeper and a bowl on the sand beside the menu.
    Pose wave;
    wave.facing = Facing::Front;
    wave.mood = Mood::Happy;
    wave.handFx = 26;
    wave.handFy = -92;
    wave.elbowFx = 28;
    wave.elbowFy = -70;
    Person(s, 96, 280, 64, PlayerLook(), wave);
    SmallBowl(s, 420, 262, 18);
    Steam(s, 412, 250, 20, 0);
    Steam(s, 424, 248, 24, 3);
    for (int i = 0; i < 3; ++i) DrawMenuRow(s, kMenuX, kMenuY + i * kRowH, i, false);
}

// ---- The attract frames -------------------------------------------------------------------

constexpr int kFrame = 96;

Pose Running(Facing f) {
    Pose p;
    p.facing = f;
    p.lean = 8;
    p.footFx = 26;
    p.footFy = -8;
    p.footBx = -24;
    p.footBy = -16;
    p.handFx = 24;
    p.handFy = -46;
    p.elbowFx = 18;
    p.elbowFy = -36;
    p.handBx = -22;
    p.handBy = -46;
    p.elbowBx = -14;
    p.elbowBy = -38;
    return p;
}

// Speed lines behind a figure running towards `dir`.
void SpeedLines(Surface& s, int x, int y, int dir) {
    for (int k = 0; k < 3; ++k) {
        const int len = 14 - k * 3, yy = y + k * 10;
        draw::Rect(s, dir > 0 ? x - len : x, yy, len, 1, pal::Grey2);
    }
}

// 0: the shop keeper running with a bowl.
void FrameBowlRun(Surface& s) {
    Pose p = Running(Facing::Right);
    p.mood = Mood::Happy;
    p.handFx = 30;
    p.handFy = -50;
    p.elbowFx = 20;
    p.elbowFy = -44;
    p.handBx = 26;
    p.handBy = -48;
    p.elbowBx = 12;
    p.elbowBy = -40;
    const Hands h = Person(s, 44, 92, 80, PlayerLook(), p);
    SmallBowl(s, h.fx + 6, h.fy - 6, 13);
    Steam(s, h.fx + 2, h.fy - 12, 14, 0);
    Steam(s, h.fx + 10, h.fy - 12, 16, 4);
    SpeedLines(s, 10, 44, 1);
}

// 1: the cat that stole a fish.
void FrameCat(Surface& s) {
    // Drawn facing right, then turned round: the cat runs left.
    Surface c(kFrame, kFrame, 0);
    const uint32_t fur = pal::Orange, shade = pal::OrangeShade;
    // Tail, hind leg, body, forelegs, head.
    Mask tail(0, 0, kFrame, kFrame);
    tail.Capsule(22, 52, 10, 36, 3);
    tail.Capsule(10, 36, 14, 24, 3);
    tail.Paint(c, fur);
    OCapsule(c, 30, 62, 16, 78, 4, shade);
    OCapsule(c, 36, 62, 30, 82, 4, fur);
    Mask body(0, 0, kFrame, kFrame);
    body.Disc(46, 60, 22, 12);
    body.Paint(c, fur);
    body.FillIf(c, shade, [](int x, int) { return x % 7 == 0 || x % 7 == 1; });
    body.FillIf(c, pal::Cream, [](int, int y) { return y > 66; });
    OCapsule(c, 60, 64, 78, 78, 4, shade);
    OCapsule(c, 62, 66, 70, 84, 4, fur);
    Mask head(0, 0, kFrame, kFrame);
    head.Disc(72, 46, 14, 12);
    head.Poly({60, 40, 63, 24, 70, 36});
    head.Poly({74, 35, 82, 24, 84, 40});
    head.Paint(c, fur);
    head.FillIf(c, pal::Cream, [](int x, int y) { return y > 50 && x > 70; });
    draw::Rect(c, 75, 42, 2, 4, pal::Ink);
    draw::Rect(c, 81, 42, 2, 4, pal::Ink);
    draw::Px(c, 79, 48, pal::PinkShade);
    // The fish in its mouth.
    Mask fish(0, 0, kFrame, kFrame);
    fish.Disc(88, 56, 8, 4);
    fish.Poly({80, 56, 72, 50, 72, 62});
    fish.Paint(c, pal::Steel);
    fish.FillIf(c, pal::SteelShade, [](int, int y) { return y > 57; });
    draw::Px(c, 92, 55, pal::Ink);
    MirrorBox(c, 0, 0, kFrame, kFrame);
    Paste(s, 0, 0, c);
    SpeedLines(s, 86, 50, -1);
}

// 2: the cook, cleaver raised.
void FrameCook(Surface& s) {
    Pose p = Running(Facing::Right);
    p.mood = Mood::Shout;
    p.handFx = 14;
    p.handFy = -96;
    p.elbowFx = 20;
    p.elbowFy = -74;
    const Hands h = Person(s, 42, 92, 80, CookLook(), p);
    // The cleaver over the head.
    ORect(s, h.fx - 2, h.fy - 6, 4, 8, pal::WoodDark);
    ORect(s, h.fx - 2, h.fy - 20, 18, 13, pal::Steel);
    draw::Rect(s, h.fx - 2, h.fy - 20, 18, 2, pal::White);
    draw::Rect(s, h.fx - 2, h.fy - 9, 18, 2, pal::SteelShade);
    draw::Px(s, h.fx + 11, h.fy - 16, pal::Outline);
    // An anger mark by the head.
    Stamp(s, h.headX - 20, h.headY - 18, {".#.#.", "##.##", ".....", "##.##", ".#.#."}, {{'#', pal::Red}});
    SpeedLines(s, 8, 46, 1);
}

// 3: a cockroach, scurrying.
void FrameCockroach(Surface& s) {
    Surface c(kFrame, kFrame, kClear);
    const uint32_t shell = pal::HairBrown, dark = pal::WoodDark;
    for (int k = 0; k < 3; ++k) {
        OCapsule(c, 30 + k * 14, 70, 20 + k * 16, 86, 2, dark);
        OCapsule(c, 20 + k * 16, 86, 14 + k * 16, 88, 1, dark);
    }
    Mask body(0, 0, kFrame, kFrame);
    body.Disc(44, 62, 28, 14);
    body.Paint(c, shell);
    body.FillIf(c, dark, [](int x, int y) { return y > 68 || std::abs(x - 40) < 1; });
    body.FillIf(c, pal::Wood, [](int x, int y) { return y < 54 && x > 26 && x < 60 && (x + y) % 3 != 0; });
    draw::Line(c, 28, 54, 54, 52, pal::WoodLight);
    ODisc(c, 76, 62, 10, 9, dark);
    // Big worried eyes and the antennae.
    ODisc(c, 79, 58, 4, 4, pal::White);
    ODisc(c, 86, 59, 3, 4, pal::White);
    draw::Rect(c, 81, 58, 2, 2, pal::Ink);
    draw::Rect(c, 87, 59, 2, 2, pal::Ink);
    draw::Line(c, 80, 52, 90, 26, dark);
    draw::Line(c, 81, 52, 91, 27, dark);
    draw::Line(c, 84, 54, 94, 40, dark);
    // A drop of sweat.
    ODisc(c, 70, 44, 2, 3, pal::SkyLight);
    MirrorBox(c, 0, 0, kFrame, kFrame);
    for (uint32_t& px : c.pixels)
        if (px == kClear) px = 0;
    Paste(s, 0, 0, c);
    SpeedLines(s, 84, 56, -1);
}

// 4: the shop keeper with the spray can.
void FrameSpray(Surface& s) {
    Pose p = Running(Facing::Right);
    p.mood = Mood::Shout;
    p.handFx = 30;
    p.handFy = -56;
    p.elbowFx = 18;
    p.elbowFy = -50;
    const Hands h = Person(s, 34, 92, 80, PlayerLook(), p);
    ORect(s, h.fx - 3, h.fy - 12, 7, 16, pal::Red);
    draw::Rect(s, h.fx - 3, h.fy - 6, 7, 3, pal::White);
    ORect(s, h.fx - 2, h.fy - 16, 5, 3, pal::Grey3);
    // The spray cloud.
    Scatter r(7);
    for (int i = 0; i < 60; ++i) {
        const int d = r.Next(40), spread = d / 3 + 2;
        draw::Px(s, h.fx + 6 + d, h.fy - 14 + r.Next(2 * spread) - spread, i % 3 ? pal::Grey3 : pal::White);
    }
    SpeedLines(s, 4, 46, 1);
}

// 5: a watermelon rolling away.
void FrameMelon(Surface& s) {
    const int cx = 40, cy = 62, r = 26;
    ODisc(s, cx, cy, r, r, pal::Melon);
    Mask m(0, 0, kFrame, kFrame);
    m.Disc(cx, cy, r, r);
    // Stripes bent round the ball, turned a little as it rolls.
    // Stripes along the melon's meridians, zigzag-edged, the whole ball turned as it rolls.
    m.FillIf(s, pal::MelonStripe, [&](int x, int y) {
        const double th = -0.6;
        const double u = (x - cx) * std::cos(th) + (y - cy) * std::sin(th);
        const double v = -(x - cx) * std::sin(th) + (y - cy) * std::cos(th);
        const double w = std::sqrt(std::max(1.0, double(r * r) - v * v));
        const double lon = std::asin(std::clamp(u / w, -1.0, 1.0));
        return std::sin(lon * 7.0 + 0.7 * std::sin(v * 0.9)) > 0.35;
    });
    m.FillIf(s, pal::Scallion, [&](int x, int y) { return (x - cx + 10) * (x - cx + 10) + (y - cy + 12) * (y - cy + 12) < 30; });
    // Motion arcs and dust behind it (it rolls to the left).
    for (int k = 0; k < 3; ++k) {
        draw::Line(s, cx + r + 6 + k * 6, cy - 14 + k * 12, cx + r + 20 + k * 6, cy - 14 + k * 12, pal::Grey2);
    }
    ODisc(s, cx + r + 8, 88, 5, 3, pal::SandShade, pal::KhakiShade);
    ODisc(s, cx + r + 18, 86, 4, 3, pal::SandShade, pal::KhakiShade);
}

// 6: a hungry customer, chopsticks ready.
void FrameCustomer(Surface& s) {
    Look l;
    l.skin = pal::SkinB;
    l.skinShade = pal::SkinBShade;
    l.hair = pal::HairBlack;
    l.top = pal::White;
    l.topShade = pal::Grey3;
    l.bottom = pal::Grey1;
    l.bottomShade = pal::Ink;
    Pose p = Running(Facing::Right);
    p.mood = Mood::Shout;
    p.handFx = 28;
    p.handFy = -70;
    p.elbowFx = 22;
    p.elbowFy = -54;
    const Hands h = Person(s, 42, 92, 80, l, p);
    // The tie, flying.
    Mask tie(h.headX - 30, h.headY, 40, 40);
    tie.Poly({h.headX + 1, h.headY + 15, h.headX + 5, h.headY + 15, h.headX - 8, h.headY + 26, h.headX - 12, h.headY + 22});
    tie.Paint(s, pal::Red);
    draw::Line(s, h.fx - 2, h.fy + 2, h.fx + 10, h.fy - 16, pal::WoodLight);
    draw::Line(s, h.fx + 1, h.fy + 2, h.fx + 14, h.fy - 14, pal::WoodLight);
    Stamp(s, h.headX + 14, h.headY - 22, {"##", "##", "##", "##", "..", "##"}, {{'#', pal::Yellow}});
    SpeedLines(s, 8, 46, 1);
}

// 7: the old owner, strolling home with a fan.
void FrameOwner(Surface& s) {
    Pose p;
    p.facing = Facing::Left;
    p.mood = Mood::Happy;
    p.footFx = 10;
    p.footBx = -8;
    p.footBy = -4;
    p.handFx = 28;
    p.handFy = -40;
    p.elbowFx = 14;
    p.elbowFy = -40;
    p.handBx = -12;
    p.handBy = -36;
    const Hands h = Person(s, 56, 92, 78, OwnerLook(), p);
    // The paper fan, held out in front.
    ORect(s, h.fx - 1, h.fy - 8, 2, 10, pal::WoodLight);
    ODisc(s, h.fx - 1, h.fy - 17, 9, 9, pal::Paper);
    ODisc(s, h.fx - 1, h.fy - 17, 4, 4, pal::Red, pal::Red);
    draw::Rect(s, h.fx - 9, h.fy - 11, 17, 1, pal::Blue);
    // A contented hum.
    Stamp(s, h.headX + 14, h.headY - 24, {"..##", "..#.", "..#.", "###.", "##.."}, {{'#', pal::Yellow}});
}

void DrawAttractFrame(Surface& s, int k) {
    switch (k) {
        case 0: FrameBowlRun(s); break;
        case 1: FrameCat(s); break;
        case 2: FrameCook(s); break;
        case 3: FrameCockroach(s); break;
        case 4: FrameSpray(s); break;
        case 5: FrameMelon(s); break;
        case 6: FrameCustomer(s); break;
        default: FrameOwner(s); break;
    }
}

// The four opening pictures, the lit menu rows and the attract frames, on one picture.
Surface DrawDemo() {
    Surface demo(1024, 768, pal::Black);
    {
        Surface s(kW, kH, pal::Black);
        DrawSummerSea(s);
        PutScene(demo, 0, 0, s);
    }
    {
        Surface s(kW, kH, pal::Black);
        DrawShopByTheBeach(s);
        PutScene(demo, 512, 0, s);
    }
    {
        Surface s(kW, kH, pal::Black);
        DrawSteamingBowl(s);
        PutScene(demo, 0, 288, s);
    }
    {
        Surface s(kW, kH, pal::Black);
        DrawTitleScreen(s);
        PutScene(demo, 512, 288, s);
    }
    // The lit rows are copied opaque over the menu, so they start from the title's own pixels
    // (the sand under the last row shows through them).
    plat::Blit(demo, 0, 580, kMenuW, 3 * kRowH, demo, 512 + kMenuX, 288 + kMenuY, plat::Rop::Copy);
    for (int i = 0; i < 3; ++i) DrawMenuRow(demo, 0, 580 + i * kRowH, i, true);
    for (int k = 0; k < 8; ++k) {
        Surface f(kFrame, kFrame, pal::Black);
        DrawAttractFrame(f, k);
        PutScene(demo, kFrame * k, 672, f);
    }
    return demo;
}

}  // namespace

void WriteTitlePictures(const std::string& dir) {
    WritePictureEditions(dir, "Demo.bmp", DrawDemo);
    // The attract animation's background: plain black, so the frames' own black boxes never show.
    WriteBmp(dir + "/Black.bmp", Surface(kW, kH, pal::Black));
}

}  // namespace assetgen::scr
