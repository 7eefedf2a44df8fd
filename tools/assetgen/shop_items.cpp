// The play sheet's shop pictures and items: everything on "CharsW.bmp" / "CharsB.bmp" that is
// not a person. WritePlaySheets calls DrawShopAndItems once, before the people are drawn into
// their own rectangles of the same drawing.
//
// This file draws row 1 of the sheet and the small marks; the shop pictures and the balloons
// have files of their own (shop_pictures.cpp, shop_balloons.cpp).
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include <numbers>
#include <string>

#include "play_sheet.h"
#include "shop_parts.h"

namespace assetgen {
namespace shop {
namespace {

constexpr int kRow1 = 32;

// Column c of row 1 as a pen.
Pen Cell(plat::Surface& sheet, int column) { return Pen{sheet, 32 * column, kRow1}; }

// The dish: the bowl of noodles the cook puts out, the player carries and throws, and the
// customers find on their tables. It is the same picture whatever toppings it carries.
void DrawDishSprite(const Pen& p) { DrawBowl(p, 16, 13, 13); }

// The bomb left on a table, frame 0 with the spark lit and frame 1 between sparks. The fuse
// stands up in the middle so that the two counter glyphs drawn over the upper corners leave it
// and the spark in view.
void DrawBomb(const Pen& p, int frame) {
    p.Disc(16, 21, 11, 10, pal::Outline);
    p.Disc(16, 21, 10, 9, pal::Ink);
    p.Disc(13, 18, 5, 4, pal::Grey1);
    p.Disc(14, 19, 4, 3, pal::Ink);
    p.Rect(10, 15, 2, 2, pal::Grey2);
    p.Px(9, 17, pal::Grey2);
    p.Px(11, 14, pal::White);
    // The cap and the fuse.
    p.Rect(12, 9, 8, 4, pal::Outline);
    p.Rect(13, 10, 6, 2, pal::SteelShade);
    p.Rect(13, 10, 3, 1, pal::Steel);
    p.Px(16, 8, pal::Khaki);
    p.Px(16, 7, pal::KhakiShade);
    p.Px(16, 6, pal::Khaki);
    p.Px(16, 5, pal::KhakiShade);
    if (frame == 0) {
        // A small star of a spark at the fuse's end, between the two counter glyphs.
        p.Line(16, 0, 16, 5, pal::Orange);
        p.Line(14, 2, 18, 2, pal::Orange);
        p.Px(14, 0, pal::Red);
        p.Px(18, 0, pal::Red);
        p.Px(14, 4, pal::Red);
        p.Px(18, 4, pal::Red);
        p.Rect(15, 1, 3, 3, pal::Yellow);
        p.Px(16, 2, pal::White);
    } else {
        p.Px(16, 4, pal::Orange);
        p.Px(16, 3, pal::Yellow);
        p.Px(17, 2, pal::Red);
    }
}

// The tile of the explosion screen, laid 16 x 9 times edge to edge over the shop through the
// transparency rule: a wall of fire, tongues of flame white-hot at their feet, wisps of smoke,
// and holes through which the shop still shows. A tile repeated in a grid shows the grid as soon
// as it holds one motif, so it holds many small ones instead, spread evenly over the tile as a
// torus (a flame or hole near an edge goes on in the next tile) on embers of fine noise. Of a few
// hundred throws of them, the tile keeps the one whose brightness weighs least at the tile's own
// scale, which is the scale the eye would see repeat.
uint32_t NoiseDraw(uint32_t& state) {
    state = state * 1103515245u + 12345u;
    return state >> 8;
}

// Value noise of period 32 on a lattice of nx x ny cells (at most 32 x 32), smoothly
// interpolated; 0 .. 1.
struct TileNoise {
    int nx, ny;
    double v[32][32];
    TileNoise(int cellsX, int cellsY, uint32_t seed) : nx(cellsX), ny(cellsY) {
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) v[j][i] = double(NoiseDraw(seed) % 1000) / 999.0;
    }
    double At(int x, int y) const {
        const double fx = double(x) * nx / 32.0, fy = double(y) * ny / 32.0;
        const int i = int(fx), j = int(fy);
        auto smooth = [](double t) { return t * t * (3 - 2 * t); };
        const double tx = smooth(fx - i), ty = smooth(fy - j);
        const int i1 = (i + 1) % nx, j1 = (j + 1) % ny;
        const double top = v[j][i] + (v[j][i1] - v[j][i]) * tx, bottom = v[j1][i] + (v[j1][i1] - v[j1][i]) * tx;
        return top + (bottom - top) * ty;
    }
};

enum class Blast { Fire, Core, Smoke, Hole };
struct BlastBlob {
    Blast kind;
    double x, y, r;
};
struct BlastPicture {
    Blast kind[32][32];
    double depth[32][32];  // inside a blob: 0 at its rim .. 1 at its centre
};

// The distance on the 32 x 32 torus.
double TorusDistance(double ax, double ay, double bx, double by) {
    double dx = std::fabs(ax - bx), dy = std::fabs(ay - by);
    dx = std::min(dx, 32 - dx);
    dy = std::min(dy, 32 - dy);
    return std::hypot(dx, dy);
}

BlastPicture MakeBlast(uint32_t seed) {
    uint32_t rnd = seed * 2654435761u;
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * double(NoiseDraw(rnd) % 10000) / 9999.0; };
    // Flames, then holes, then smoke, each thrown at random and kept only where it leaves a gap
    // to every blob already there.
    std::vector<BlastBlob> blobs;
    const struct {
        Blast kind;
        int count;
        double rMin, rMax;
    } kinds[] = {{Blast::Core, 6, 2.2, 3.2}, {Blast::Hole, 8, 1.8, 3.0}, {Blast::Smoke, 4, 2.0, 3.2}};
    for (const auto& k : kinds)
        for (int placed = 0, tries = 0; placed < k.count && tries < 400; ++tries) {
            const BlastBlob b{k.kind, uniform(0, 32), uniform(0, 32), uniform(k.rMin, k.rMax)};
            // A tongue of flame stands up from its base: for the spacing it counts as a round
            // blob over its middle.
            auto centre = [](const BlastBlob& o, double& cx, double& cy, double& r) {
                cx = o.x;
                cy = o.kind == Blast::Core ? o.y - 1.2 * o.r : o.y;
                r = o.kind == Blast::Core ? 1.5 * o.r : o.r;
            };
            double bx, by, br;
            centre(b, bx, by, br);
            bool free = true;
            for (const BlastBlob& o : blobs) {
                double ox, oy, orr;
                centre(o, ox, oy, orr);
                free = free && TorusDistance(bx, by, ox, oy) > br + orr + 0.5;
            }
            if (!free) continue;
            blobs.push_back(b);
            ++placed;
        }
    // Each blob's rim is ragged: its radius wobbles with the angle and with fine noise.
    const TileNoise ragged(16, 16, seed * 7 + 3);
    BlastPicture pic;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            pic.kind[y][x] = Blast::Fire;
            pic.depth[y][x] = 0;
            for (const BlastBlob& b : blobs) {
                double dx = x + 0.5 - b.x, dy = y + 0.5 - b.y;
                dx -= 32 * std::round(dx / 32);
                dy -= 32 * std::round(dy / 32);
                if (b.kind == Blast::Core) {
                    // A tongue of flame: a round foot at (x, y), narrowing upwards to a point
                    // 3.4 r above it and swaying on the way; hottest low in its middle.
                    const double height = 3.4 * b.r, t = -dy;
                    if (t <= -b.r || t >= height) continue;
                    const double sway = 1.6 * std::sin(t / height * std::numbers::pi + b.x);
                    const double half = t < 0 ? std::sqrt(b.r * b.r - t * t)
                                              : b.r * std::pow(1 - t / height, 0.8) * (0.85 + 0.3 * ragged.At(x, y));
                    const double across = std::fabs(dx - (t > 0 ? sway : 0)) / std::max(0.5, half);
                    if (across >= 1) continue;
                    pic.kind[y][x] = b.kind;
                    pic.depth[y][x] = std::min(1 - across, 1 - 0.8 * std::max(0.0, t) / height);
                    continue;
                }
                const double a = std::atan2(dy, dx);
                const double r = b.r * (1 + 0.22 * std::sin(3 * a + b.x) + 0.15 * std::sin(5 * a + b.y)) *
                                 (0.8 + 0.4 * ragged.At(x, y));
                const double d = std::hypot(dx, dy);
                if (d < r) {
                    pic.kind[y][x] = b.kind;
                    pic.depth[y][x] = 1 - d / r;
                }
            }
        }
    return pic;
}

