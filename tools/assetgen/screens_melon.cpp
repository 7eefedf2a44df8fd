// "DCharW.bmp" / "DCharB.bmp" (512 x 352): the watermelon game's sheet, one drawing written as
// its two twins. Rows 0 .. 63 hold the 32 frames, frame k in the 32 x 32 cell at
// (32 (k mod 16), 32 (k div 16)) on the clear colour: the blindfolded splitter, the melons
// whole and split open on their prizes, the six onlookers in two poses and their shouts. Rows
// 64 .. 351 hold the beach, opaque in both twins, which the game copies whole as its background.
//
// The splitter walks up from (256, 224) to about row 97, the melons lie at (170 + 85 j, 80) and
// the onlookers stand at (128, 82), (96, 123), (64, 148) on the left and (384, 82), (416, 123),
// (448, 148) on the right: those places are plain sand on the beach.
#include <algorithm>
#include <cmath>

#include "screens_art.h"
#include "screens_pictures.h"

namespace assetgen::scr {
namespace {

constexpr int kCell = 32;
constexpr int kBeachY = 64;

int CellX(int k) { return kCell * (k % 16); }
int CellY(int k) { return kCell * (k / 16); }

// ---- The little people of the game: 32 x 32 sprites built from pieces ----------------------
//
// The beach is wide and the figures on it are one cell each, so they are drawn as big as the
// cell allows: a large head (16 x 14, a third of the figure, so faces and the blindfold read at
// 1x), a body 12 pixels across, short legs, arms that reach to the cell's sides. A figure stands
// with its feet on row 30, centred between columns 15 and 16, and is outlined all round.

struct Kit {
    uint32_t skin, skinShade, hair, hairLight, shirt, shirtShade, shorts, shortsShade, shoes, hat;
    Hair style;
};

Kit KitOf(const Look& l) {
    const uint32_t light = l.hair == pal::HairBlack ? pal::Grey1 : l.hair == pal::HairGrey ? pal::Paper
                           : l.hair == pal::HairBlond ? pal::Cream : pal::Wood;
    return Kit{l.skin, l.skinShade, l.hair, light, l.top, l.topShade, l.bottom, l.bottomShade, l.shoes, l.hat, l.hairStyle};
}

// The splitter: the young shop keeper in a white shirt and blue shorts.
Kit SplitterKit() {
    Look l = PlayerLook();
    l.bottom = pal::Blue;
    l.bottomShade = pal::BlueShade;
    l.shoes = pal::Red;
    return KitOf(l);
}

enum class Face { Back, Plain, Happy, Shout, Sad };

constexpr int kHeadX = 8, kHeadW = 16, kHeadH = 14;
// How far each row of the head starts in from the sides of its box.
constexpr int kHeadInset[kHeadH] = {4, 2, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 2, 4};

// Fills the pixels of the head's rows r0 .. r1 (inclusive) that lie in columns [c0, c1) of the
// head box, within its rounded outline.
void HeadRows(Surface& c, int y, int r0, int r1, int c0, int c1, uint32_t colour) {
    for (int r = std::max(0, r0); r <= std::min(kHeadH - 1, r1); ++r)
        for (int col = std::max(c0, kHeadInset[r]); col < std::min(c1, kHeadW - kHeadInset[r]); ++col)
            draw::Px(c, kHeadX + col, y + r, colour);
}

// The blindfold seen from behind: a white towel round the eyes, knotted at the back of the head,
// its two ends fluttering out to the side. `flutter` moves the ends.
void Blindfold(Surface& c, int y, int flutter) {
    HeadRows(c, y, 5, 7, 0, kHeadW, pal::White);
    HeadRows(c, y, 7, 7, 0, kHeadW, pal::Grey3);
    draw::Rect(c, kHeadX - 1, y + 5, 1, 3, pal::White);
    draw::Rect(c, kHeadX + kHeadW, y + 5, 1, 3, pal::Grey3);
    // The knot and its ends.
    draw::Rect(c, kHeadX + 9, y + 4, 4, 5, pal::White);
    draw::Rect(c, kHeadX + 9, y + 8, 4, 1, pal::Grey3);
    const int f = flutter % 2;
    Stamp(c, kHeadX + 12, y + 7 + f, {"WW....", ".WWW..", "..WWWG", "...WG.", "....G."}, {{'W', pal::White}, {'G', pal::Grey3}});
    Stamp(c, kHeadX + 12, y + 9 - f, {"W...", "WW..", ".WG.", "..G."}, {{'W', pal::White}, {'G', pal::Grey3}});
}

// The head, 16 x 14 with its top-left corner at (8, y).
void Head(Surface& c, const Kit& k, int y, Face face, bool band, int flutter = 0) {
    if (face == Face::Back) {
        // From behind: all hair down to the nape, ears at the sides, the blindfold round it.
        HeadRows(c, y, 0, 12, 0, kHeadW, k.hair);
        HeadRows(c, y, 1, 2, 4, 9, k.hairLight);
        HeadRows(c, y, 13, 13, 0, kHeadW, k.skinShade);
        draw::Rect(c, kHeadX - 1, y + 8, 1, 3, k.skin);
        draw::Rect(c, kHeadX + kHeadW, y + 8, 1, 3, k.skinShade);
        Blindfold(c, y, flutter);
        return;
    }
    HeadRows(c, y, 0, kHeadH - 1, 0, kHeadW, k.skin);
    HeadRows(c, y, 4, kHeadH - 1, kHeadW - 2, kHeadW, k.skinShade);
    HeadRows(c, y, kHeadH - 1, kHeadH - 1, 0, kHeadW, k.skinShade);
    // Hair over the face.
    switch (k.style) {
        case Hair::Spiky:
            Stamp(c, kHeadX + 2, y - 2, {".h...h...h..h", "hh..hh..hh.hh"}, {{'h', k.hair}});
            [[fallthrough]];
        case Hair::Short:
            HeadRows(c, y, 0, 3, 0, kHeadW, k.hair);
            HeadRows(c, y, 4, 4, 0, 5, k.hair);
            HeadRows(c, y, 4, 4, 9, kHeadW, k.hair);
            HeadRows(c, y, 5, 6, 0, 1, k.hair);
            HeadRows(c, y, 5, 6, kHeadW - 1, kHeadW, k.hair);
            HeadRows(c, y, 1, 1, 4, 8, k.hairLight);
            break;
        case Hair::Ponytail:
            HeadRows(c, y, 0, 3, 0, kHeadW, k.hair);
            HeadRows(c, y, 4, 4, 0, 3, k.hair);
            HeadRows(c, y, 4, 4, 7, kHeadW, k.hair);
            HeadRows(c, y, 1, 1, 4, 8, k.hairLight);
            Stamp(c, kHeadX + kHeadW - 1, y + 1, {"hhh", "hhhh", "hhhh", ".hhh", ".hh.", "..h."}, {{'h', k.hair}});
            break;
        case Hair::Long:
            HeadRows(c, y, 0, 3, 0, kHeadW, k.hair);
            HeadRows(c, y, 4, 4, 0, 6, k.hair);
            HeadRows(c, y, 4, 4, 10, kHeadW, k.hair);
            HeadRows(c, y, 5, kHeadH - 1, 0, 2, k.hair);
            HeadRows(c, y, 5, kHeadH - 1, kHeadW - 2, kHeadW, k.hair);
            draw::Rect(c, kHeadX - 1, y + 5, 1, 10, k.hair);
            draw::Rect(c, kHeadX + kHeadW, y + 5, 1, 10, k.hair);
            HeadRows(c, y, 1, 1, 4, 8, k.hairLight);
            break;
        case Hair::Bald:
            HeadRows(c, y, 4, 7, 0, 2, k.hair);
            HeadRows(c, y, 4, 7, kHeadW - 2, kHeadW, k.hair);
            HeadRows(c, y, 1, 1, 4, 7, pal::Paper);
            break;
    }
    if (band) {
        HeadRows(c, y, 2, 3, 0, kHeadW, pal::White);
        HeadRows(c, y, 3, 3, 0, kHeadW, pal::Grey3);
    }
    if (k.hat) {
        Stamp(c, kHeadX - 3, y - 3, {".....tttttttt.....", "....tttttttttt....", "....RRRRRRRRRR....", "tttttttttttttttttt",
                                     ".TTTTTTTTTTTTTTTT."},
              {{'t', k.hat}, {'T', pal::YellowShade}, {'R', pal::Red}});
    }
    // Eyes, cheeks and mouth.
    const uint32_t ink = pal::Ink;
    const int ex = kHeadX + 3, ey = y + 7;
    switch (face) {
        case Face::Happy:
            Stamp(c, ex, ey, {".ee......ee.", "e..e....e..e"}, {{'e', ink}});
            Stamp(c, ex - 1, ey + 3, {"kk........kk"}, {{'k', pal::Blush}});
            Stamp(c, ex + 3, ey + 3, {"mmmmmm", ".mMMm.", "..mm.."}, {{'m', pal::RedShade}, {'M', pal::Red}});
            break;
        case Face::Shout:
            Stamp(c, ex + 1, ey - 1, {"ee....ee", "ee....ee"}, {{'e', ink}});
            Stamp(c, ex + 3, ey + 2, {".oooo.", "oMMMMo", "oMmmMo", "oMMMMo", ".oooo."},
                  {{'o', ink}, {'m', pal::Pink}, {'M', pal::RedShade}});
            break;
        case Face::Sad:
            Stamp(c, ex, ey, {"ee......ee", "..........", ".ee....ee."}, {{'e', ink}});
            Stamp(c, ex + 3, ey + 4, {".mmmm.", "m....m"}, {{'m', ink}});
            Stamp(c, ex - 1, ey + 3, {"b", "b"}, {{'b', pal::SkyLight}});
            break;
        default:
            Stamp(c, ex + 1, ey, {"ee....ee", "ee....ee"}, {{'e', ink}});
            Stamp(c, ex - 1, ey + 3, {"kk........kk"}, {{'k', pal::Blush}});
            Stamp(c, ex + 4, ey + 4, {"mmmm"}, {{'m', pal::SkinCShade}});
            break;
    }
}

constexpr int kBodyX = 10, kBodyW = 12;

// The shirt and shorts, rows y .. y + 9.
void Body(Surface& c, const Kit& k, int y) {
    draw::Rect(c, kBodyX, y, kBodyW, 7, k.shirt);
    draw::Rect(c, kBodyX + kBodyW - 2, y, 2, 7, k.shirtShade);
    draw::Rect(c, kBodyX + 4, y, 4, 1, k.shirtShade);  // the collar
    draw::Rect(c, kBodyX, y + 7, kBodyW, 3, k.shorts);
    draw::Rect(c, kBodyX + kBodyW - 2, y + 7, 2, 3, k.shortsShade);
    draw::Rect(c, kBodyX + 6, y + 8, 1, 2, k.shortsShade);
}

// Legs from row top to the feet on row 30; a lifted leg ends `lift` rows higher.
void Legs(Surface& c, const Kit& k, int top, int liftL, int liftR, bool back) {
    for (int side = 0; side < 2; ++side) {
        const int lift = side == 0 ? liftL : liftR;
        const int x = side == 0 ? kBodyX + 1 : kBodyX + kBodyW - 5;
        const int foot = 29 - lift;
        draw::Rect(c, x, top, 4, foot - top, side == 0 ? k.skin : k.skinShade);
        // Seen from behind a lifted foot shows its sole.
        if (back && lift > 0) draw::Rect(c, x, foot - 1, 4, 2, pal::Grey1);
        else draw::Rect(c, side == 0 ? x - 1 : x, foot - 1, 5, 2, k.shoes);
    }
}

enum class ArmPose { Down, Up, Out, Stub, Hip };

// One arm from the shoulder at row y; side -1 is the left of the picture.
void Arm(Surface& c, const Kit& k, int y, int side, ArmPose pose) {
    const int x = side < 0 ? kBodyX - 3 : kBodyX + kBodyW;
    switch (pose) {
        case ArmPose::Down:
            draw::Rect(c, x, y, 3, 3, k.shirt);
            draw::Rect(c, x, y + 3, 3, 4, k.skin);
            draw::Rect(c, x + (side < 0 ? -1 : 1), y + 6, 3, 2, k.skin);
            break;
        case ArmPose::Up:
            draw::Rect(c, x, y - 1, 3, 3, k.shirt);
            draw::Rect(c, x + side * 2, y - 8, 3, 7, k.skin);
            draw::Rect(c, x + side * 3, y - 11, 3, 4, k.skin);
            break;
        case ArmPose::Out:
            draw::Rect(c, x, y, 3, 3, k.shirt);
            draw::Rect(c, x + side * 3, y - 1, 3, 3, k.skin);
            draw::Rect(c, x + side * 5, y - 4, 3, 4, k.skin);
            break;
        case ArmPose::Stub:
            draw::Rect(c, x, y, 3, 3, k.shirt);
            draw::Rect(c, x, y + 3, 3, 1, k.skinShade);
            break;
        case ArmPose::Hip:
            draw::Rect(c, x, y, 3, 3, k.shirt);
            draw::Rect(c, x + side, y + 3, 3, 3, k.skin);
            draw::Rect(c, x, y + 5, 3, 2, k.skin);
            break;
    }
}

// A whole little person: head, body, arms and legs, then the outline round it all.
struct Little {
    Face face = Face::Plain;
    bool band = false;
    int bob = 0;  // rows the upper body moves down
    int liftL = 0, liftR = 0;
    ArmPose left = ArmPose::Down, right = ArmPose::Down;
    int flutter = 0;  // the blindfold's ends
};

void DrawLittle(Surface& c, const Kit& k, const Little& p) {
    const int headY = 1 + p.bob, bodyY = 15 + p.bob;
    Legs(c, k, bodyY + 10, p.liftL, p.liftR, p.face == Face::Back);
    Body(c, k, bodyY);
    Arm(c, k, bodyY, -1, p.left);
    Arm(c, k, bodyY, 1, p.right);
    Head(c, k, headY, p.face, p.band, p.flutter);
}

void Stick(Surface& c, int x0, int y0, int x1, int y1) {
    draw::Line(c, x0, y0, x1, y1, pal::WoodLight);
    draw::Line(c, x0 + 1, y0, x1 + 1, y1, pal::Wood);
}

// Frames 0 .. 3: walking up the beach, seen from behind, feeling ahead with the stick.
void DrawWalkUp(Surface& c, int k) {
    static const int kTip[4] = {27, 28, 30, 28};
    Little p;
    p.face = Face::Back;
    p.liftL = k == 0 ? 3 : 0;
    p.liftR = k == 2 ? 3 : 0;
    p.bob = (k % 2) ? 1 : 0;
    p.left = ArmPose::Down;
    p.right = ArmPose::Stub;
    p.flutter = k;
    const Kit kit = SplitterKit();
    DrawLittle(c, kit, p);
    // The right hand holds the stick out ahead; from behind it rises beside the head.
    Stick(c, 24, 18 + p.bob, kTip[k], 0);
    draw::Rect(c, 23, 17 + p.bob, 3, 3, kit.skin);
    OutlineClear(c, 0, 0, kCell, kCell);
}

// Frames 4 .. 6: walking back down after a prize, towel pushed up, stick held high.
void DrawWalkBackWon(Surface& c, int step) {
    Little p;
    p.face = Face::Happy;
    p.band = true;
    p.liftL = step == 0 ? 3 : 0;
    p.liftR = step == 2 ? 3 : 0;
    p.bob = step == 1 ? 1 : 0;
    p.left = step == 1 ? ArmPose::Out : ArmPose::Up;
    p.right = ArmPose::Up;
    const Kit kit = SplitterKit();
    DrawLittle(c, kit, p);
    Stick(c, 25, 5 + p.bob, 30, 0);
    OutlineClear(c, 0, 0, kCell, kCell);
}

// Frames 11, 12: walking back after a miss, head hung, the stick dragging.
void DrawWalkBackMissed(Surface& c, int step) {
    Little p;
    p.face = Face::Sad;
    p.band = true;
    p.bob = 1;
    p.liftL = step == 0 ? 2 : 0;
    p.liftR = step == 1 ? 2 : 0;
    const Kit kit = SplitterKit();
    Stick(c, 24, 23, 30, 29);
    DrawLittle(c, kit, p);
    OutlineClear(c, 0, 0, kCell, kCell);
    // A little cloud of gloom.
    for (int i = 0; i < 3; ++i) draw::Px(c, 6 + i * 2, 1 + (i + step) % 2, pal::Purple);
}

// Frame 13: the stick raised over the head in both hands.
void DrawRaise(Surface& c) {
    Little p;
    p.face = Face::Back;
    p.left = ArmPose::Up;
    p.right = ArmPose::Up;
    const Kit kit = SplitterKit();
    DrawLittle(c, kit, p);
    // Both hands reach up to the stick held level over the head.
    draw::Rect(c, 4, 1, 3, 4, kit.skin);
    draw::Rect(c, 25, 1, 3, 4, kit.skinShade);
    Stick(c, 1, 0, 29, 0);
    OutlineClear(c, 0, 0, kCell, kCell);
}

// Frame 14: the swing, the stick coming down ahead, with its swish.
void DrawSwing(Surface& c) {
    Little p;
    p.face = Face::Back;
    p.bob = 1;
    p.left = ArmPose::Stub;
    p.right = ArmPose::Stub;
    const Kit kit = SplitterKit();
    DrawLittle(c, kit, p);
    draw::Rect(c, 15, 0, 2, 3, pal::WoodLight);
    draw::Rect(c, 16, 0, 1, 3, pal::Wood);
    OutlineClear(c, 0, 0, kCell, kCell);
    Stamp(c, 2, 1, {"...WW", "..W..", ".W...", ".W...", "W....", "W...."}, {{'W', pal::White}});
    Stamp(c, 25, 1, {"WW...", "..W..", "...W.", "...W.", "....W", "....W"}, {{'W', pal::White}});
}

// Frame 7: a whole watermelon on the sand.
void DrawMelon(Surface& s, int x, int y) {
    ODisc(s, x + 16, y + 28, 14, 2, pal::SandShade, pal::SandShade);
    const int cx = x + 16, cy = y + 18, rx = 14, ry = 11;
    ODisc(s, cx, cy, rx, ry, pal::Melon);
    Mask m(x, y, kCell, kCell);
    m.Disc(cx, cy, rx, ry);
    m.FillIf(s, pal::MelonStripe, [&](int px, int py) {
        const double u = double(px - cx) / rx;
        const double lon = std::asin(std::clamp(u / std::sqrt(std::max(0.05, 1.0 - std::pow(double(py - cy) / (ry + 1), 2))), -1.0, 1.0));
        return std::sin(lon * 6.5 + ((py + 40) % 4 < 2 ? 0.5 : -0.5)) > 0.45;
    });
    m.FillIf(s, pal::Scallion, [&](int px, int py) { return (px - cx + 6) * (px - cx + 6) + (py - cy + 5) * (py - cy + 5) < 8; });
    Stamp(s, cx - 1, cy - ry - 3, {".#", "#.", ".#"}, {{'#', pal::MelonStripe}});
}

// Frames 8, 9, 10: the melon split in two on its prize.
void DrawSplitMelon(Surface& s, int prize) {
    const int x = 0, y = 0;
    ODisc(s, x + 16, y + 28, 14, 2, pal::SandShade, pal::SandShade);
    for (int side = 0; side < 2; ++side) {
        const int cx = x + (side == 0 ? 8 : 23), cy = y + 21;
        ODisc(s, cx, cy, 7, 8, pal::Melon);
        Mask flesh(x, y, kCell, kCell);
        flesh.Disc(cx, cy, 6, 7);
        flesh.Edge(s, pal::Cream);
        flesh.Fill(s, pal::MelonRed);
        flesh.FillIf(s, pal::Pink, [&](int px, int py) { return px < cx - 1 && py < cy - 2; });
        draw::Px(s, cx - 2, cy - 1, pal::Ink);
        draw::Px(s, cx + 2, cy + 1, pal::Ink);
        draw::Px(s, cx, cy + 3, pal::Ink);
        draw::Px(s, cx + (side ? -2 : 2), cy - 3, pal::Ink);
    }
    switch (prize) {
        case 0: {
            // Three hearts: three forgiven customers.
            for (int i = 0; i < 3; ++i)
                Stamp(s, x + 2 + i * 10, y + 3 + (i == 1 ? -2 : 0),
                      {".oo.oo.", "oRRoRRo", "oRPRRRo", "oRRRRRo", ".oRRRo.", "..oRo..", "...o..."},
                      {{'o', pal::Outline}, {'R', pal::Red}, {'P', pal::Pink}});
            break;
        }
        case 1: {
            // A ten-thousand-yen note rising out of the melon, with a sparkle.
            ORect(s, x + 6, y + 4, 20, 10, pal::Cream);
            draw::Frame(s, x + 7, y + 5, 18, 8, pal::KhakiShade);
            ODisc(s, x + 20, y + 8, 2, 2, pal::Khaki, pal::KhakiShade);
            Stamp(s, x + 9, y + 6, {"#.#", ".#.", "###", ".#."}, {{'#', pal::Outline}});
            Stamp(s, x + 27, y + 1, {".Y.", "YWY", ".Y."}, {{'Y', pal::Yellow}, {'W', pal::White}});
            Stamp(s, x + 2, y + 12, {".Y.", "YWY", ".Y."}, {{'Y', pal::Yellow}, {'W', pal::White}});
            break;
        }
        default:
            break;  // nothing inside but the fruit
    }
}

// Frames 16 .. 27: the six onlookers, watching and then cheering.
void DrawOnlooker(Surface& c, int who, bool cheer) {
    static const int kLook[6] = {0, 1, 2, 3, 4, 6};
    const Kit kit = KitOf(VisitorLook(kLook[who]));
    Little p;
    if (cheer) {
        p.face = Face::Shout;
        p.left = ArmPose::Up;
        p.right = ArmPose::Up;
        p.liftL = p.liftR = 1;
    } else {
        p.face = who % 2 ? Face::Happy : Face::Plain;
        p.left = who % 3 == 0 ? ArmPose::Hip : ArmPose::Down;
        p.right = who % 3 == 2 ? ArmPose::Out : ArmPose::Hip;
        p.bob = 1;
    }
    DrawLittle(c, kit, p);
    OutlineClear(c, 0, 0, kCell, kCell);
}

// Frames 28 + 29 and 30 + 31: a shout spread over two cells, its tail towards the onlooker.
void DrawShout(Surface& s, std::string_view word, int tailX, uint32_t colour) {
    const int x = 0, y = 0;
    Mask b(x, y, 2 * kCell, kCell);
    b.Rect(x + 3, y + 2, 58, 21);
    b.Rect(x + 1, y + 4, 62, 17);
    b.Rect(x + 2, y + 3, 60, 19);
    b.Poly({x + tailX - 5, y + 21, x + tailX + 5, y + 21, x + tailX + (tailX < 32 ? -2 : 2), y + 30});
    b.Paint(s, pal::Paper);
    b.FillIf(s, pal::CreamShade, [&](int, int py) { return py == y + 21 || py == y + 22; });
    const std::string cp = Utf8ToCp932(word);
    const int w = int(cp.size()) * 7;
    draw::Text(s, x + 32 - w / 2, y + 5, word, Bold(plat::Face::Gothic, 14), colour);
}

// A shadow on the sand round a figure's feet, where the cell is still clear.
void FootShadow(Surface& c) {
    for (int y = 28; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            const double dx = (x + 0.5 - 16) / 11.0, dy = (y + 0.5 - 30.5) / 1.8;
            if (dx * dx + dy * dy <= 1 && c.At(x, y) == kClear) draw::Px(c, x, y, pal::SandShade);
        }
}

// Each frame is drawn on its own clear cell first, so nothing of one figure spills into the
// next cell, and then copied into the sheet, clear colour and all.
template <class Draw>
void PutFrame(Surface& sheet, int k, int cells, Draw draw) {
    Surface cell(kCell * cells, kCell, kClear);
    draw(cell);
    plat::Blit(sheet, CellX(k), CellY(k), cell.width, cell.height, cell, 0, 0, plat::Rop::Copy);
}

void DrawFrames(Surface& sheet) {
    for (int k = 0; k < 4; ++k) PutFrame(sheet, k, 1, [&](Surface& c) { DrawWalkUp(c, k); FootShadow(c); });
    for (int i = 0; i < 3; ++i) PutFrame(sheet, 4 + i, 1, [&](Surface& c) { DrawWalkBackWon(c, i); FootShadow(c); });
    PutFrame(sheet, 7, 1, [](Surface& c) { DrawMelon(c, 0, 0); });
    for (int prize = 0; prize < 3; ++prize) PutFrame(sheet, 8 + prize, 1, [&](Surface& c) { DrawSplitMelon(c, prize); });
    PutFrame(sheet, 11, 1, [](Surface& c) { DrawWalkBackMissed(c, 0); FootShadow(c); });
    PutFrame(sheet, 12, 1, [](Surface& c) { DrawWalkBackMissed(c, 1); FootShadow(c); });
    PutFrame(sheet, 13, 1, [](Surface& c) { DrawRaise(c); FootShadow(c); });
    PutFrame(sheet, 14, 1, [](Surface& c) { DrawSwing(c); FootShadow(c); });
    for (int who = 0; who < 6; ++who) {
        PutFrame(sheet, 16 + who, 1, [&](Surface& c) { DrawOnlooker(c, who, false); FootShadow(c); });
        PutFrame(sheet, 22 + who, 1, [&](Surface& c) { DrawOnlooker(c, who, true); FootShadow(c); });
    }
    PutFrame(sheet, 28, 2, [](Surface& c) { DrawShout(c, "みぎ！", 14, pal::Red); });
    PutFrame(sheet, 30, 2, [](Surface& c) { DrawShout(c, "ひだり！", 50, pal::Blue); });
}

// ---- The beach ----------------------------------------------------------------------------

void DrawBeach(Surface& s) {
    const int w = 512, h = 288;
    Gradient(s, 0, 0, w, 22, {pal::Sky, pal::SkyLight});
    Cloud(s, 90, 20, 50);
    Cloud(s, 300, 18, 36);
    Cloud(s, 440, 21, 56);
    SeaBand(s, 0, 22, w, 34, pal::Sea, pal::SeaLight, pal::SkyLight, 901);
    draw::Rect(s, 0, 22, w, 1, pal::SkyLight);
    // The sand, with few grains, so the figures on it read clearly.
    draw::Rect(s, 0, 56, w, h - 56, pal::Sand);
    Scatter r(902);
    for (int i = 0; i < 700; ++i) {
        const int gx = r.Next(w), gy = 64 + r.Next(h - 64);
        draw::Px(s, gx, gy, r.Next(5) == 0 ? pal::Cream : pal::SandShade);
    }
    Surf(s, 0, 54, w, 903);
    // Palms at the two top corners, clear of the onlookers.
    Palm(s, 22, 112, 70, 8);
    Palm(s, 492, 104, 62, -8);
    // Under a parasol on the left, a towel; on the right a cool box and a bucket.
    ORect(s, 6, 244, 50, 34, pal::Red);
    for (int yy = 248; yy < 278; yy += 8) draw::Rect(s, 6, yy, 50, 4, pal::White);
    Parasol(s, 30, 262, 30, pal::Orange, pal::Yellow);
    ODisc(s, 30, 263, 4, 1, pal::SandShade, pal::SandShade);
    ORect(s, 452, 246, 34, 22, pal::Blue);
    ORect(s, 450, 240, 38, 7, pal::White);
    draw::Rect(s, 452, 258, 34, 2, pal::BlueShade);
    ORect(s, 468, 234, 6, 4, pal::Grey3);
    Mask bucket(400, 240, 40, 40);
    bucket.Poly({416, 258, 432, 258, 430, 274, 418, 274});
    bucket.Paint(s, pal::Yellow);
    bucket.FillIf(s, pal::YellowShade, [](int x, int) { return x > 427; });
    draw::Ring(s, 424, 256, 7, 4, pal::Outline);
    OCapsule(s, 436, 252, 444, 272, 0, pal::Red);
    // The start line drawn in the sand under the splitter's first step.
    for (int x = 222; x < 322; ++x) draw::Px(s, x, 258 + (x % 7 == 0 ? 1 : 0), pal::SandShade);
    for (int x = 222; x < 322; x += 2) draw::Px(s, x, 259, pal::KhakiShade);
    // Below it, two arrows scratched in the sand with the stick, pointing out to either side:
    // the splitter goes where the arrow keys send it, and the onlookers shout which way.
    for (int side = -1; side <= 1; side += 2) {
        const int tip = 256 + side * 70, tail = 256 + side * 14, y = 273;
        auto groove = [&](int x0, int y0, int x1, int y1) {
            for (int t = 0; t < 2; ++t) draw::Line(s, x0, y0 + t, x1, y1 + t, pal::KhakiShade);
            draw::Line(s, x0, y0 + 2, x1, y1 + 2, pal::Cream);
        };
        groove(tail, y, tip, y);
        groove(tip, y, tip - side * 11, y - 9);
        groove(tip, y, tip - side * 11, y + 9);
    }
}

}  // namespace

void WriteMelonSheets(const std::string& dir) {
    WriteTwinSheetEditions(dir, "DCharW.bmp", "DCharB.bmp", [] {
        Surface sheet(512, 352, kClear);
        DrawFrames(sheet);
        Surface beach(512, 288, pal::Sand);
        DrawBeach(beach);
        PutScene(sheet, 0, kBeachY, beach);
        return sheet;
    });
}

}  // namespace assetgen::scr