// The colour of one pixel of a blast picture; kClear in the holes.
uint32_t BlastColour(const BlastPicture& b, const TileNoise& flames, const TileNoise& flicker, int x, int y) {
    auto at = [&](int xx, int yy) { return b.kind[(yy + 32) % 32][(xx + 32) % 32]; };
    const double d = b.depth[y][x];
    // Whatever borders a hole, across the tile's edges too, is charred dark.
    const bool edge = at(x - 1, y) == Blast::Hole || at(x + 1, y) == Blast::Hole || at(x, y - 1) == Blast::Hole ||
                      at(x, y + 1) == Blast::Hole;
    switch (b.kind[y][x]) {
        case Blast::Hole: return kClear;
        case Blast::Smoke: return edge || d < 0.2 ? pal::Ink : d > 0.6 && (x + y) % 2 == 0 ? pal::Grey2 : pal::Grey1;
        case Blast::Core: return edge ? pal::Red : d > 0.62 ? pal::White : d > 0.45 ? pal::Cream : d > 0.22 ? pal::Yellow : pal::Orange;
        case Blast::Fire: break;
    }
    const double f = 0.55 * flames.At(x, y) + 0.45 * flicker.At(x, y);
    if (edge) return pal::RedShade;
    if (f > 0.62) return pal::Orange;
    if (f > 0.40) return pal::Red;
    return pal::RedShade;
}

// How strongly a tile repeats where the eye would see it: the weight of its coarsest waves (one
// or two periods per tile, across, down and on the diagonals) in its brightness, a hole counting
// as the shop's middling brightness.
double TileScaleWeight(const uint32_t (&c)[32][32]) {
    double lum[32][32];
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint32_t v = c[y][x];
            lum[y][x] = v == kClear ? 160.0 : 0.3 * double(v >> 16) + 0.59 * double((v >> 8) & 255) + 0.11 * double(v & 255);
        }
    double weight = 0;
    for (int ky = -2; ky <= 2; ++ky)
        for (int kx = 0; kx <= 2; ++kx) {
            if (kx == 0 && ky <= 0) continue;
            double re = 0, im = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const double a = 2.0 * std::numbers::pi * (kx * x + ky * y) / 32.0;
                    re += lum[y][x] * std::cos(a);
                    im += lum[y][x] * std::sin(a);
                }
            weight += std::hypot(re, im);
        }
    return weight;
}

void DrawBlastTile(const Pen& p) {
    uint32_t best[32][32] = {};
    double bestWeight = 1e300;
    for (uint32_t seed = 1; seed <= 500; ++seed) {
        const BlastPicture b = MakeBlast(seed);
        const TileNoise flames(8, 8, seed * 7 + 5), flicker(16, 16, seed * 7 + 6);
        uint32_t c[32][32];
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) c[y][x] = BlastColour(b, flames, flicker, x, y);
        const double w = TileScaleWeight(c);
        if (w < bestWeight) {
            bestWeight = w;
            std::copy(&c[0][0], &c[0][0] + 32 * 32, &best[0][0]);
        }
    }
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) p.Px(x, y, best[y][x]);
}

// The two counter glyphs of digit d: tens in the left half of column 8 + d, units in the right.
// The digits are drawn from a 4 x 6 pattern at double size, white in a dark outline, so they
// read over the black bomb and over any floor.
void DrawCounterGlyphs(const Pen& p, int d) {
    static const char* const kDigits[10][6] = {
        {".##.", "#..#", "#..#", "#..#", "#..#", ".##."}, {".#..", "##..", ".#..", ".#..", ".#..", "###."},
        {".##.", "#..#", "...#", "..#.", ".#..", "####"}, {"###.", "...#", ".##.", "...#", "...#", "###."},
        {"..#.", ".##.", "#.#.", "####", "..#.", "..#."}, {"####", "#...", "###.", "...#", "...#", "###."},
        {".##.", "#...", "###.", "#..#", "#..#", ".##."}, {"####", "...#", "..#.", "..#.", ".#..", ".#.."},
        {".##.", "#..#", ".##.", "#..#", "#..#", ".##."}, {".##.", "#..#", "#..#", ".###", "...#", ".##."},
    };
    // The tens sit toward the left edge and the units toward the right, leaving the middle of
    // the bomb, where its spark is, in view. Two rings of outline make them read on the bomb,
    // on a table and on the floor alike.
    for (int half = 0; half < 2; ++half) {
        const Pen h = p.At(16 * half, 0);
        const int x0 = half == 0 ? 3 : 5, y0 = 2;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 4; ++c)
                if (kDigits[d][r][c] == '#') h.Rect(x0 + 2 * c, y0 + 2 * r, 2, 2, pal::White);
        OutlineBox(h, 16, 32);
        OutlineBox(h, 16, 32);
    }
}

// The cockroach running right, side view; the three frames move its legs.
void DrawCockroachFrame(const Pen& p, int frame) {
    const int bob = frame == 1 ? -1 : 0;
    // Legs first, so the body covers their roots: three legs on the near side, each swinging
    // forward and back in turn.
    static const int swing[3][3] = {{-3, 1, 3}, {2, -2, 0}, {0, 3, -3}};
    const int roots[3] = {11, 16, 21};
    for (int i = 0; i < 3; ++i) {
        const int rx = roots[i], foot = rx + swing[frame][i];
        p.Line(rx, 25 + bob, (rx + foot) / 2 - 1, 27, pal::Outline);
        p.Line((rx + foot) / 2 - 1, 27, foot, 30, pal::Outline);
    }
    p.Disc(15, 23 + bob, 10, 5, pal::Outline);
    p.Disc(15, 23 + bob, 9, 4, pal::WoodDark);
    p.Disc(13, 22 + bob, 6, 2, pal::Wood);
    p.Line(9, 21 + bob, 18, 21 + bob, pal::WoodLight);
    p.Line(16, 19 + bob, 16, 27 + bob, pal::Outline);  // where the wings meet the body
    // Head and feelers.
    p.Disc(26, 23 + bob, 3, 3, pal::Outline);
    p.Disc(26, 23 + bob, 2, 2, pal::HairBlack);
    p.Px(27, 22 + bob, pal::Cream);
    p.Line(27, 20 + bob, 31, 12 + frame, pal::Outline);
    p.Line(26, 20 + bob, 29, 11 - frame, pal::Outline);
    // The tail's feelers.
    p.Line(5, 23 + bob, 1, 21 + bob, pal::Outline);
}

// The squashed cockroach: flat on the floor, legs spread, a little splash about it.
void DrawSquashedCockroach(const Pen& p) {
    const int legs[][4] = {{8, 26, 2, 23}, {12, 27, 8, 31}, {18, 27, 21, 31}, {22, 26, 29, 24},
                           {10, 25, 5, 20}, {21, 25, 26, 20}};
    for (const auto& l : legs) p.Line(l[0], l[1], l[2], l[3], pal::Outline);
    p.Disc(15, 26, 12, 3, pal::Outline);
    p.Disc(15, 26, 11, 2, pal::WoodDark);
    p.Line(7, 25, 22, 25, pal::Wood);
    p.Disc(26, 27, 3, 2, pal::Outline);
    p.Disc(26, 27, 2, 1, pal::HairBlack);
    p.Line(28, 25, 31, 21, pal::Outline);
    p.Line(27, 25, 28, 19, pal::Outline);
    const int drops[][2] = {{4, 29}, {13, 21}, {24, 30}, {30, 29}, {1, 26}};
    for (const auto& d : drops) p.Px(d[0], d[1], pal::KhakiShade);
    // Stars for the knock-out.
    p.Line(6, 14, 8, 16, pal::Yellow);
    p.Line(8, 14, 6, 16, pal::Yellow);
    p.Line(19, 12, 21, 14, pal::Yellow);
    p.Line(21, 12, 19, 14, pal::Yellow);
    OutlineBox(p.At(5, 11), 18, 7);
}

// The spray cloud falling from the player's nozzle toward the floor; two frames of a puffing
// mist with drops around it.
void DrawSprayFrame(const Pen& p, int frame) {
    struct Puff {
        int x, y, rx, ry;
    };
    static const Puff puffs[2][5] = {
        {{10, 14, 7, 6}, {20, 12, 7, 6}, {15, 20, 9, 6}, {7, 21, 4, 4}, {24, 21, 5, 4}},
        {{11, 12, 6, 6}, {21, 15, 7, 6}, {14, 20, 8, 7}, {6, 17, 4, 4}, {25, 22, 4, 4}},
    };
    for (const Puff& f : puffs[frame]) p.Disc(f.x, f.y, f.rx, f.ry, pal::Grey3);
    for (const Puff& f : puffs[frame]) p.Disc(f.x - 1, f.y - 1, f.rx - 1, f.ry - 1, pal::SkyLight);
    for (const Puff& f : puffs[frame]) p.Disc(f.x - 2, f.y - 2, f.rx / 2, f.ry / 2, pal::White);
    // A mist has a soft edge: its outline is a grey, not the dark line of solid things.
    OutlineBox(p, 32, 32, pal::SteelShade);
    const int drops[2][4][2] = {{{3, 6}, {28, 5}, {2, 28}, {29, 29}}, {{5, 4}, {27, 8}, {4, 29}, {30, 27}}};
    for (const auto& d : drops[frame]) {
        p.Px(d[0], d[1], pal::SkyLight);
        p.Px(d[0], d[1] + 1, pal::Sky);
    }
}

// The lucky cat on its little wall shelf, beckoning: frame 0 with the paw raised, frame 1 with
// it folded down. It is drawn masked over the plain wall at (32, 0).
void DrawLuckyCat(const Pen& p, int frame) {
    Outlined(p, 3, 27, 26, 3, [](const Pen& q) {
        q.Rect(3, 27, 26, 3, pal::Wood);
        q.Rect(3, 27, 26, 1, pal::WoodLight);
    });
    // Body with its two front feet, then the gold coin held against it.
    Outlined(p, 8, 14, 17, 13, [](const Pen& q) {
        Ellipse(q, 16, 21, 7, 5, pal::White);
        Ellipse(q, 19, 22, 3, 3, pal::Grey3);
        Ellipse(q, 16, 20, 5, 3, pal::White);
        q.Rect(10, 25, 12, 2, pal::White);
    });
    p.Px(16, 26, pal::Outline);  // between the two front feet
    Outlined(p, 10, 19, 5, 6, [](const Pen& q) {
        Ellipse(q, 12, 21, 2, 2, pal::Yellow);
        q.Px(13, 22, pal::YellowShade);
        q.Px(12, 21, pal::YellowShade);
    });
    // Head and ears.
    Outlined(p, 7, 2, 19, 14, [](const Pen& q) {
        Triangle(q, 8, 2, 8, 9, 14, 6, pal::White);
        Triangle(q, 24, 2, 24, 9, 18, 6, pal::White);
        Ellipse(q, 16, 10, 8, 5, pal::White);
    });
    Triangle(p, 9, 4, 9, 7, 11, 6, pal::Pink);
    Triangle(p, 23, 4, 23, 7, 21, 6, pal::Pink);
    p.Rect(13, 5, 3, 2, pal::Orange);
    p.Px(12, 6, pal::Orange);
    // Happy closed eyes, nose and mouth, cheeks.
    for (int ex : {11, 19}) {
        p.Px(ex, 10, pal::Ink);
        p.Px(ex + 1, 9, pal::Ink);
        p.Px(ex + 2, 10, pal::Ink);
    }
    p.Px(16, 11, pal::Pink);
    p.Px(15, 12, pal::Ink);
    p.Px(17, 12, pal::Ink);
    p.Px(9, 12, pal::Blush);
    p.Px(23, 12, pal::Blush);
    // Red collar and its bell.
    p.Rect(10, 16, 13, 1, pal::Red);
    p.Rect(15, 17, 3, 2, pal::Yellow);
    p.Px(16, 18, pal::YellowShade);
    // The beckoning paw: raised beside the head, or folded down in front of the chest.
    if (frame == 0) {
        Outlined(p, 21, 4, 6, 14, [](const Pen& q) {
            q.Rect(22, 8, 3, 10, pal::White);
            Ellipse(q, 24, 6, 2, 2, pal::White);
            q.Px(24, 6, pal::Pink);
        });
    } else {
        Outlined(p, 20, 11, 8, 7, [](const Pen& q) {
            q.Rect(21, 15, 4, 3, pal::White);
            Ellipse(q, 25, 13, 2, 2, pal::White);
            q.Px(25, 13, pal::Pink);
        });
    }
}

// The status-strip digits, 10 x 22, copied plain onto the money plate of the strip.
void DrawStatusDigits(plat::Surface& sheet) {
    for (int d = 0; d <= 10; ++d) {
        const int x = d < 10 ? 32 + 10 * d : 142;
        Pen p{sheet, x, kRow1};
        p.Rect(0, 0, 10, 22, kMoneyPlate);
        const std::string text = d < 10 ? std::string(1, char('0' + d)) : std::string("-");
        p.Text(0, 1, text, plat::Font{plat::Face::Mincho, 20, 700, false}, pal::Ink);
    }
}

// The mark shown at a station when its topping goes on the dish: a red seal with a tick.
void DrawToppingMark(const Pen& p) {
    p.Disc(8, 8, 7, 7, pal::Outline);
    p.Disc(8, 8, 6, 6, pal::Red);
    p.Px(4, 5, pal::Pink);
    p.Px(5, 4, pal::Pink);
    p.Line(4, 8, 6, 10, pal::White);
    p.Line(6, 10, 11, 5, pal::White);
    p.Line(4, 9, 6, 11, pal::White);
    p.Line(6, 11, 11, 6, pal::White);
}

// The unhappy marks of the status strip, copied plain onto its panel: an empty grey face for a
// place still free, a red angry face for each customer who left unhappy.
void DrawUnhappyMark(const Pen& p, bool on) {
    p.Rect(0, 0, 16, 16, kStripPanel);
    p.Disc(8, 8, 7, 7, pal::Outline);
    p.Disc(8, 8, 6, 6, on ? pal::Red : pal::Grey2);
    p.Px(4, 4, on ? pal::Orange : pal::Grey3);
    p.Px(5, 3, on ? pal::Orange : pal::Grey3);
    const uint32_t ink = on ? pal::Ink : pal::Grey1;
    if (on) {
        // Slanted brows, glaring eyes, a frown.
        p.Line(4, 5, 6, 6, ink);
        p.Line(12, 5, 10, 6, ink);
        p.Px(5, 7, ink);
        p.Px(11, 7, ink);
        p.Line(5, 12, 7, 10, ink);
        p.Line(8, 10, 11, 12, ink);
        p.Px(12, 3, pal::White);
        p.Px(13, 2, pal::White);
        p.Px(13, 4, pal::White);
    } else {
        p.Px(5, 7, ink);
        p.Px(11, 7, ink);
        p.Line(5, 11, 11, 11, ink);
    }
}

}  // namespace

void DrawPlayItems(plat::Surface& sheet) {
    DrawDishSprite(Cell(sheet, 0));
    DrawStatusDigits(sheet);
    DrawBomb(Cell(sheet, 5), 0);
    DrawBomb(Cell(sheet, 6), 1);
    DrawBlastTile(Cell(sheet, 7));
    for (int d = 0; d < 10; ++d) DrawCounterGlyphs(Cell(sheet, 8 + d), d);
    DrawShelfCell(Cell(sheet, 18), false);
    for (int f = 0; f < 3; ++f) DrawCockroachFrame(Cell(sheet, 20 + f), f);
    for (int f = 0; f < 2; ++f) DrawSprayFrame(Cell(sheet, 23 + f), f);
    DrawSquashedCockroach(Cell(sheet, 25));
    for (int f = 0; f < 2; ++f) DrawLuckyCat(Cell(sheet, 30 + f), f);
    DrawToppingMark(Pen{sheet, 640, 64});
    DrawUnhappyMark(Pen{sheet, 640, 80}, false);
    DrawUnhappyMark(Pen{sheet, 656, 80}, true);
}

}  // namespace shop

void DrawShopAndItems(plat::Surface& sheet) {
    shop::DrawShopPictures(sheet);
    shop::DrawPlayItems(sheet);
    shop::DrawBalloons(sheet);
}

}  // namespace assetgen
