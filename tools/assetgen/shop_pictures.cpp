// The two shop pictures: the still background of play, copied whole into the background
// surface when the shop opens. Their walls, counter, tables, chairs and door stand exactly where
// the floor plans put the seats, tables, register, stations and kitchen counter, and their
// status strip is where the status bar draws its marks, money and date.
//
// Screen rows: 0 back wall (the cook walks in front of it), 1 the counter, 2 the floor behind
// the counter (the player's row and the customers' way in), 3..7 the customers' floor, 8 the
// status strip.

#include "shop_parts.h"

namespace assetgen::shop {
namespace {

struct GridCell {
    int c, r;
};

// What differs between the two shops.
struct Plan {
    int seatCount;
    GridCell seats[12];
    GridCell tables[12];
    int norenWidth;     // the entrance's curtain at the left edge
    int registerX;      // centre of the register on the counter's left end
    bool sideFurniture; // the small shop has room at both sides of its floor; the large one
                        // only in the free cells of its last floor row
};

// Seat cells are where the entry paths end; table cells are where a dish must land.
constexpr Plan kSmallShop{
    8,
    {{3, 6}, {3, 4}, {6, 4}, {6, 6}, {9, 6}, {9, 4}, {12, 4}, {12, 6}},
    {{4, 6}, {4, 4}, {5, 4}, {5, 6}, {10, 6}, {10, 4}, {11, 4}, {11, 6}},
    30,
    48,  // every customer pays standing at (32, 64)
    true,
};
constexpr Plan kLargeShop{
    12,
    {{1, 6}, {1, 4}, {4, 4}, {4, 6}, {6, 6}, {6, 4}, {9, 4}, {9, 6}, {11, 6}, {11, 4}, {14, 4}, {14, 6}},
    {{2, 6}, {2, 4}, {3, 4}, {3, 6}, {7, 6}, {7, 4}, {8, 4}, {8, 6}, {12, 6}, {12, 4}, {13, 4}, {13, 6}},
    16,
    32,  // seat 0 pays at (0, 64), the others at (32, 64): the register stands between
    false,
};

// Rows of the counter, in screen pixels.
constexpr int kCounterTop = 32;    // the top surface, seen from above
constexpr int kCounterLip = 56;    // its front edge
constexpr int kCounterFace = 57;   // the front board, down to the floor at 64
constexpr int kStationsX = 288;    // stations A, B, C: 64 pixels each
constexpr int kMarkY = 11;         // the topping marks, 16 x 16 at (312 + 64i, 11)

// Streaks of grain along the counter's top: a few long runs, offset from row to row.
bool Grain(int x, int y) { return (y == 38 || y == 45 || y == 51) && ((x + y * 11) % 53) < 17; }

// The counter for screen columns [x0, x1). `p` has the shop picture's origin.
void DrawCounterStrip(const Pen& p, int x0, int x1) {
    for (int x = x0; x < x1; ++x) {
        p.Px(x, kCounterTop, pal::Wood);
        for (int y = kCounterTop + 1; y < kCounterLip - 1; ++y)
            p.Px(x, y, Grain(x, y) ? pal::Wood : pal::WoodLight);
        p.Px(x, kCounterLip - 1, pal::Wood);
        p.Px(x, kCounterLip, pal::Outline);
        for (int y = kCounterFace; y < 63; ++y) p.Px(x, y, x % 32 == 31 ? pal::WoodDark : pal::Wood);
        p.Px(x, kCounterFace, pal::WoodLight);
        p.Px(x, 63, pal::Outline);
    }
}

// A paper lantern hanging from the beam, centred on column cx.
void DrawLantern(const Pen& p, int cx) {
    p.Line(cx, 3, cx, 5, pal::Outline);
    p.Disc(cx, 16, 11, 10, pal::Outline);
    p.Disc(cx, 16, 10, 9, pal::Red);
    p.Disc(cx - 3, 14, 5, 6, pal::Red);
    for (int y : {10, 22}) {
        for (int x = cx - 9; x <= cx + 9; ++x)
            if (p.Get(x, y) == pal::Red) p.Px(x, y, pal::RedShade);
    }
    p.Line(cx - 7, 9, cx - 7, 20, pal::Orange);
    p.Rect(cx - 6, 5, 13, 3, pal::Outline);
    p.Rect(cx - 5, 6, 11, 1, pal::Grey1);
    p.Rect(cx - 6, 25, 13, 3, pal::Outline);
    p.Rect(cx - 5, 26, 11, 1, pal::Grey1);
    p.Text(cx - 6, 10, "麺", CaptionFont(12), pal::Ink);
}

// The back wall: beam, plaster at the sides, tiles behind the cook's walkway, the menu board,
// the three station signs with their plates for the marks, two lanterns.
void DrawBackWall(const Pen& p) {
    // Ceiling beam.
    p.Rect(0, 0, 512, 4, pal::Wood);
    p.Rect(0, 0, 512, 1, pal::WoodDark);
    p.Rect(0, 3, 512, 1, pal::Outline);
    // Plaster with a wooden rail at its foot, tiles in the kitchen.
    p.Rect(0, 4, 512, 28, pal::Cream);
    p.Rect(0, 28, 512, 4, pal::Wood);
    p.Rect(0, 28, 512, 1, pal::WoodDark);
    p.Rect(0, 31, 512, 1, pal::WoodDark);
    for (int y = 4; y < 32; ++y)
        for (int x = 96; x < 288; ++x) p.Px(x, y, (y - 4) % 7 == 6 || x % 8 == 7 ? pal::TileShade : pal::Tile);
    p.Rect(95, 4, 1, 28, pal::WoodDark);
    p.Rect(288, 4, 1, 28, pal::WoodDark);
    // A rail of kitchen tools behind the cook, a ladle and a noodle strainer at its ends.
    p.Rect(98, 7, 124, 1, pal::SteelShade);
    p.Line(102, 8, 102, 19, pal::SteelShade);
    p.Disc(102, 21, 3, 2, pal::Outline);
    p.Disc(102, 21, 2, 1, pal::Steel);
    p.Line(216, 8, 216, 12, pal::WoodDark);
    p.Disc(216, 17, 4, 5, pal::Outline);
    p.Disc(216, 17, 3, 4, pal::Steel);
    for (int y = 13; y <= 21; y += 2) p.Line(213, y, 219, y, pal::SteelShade);

    // A wall calendar over the shelf: it is August.
    p.Rect(68, 6, 24, 21, pal::Outline);
    p.Rect(69, 7, 22, 19, pal::Paper);
    p.Rect(69, 7, 22, 4, pal::Red);
    p.Text(71, 12, "8月", CaptionFont(12), pal::Ink);
    for (int x = 71; x < 89; x += 3) p.Px(x, 25, pal::Grey3);

    // The menu board.
    p.Rect(225, 3, 62, 27, pal::Outline);
    p.Rect(226, 4, 60, 25, pal::WoodDark);
    p.Rect(227, 4, 58, 24, pal::Ink);
    p.Text(232, 5, "らーめん", CaptionFont(12), pal::Paper);
    p.Word(241, 16, "500円", CaptionFont(12), pal::Yellow, Room{227, 16, 58, 12});

    // The station signs. The 16 x 16 place of each topping mark is a plain plate; the mark is
    // drawn on it and wiped off again by copying this picture back.
    static const char* const kNames[3] = {"肉", "玉", "葱"};
    for (int i = 0; i < 3; ++i) {
        const Pen b = p.At(kStationsX + 64 * i, 0);
        b.Rect(2, 5, 60, 24, pal::Outline);
        b.Rect(3, 6, 58, 22, pal::WoodDark);
        b.Rect(3, 6, 58, 1, pal::Wood);
        b.Rect(23, kMarkY - 1, 18, 18, pal::Outline);
        b.Rect(24, kMarkY, 16, 16, pal::Paper);
        if (i == 0) DrawPork(b, 12, 18, true);
        if (i == 1) DrawEgg(b, 12, 18, true);
        if (i == 2) DrawScallions(b, 12, 18, true);
        b.Text(43, 10, kNames[i], CaptionFont(16), pal::Paper);
    }

    DrawLantern(p, 16);
    DrawLantern(p, 496);
}

// The entrance at the left edge: a curtain over the doorway of row 1, the stone step of row 2
// where the customers come in and go out.
void DrawEntrance(const Pen& p, int w) {
    p.Rect(0, 32, w + 2, 32, pal::SkyLight);
    p.Rect(0, 56, w + 2, 8, pal::SandShade);
    p.Rect(0, 32, w + 2, 3, pal::WoodDark);
    p.Rect(0, 34, w + 2, 1, pal::Outline);
    p.Rect(w, 32, 2, 32, pal::WoodDark);
    p.Rect(w + 1, 32, 1, 32, pal::Outline);
    // The curtain, in two panels when it is wide enough, with a white crest across it.
    p.Rect(0, 35, w, 20, pal::Noren);
    p.Rect(0, 54, w, 1, pal::NorenShade);
    p.Rect(0, 55, w, 1, pal::Outline);
    if (w >= 24) {
        p.Rect(w / 2, 37, 1, 19, pal::SkyLight);
        p.Px(w / 2, 36, pal::NorenShade);
        p.Text(w / 2 - 8, 37, "麺", CaptionFont(16), pal::Paper);
    } else {
        p.Text(w / 2 - 6, 39, "麺", CaptionFont(12), pal::Paper);
    }
    p.Rect(0, 35, w, 1, pal::NorenShade);
    // The step.
    for (int y = 64; y < 96; ++y)
        for (int x = 0; x < 32; ++x) p.Px(x, y, (x + 64 - y / 2) % 16 == 0 || y % 16 == 15 ? pal::Grey2 : pal::Grey3);
}

// The old brass register on the counter, centred on column cx.
void DrawRegister(const Pen& p, int cx) {
    const int x = cx - 12;
    p.Rect(x, 37, 24, 18, pal::Outline);
    p.Rect(x + 1, 38, 22, 16, pal::YellowShade);
    p.Rect(x + 1, 38, 22, 2, pal::Yellow);
    // The display tabs on top and the keys in front.
    p.Rect(x + 5, 34, 14, 4, pal::Outline);
    p.Rect(x + 6, 35, 12, 2, pal::Paper);
    p.Px(x + 9, 35, pal::Red);
    p.Px(x + 13, 35, pal::Red);
    for (int ky = 41; ky <= 47; ky += 3)
        for (int kx = x + 3; kx <= x + 19; kx += 4) {
            p.Px(kx, ky, pal::Paper);
            p.Px(kx + 1, ky, pal::Paper);
            p.Px(kx, ky + 1, pal::KhakiShade);
            p.Px(kx + 1, ky + 1, pal::KhakiShade);
        }
    // The cash drawer.
    p.Rect(x + 1, 50, 22, 1, pal::Outline);
    p.Rect(x + 10, 52, 4, 1, pal::Outline);
}

// The steel pass where the cook sets the bowls down: the four kitchen counter places.
void DrawPass(const Pen& p) {
    p.Rect(96, 35, 128, 19, pal::Outline);
    p.Rect(97, 36, 126, 17, pal::Steel);
    p.Rect(97, 36, 126, 1, pal::White);
    p.Rect(97, 52, 126, 1, pal::SteelShade);
    for (int k = 1; k < 4; ++k) p.Rect(96 + 32 * k, 37, 1, 15, pal::SteelShade);
}

// The three topping stations on the counter: a steel tray each, full of its topping.
void DrawStations(const Pen& p) {
    for (int i = 0; i < 3; ++i) {
        const Pen t = p.At(kStationsX + 64 * i, 0);
        t.Rect(3, 34, 58, 21, pal::Outline);
        t.Rect(4, 35, 56, 19, pal::Steel);
        t.Rect(6, 37, 52, 15, pal::SteelShade);
        if (i == 0) {
            // Slices of rolled pork laid overlapping in a fan.
            for (int k = 0; k < 5; ++k) DrawPork(t, 12 + 10 * k, 44, true);
        } else if (i == 1) {
            // Halved boiled eggs, yolks up.
            for (int row = 0; row < 2; ++row)
                for (int k = 0; k < 4; ++k) {
                    const int cx = 12 + 13 * k + 6 * row, cy = 42 + 6 * row;
                    if (cx > 54) continue;
                    t.Disc(cx, cy, 6, 4, pal::Outline);
                    t.Disc(cx, cy, 5, 3, pal::EggWhite);
                    t.Disc(cx, cy, 2, 2, pal::YellowShade);
                    t.Disc(cx, cy, 2, 1, pal::Egg);
                }
        } else {
            for (int y = 38; y < 51; ++y)
                for (int x = 7; x < 57; ++x) {
                    const int v = (x * 5 + y * 11 + (x / 3) * 7) % 9;
                    t.Px(x, y, v < 3 ? pal::Scallion : v < 5 ? pal::Cream : v < 8 ? pal::Green : pal::GreenShade);
                }
        }
    }
}

// A few things on the counter between the pass and the stations, and a stock pot at its end.
void DrawCounterThings(const Pen& p) {
    // A box of chopsticks.
    p.Rect(236, 42, 16, 12, pal::Outline);
    p.Rect(237, 43, 14, 10, pal::Red);
    p.Rect(237, 43, 14, 2, pal::RedShade);
    for (int x = 238; x < 250; x += 3) {
        p.Rect(x, 37, 2, 6, pal::Outline);
        p.Rect(x, 38, 1, 5, pal::Paper);
    }
    // Soy sauce and pepper.
    p.Rect(260, 40, 7, 14, pal::Outline);
    p.Rect(261, 44, 5, 9, pal::HairBlack);
    p.Rect(261, 41, 5, 3, pal::Red);
    p.Rect(270, 44, 6, 10, pal::Outline);
    p.Rect(271, 45, 4, 8, pal::Paper);
    p.Rect(271, 45, 4, 2, pal::Grey2);
    // The stock pot, steaming.
    p.Rect(483, 36, 26, 19, pal::Outline);
    p.Rect(484, 37, 24, 17, pal::Steel);
    p.Rect(484, 37, 24, 2, pal::White);
    p.Rect(502, 37, 6, 17, pal::SteelShade);
    p.Rect(481, 40, 3, 4, pal::Outline);
    p.Rect(508, 40, 3, 4, pal::Outline);
    p.Px(490, 34, pal::White);
    p.Px(491, 33, pal::White);
    p.Px(497, 34, pal::White);
    p.Px(496, 33, pal::White);
}

// Floor: tiles behind the counter (row 2), wooden boards for the customers (rows 3..7).
void DrawFloor(const Pen& p) {
    for (int y = 64; y < 96; ++y)
        for (int x = 0; x < 512; ++x)
            p.Px(x, y, (x % 16 == 15 || y % 16 == 15) ? pal::TileShade : ((x / 16 + y / 16) % 2 ? pal::Tile : pal::Paper));
    for (int y = 96; y < 256; ++y) {
        const int board = (y - 96) / 8;
        for (int x = 0; x < 512; ++x) {
            const int joint = (board * 37) % 96;
            uint32_t c = pal::WoodLight;
            if ((y - 96) % 8 == 7) c = pal::Wood;
            else if ((x + 96 - joint) % 96 == 0) c = pal::Wood;
            else if ((y - 96) % 8 == 3 && ((x * 3 + board * 17) % 41) < 7) c = pal::Wood;
            p.Px(x, y, c);
        }
    }
}

// A table: one cell of it, with legs at the open ends of the run of table cells.
void DrawTableCell(const Pen& p, int c, int r, bool leftEnd, bool rightEnd) {
    const int x0 = 32 * c + (leftEnd ? 1 : 0), x1 = 32 * c + 31 - (rightEnd ? 1 : 0);
    const int y = 32 * r;
    // Shadow on the floor, legs, then the top.
    p.Rect(x0 + 2, y + 29, x1 - x0 - 3, 2, pal::Wood);
    if (leftEnd) {
        p.Rect(x0 + 2, y + 20, 4, 11, pal::Outline);
        p.Rect(x0 + 3, y + 20, 2, 10, pal::WoodDark);
    }
    if (rightEnd) {
        p.Rect(x1 - 5, y + 20, 4, 11, pal::Outline);
        p.Rect(x1 - 4, y + 20, 2, 10, pal::WoodDark);
    }
    p.Rect(x0, y + 5, x1 - x0 + 1, 20, pal::Outline);
    const int ix0 = x0 + (leftEnd ? 1 : 0), ix1 = x1 - (rightEnd ? 1 : 0);
    p.Rect(ix0, y + 6, ix1 - ix0 + 1, 14, pal::Cream);
    p.Rect(ix0, y + 6, ix1 - ix0 + 1, 1, pal::Paper);
    p.Rect(ix0, y + 19, ix1 - ix0 + 1, 1, pal::CreamShade);
    p.Rect(ix0, y + 21, ix1 - ix0 + 1, 3, pal::Wood);
    p.Rect(ix0, y + 20, ix1 - ix0 + 1, 1, pal::WoodDark);
    // A napkin holder and a cruet stand at the far ends of each table.
    if (leftEnd) {
        p.Rect(x0 + 3, y + 7, 5, 4, pal::Outline);
        p.Rect(x0 + 4, y + 8, 3, 2, pal::Paper);
    }
    if (rightEnd) {
        p.Rect(x1 - 7, y + 6, 4, 6, pal::Outline);
        p.Rect(x1 - 6, y + 8, 2, 3, pal::HairBlack);
        p.Px(x1 - 6, y + 7, pal::Red);
    }
}

// A round red stool at a seat.
void DrawStool(const Pen& p, int c, int r) {
    const int cx = 32 * c + 16, y = 32 * r;
    p.Disc(cx, y + 29, 8, 2, pal::Wood);
    p.Rect(cx - 2, y + 20, 5, 10, pal::Outline);
    p.Rect(cx - 1, y + 20, 3, 9, pal::Steel);
    p.Px(cx + 1, y + 22, pal::SteelShade);
    p.Disc(cx, y + 29, 6, 1, pal::Outline);
    p.Rect(cx - 5, y + 29, 11, 1, pal::SteelShade);
    p.Disc(cx, y + 18, 10, 4, pal::Outline);
    p.Disc(cx, y + 18, 9, 3, pal::RedShade);
    p.Disc(cx, y + 17, 8, 2, pal::Red);
    p.Px(cx - 4, y + 16, pal::Pink);
    p.Px(cx - 3, y + 16, pal::Pink);
}

// Things that stand at the sides of the small shop's floor, where no path goes.
void DrawSideFurniture(const Pen& p) {
    // A shelf of comic books, left, rows 3..4.
    p.Rect(4, 102, 52, 46, pal::Outline);
    p.Rect(5, 103, 50, 44, pal::WoodDark);
    for (int shelf = 0; shelf < 2; ++shelf) {
        const int top = 105 + 21 * shelf;
        static const uint32_t kSpines[] = {pal::Red, pal::Blue, pal::Yellow, pal::Green, pal::Paper, pal::Orange,
                                           pal::Purple, pal::Navy, pal::Pink, pal::Khaki, pal::Red, pal::Sky};
        for (int b = 0; b < 11; ++b) {
            const int bx = 7 + 4 * b + (b > 6 ? 1 : 0);
            const int h = 15 - ((b * 5 + shelf * 3) % 4);
            p.Rect(bx, top + 17 - h, 3, h, kSpines[(b + shelf * 5) % 12]);
            p.Px(bx + 1, top + 19 - h, pal::Paper);
        }
        p.Rect(5, top + 17, 50, 2, pal::Wood);
        p.Rect(5, top + 19, 50, 1, pal::Outline);
    }
    p.Rect(4, 148, 52, 3, pal::Wood);

    // Potted plants, bottom left and bottom right.
    for (int cx : {24, 488}) {
        p.Rect(cx - 10, 234, 21, 20, pal::Outline);
        p.Rect(cx - 9, 235, 19, 18, pal::Orange);
        p.Rect(cx - 9, 235, 19, 3, pal::OrangeShade);
        p.Rect(cx + 4, 238, 6, 15, pal::OrangeShade);
        const int leaves[][4] = {{0, 232, -12, 204}, {0, 232, 12, 202}, {0, 232, -4, 196}, {0, 232, 6, 198},
                                 {0, 232, -14, 218}, {0, 232, 14, 216}, {0, 232, 0, 200}};
        for (const auto& l : leaves) {
            p.Line(cx + l[0], l[1], cx + l[2], l[3], pal::GreenShade);
            p.Disc(cx + l[2], l[3], 4, 3, pal::Outline);
            p.Disc(cx + l[2], l[3], 3, 2, pal::Green);
            p.Px(cx + l[2] - 1, l[3] - 1, pal::Scallion);
        }
    }

    // The water jug for the customers, right, rows 3..4.
    p.Rect(462, 126, 40, 22, pal::Outline);
    p.Rect(463, 127, 38, 20, pal::Wood);
    p.Rect(463, 127, 38, 3, pal::WoodLight);
    p.Rect(466, 147, 3, 6, pal::Outline);
    p.Rect(495, 147, 3, 6, pal::Outline);
    p.Rect(470, 104, 18, 24, pal::Outline);
    p.Rect(471, 105, 16, 22, pal::SkyLight);
    p.Rect(471, 112, 16, 15, pal::Sky);
    p.Rect(473, 106, 2, 18, pal::White);
    p.Rect(472, 102, 14, 3, pal::Blue);
    // Two glasses beside it.
    for (int gx : {491, 496}) {
        p.Rect(gx, 118, 4, 8, pal::Outline);
        p.Rect(gx + 1, 119, 2, 6, pal::SkyLight);
    }
}

// A potted plant that keeps to one 32 x 32 cell of the floor's last row, centred on column cx.
void DrawSmallPlant(const Pen& p, int cx) {
    p.Rect(cx - 7, 240, 15, 14, pal::Outline);
    p.Rect(cx - 6, 241, 13, 12, pal::Orange);
    p.Rect(cx - 6, 241, 13, 2, pal::OrangeShade);
    p.Rect(cx + 3, 243, 4, 10, pal::OrangeShade);
    p.Rect(cx - 8, 239, 17, 2, pal::Outline);
    const int leaves[][2] = {{-9, 230}, {9, 229}, {-3, 226}, {4, 227}, {-11, 236}, {11, 235}, {0, 231}};
    for (const auto& l : leaves) {
        p.Line(cx, 239, cx + l[0], l[1], pal::GreenShade);
        p.Disc(cx + l[0], l[1], 3, 2, pal::Outline);
        p.Disc(cx + l[0], l[1], 2, 1, pal::Green);
        p.Px(cx + l[0] - 1, l[1] - 1, pal::Scallion);
    }
}

// The large shop's floor is taken up by its twelve seats and the ways to them; what is left is
// the floor's last row (y 224..255) outside the customers' ways (columns 5, 6, 9 and 10) and the
// dishes' columns (2, 3, 7, 8, 12 and 13). Its finish stands in those cells, one thing a cell:
// two plants at the ends, a magazine rack, the summer ice flag, the water jug on its stool, and a
// board with the day's cold noodles.
void DrawLargeShopFurniture(const Pen& p) {
    DrawSmallPlant(p, 16);
    DrawSmallPlant(p, 496);

    // Column 1: a low rack of magazines, their covers leaning forward.
    {
        const Pen r = p.At(32, 224);
        r.Rect(3, 14, 26, 17, pal::Outline);
        r.Rect(4, 15, 24, 15, pal::WoodDark);
        static const uint32_t kCovers[] = {pal::Red, pal::Sky, pal::Yellow, pal::Pink};
        for (int m = 0; m < 4; ++m) {
            const int mx = 5 + 6 * m, top = 8 + (m % 2) * 2;
            r.Rect(mx - 1, top - 1, 7, 12, pal::Outline);
            r.Rect(mx, top, 5, 10, kCovers[m]);
            r.Rect(mx + 1, top + 2, 3, 1, pal::Paper);
            r.Rect(mx + 1, top + 5, 2, 1, pal::Ink);
        }
        r.Rect(4, 21, 24, 2, pal::Wood);
        r.Rect(4, 30, 24, 1, pal::Wood);
    }

    // Column 4: the flag of shaved ice on its pole: white cloth, the red 氷 and the blue waves.
    {
        const Pen f = p.At(128, 224);
        f.Rect(7, 2, 2, 29, pal::Outline);
        f.Rect(6, 1, 4, 2, pal::Outline);
        f.Rect(9, 3, 19, 22, pal::Outline);
        f.Rect(10, 4, 17, 20, pal::Paper);
        f.Word(12, 5, "氷", CaptionFont(12), pal::Red, Room{10, 4, 17, 15});
        for (int x = 10; x < 27; ++x) f.Px(x, 20 + ((x / 2) % 2), pal::Blue);
        f.Rect(10, 22, 17, 2, pal::Blue);
        f.Disc(8, 30, 4, 1, pal::Outline);
    }

    // Column 11: the water jug for the customers on a stool, two glasses beside it.
    {
        const Pen w = p.At(352, 224);
        w.Rect(4, 20, 24, 5, pal::Outline);
        w.Rect(5, 21, 22, 3, pal::Wood);
        w.Rect(6, 25, 3, 6, pal::Outline);
        w.Rect(23, 25, 3, 6, pal::Outline);
        w.Rect(7, 3, 13, 18, pal::Outline);
        w.Rect(8, 4, 11, 16, pal::SkyLight);
        w.Rect(8, 9, 11, 11, pal::Sky);
        w.Rect(9, 5, 2, 14, pal::White);
        w.Rect(8, 1, 11, 3, pal::Blue);
        for (int gx : {21, 25}) {
            w.Rect(gx, 13, 4, 7, pal::Outline);
            w.Rect(gx + 1, 14, 2, 5, pal::SkyLight);
        }
    }

    // Column 14: a standing board with the day's cold noodles chalked on it.
    {
        const Pen b = p.At(448, 224);
        b.Line(5, 31, 9, 20, pal::Outline);
        b.Line(26, 31, 22, 20, pal::Outline);
        b.Rect(1, 2, 30, 21, pal::Outline);
        b.Rect(2, 3, 28, 19, pal::Wood);
        b.Rect(3, 4, 26, 16, pal::Nori);
        b.Text(4, 5, "冷麺", CaptionFont(12), pal::Paper);
        b.Rect(6, 18, 20, 1, pal::Yellow);
    }
}

// The status strip: dark panel, power bar track, places for the unhappy marks, the date plate
// and the money plate. Both shops have the same strip: a blank in the money shows the small
// shop's pixels, whichever shop is open.
void DrawStatusStrip(const Pen& p) {
    p.Rect(0, 256, 512, 32, kStripPanel);
    p.Rect(0, 256, 512, 1, pal::Outline);
    p.Rect(0, 257, 512, 1, pal::Wood);
    p.Rect(0, 287, 512, 1, pal::Outline);
    // The track the power bar fills, x 32..351, y 260..264.
    p.Rect(31, 259, 322, 7, pal::Outline);
    p.Rect(32, 260, 320, 5, pal::Ink);
    // The date plate: dark red text is drawn on it at y 265, height 25, whose ink runs from row
    // 267 to row 286; the plate's cream covers exactly those rows.
    p.Rect(146, 266, 170, 22, pal::Outline);
    p.Rect(147, 267, 168, 20, pal::Cream);
    p.Rect(147, 267, 168, 1, pal::Paper);
    // The money plate and its yen sign: the digits are 10 x 22 at x 420 .. 499, y 261.
    p.Rect(403, 259, 102, 26, pal::Outline);
    p.Rect(404, 260, 100, 24, kMoneyPlate);
    p.Line(406, 265, 410, 270, pal::Ink);
    p.Line(414, 265, 410, 270, pal::Ink);
    p.Line(410, 270, 410, 278, pal::Ink);
    p.Line(407, 272, 413, 272, pal::Ink);
    p.Line(407, 275, 413, 275, pal::Ink);
    // A label for the unhappy marks, clear of the strip's edge and of the first mark as the
    // Japanese word's ink (columns 5 .. 26) is.
    p.Word(4, 271, "不満", CaptionFont(12), pal::Cream, Room{4, 266, 24, 21});
}

void DrawShop(const Pen& p, const Plan& plan) {
    DrawBackWall(p);
    DrawCounterStrip(p, 0, 512);
    DrawFloor(p);
    DrawEntrance(p, plan.norenWidth);
    // The counter starts past the doorway; its left end is closed off.
    p.Rect(plan.norenWidth + 2, kCounterTop, 1, 32, pal::Outline);
    DrawRegister(p, plan.registerX);
    DrawShelfCell(p.At(64, 32), true);
    DrawPass(p);
    DrawStations(p);
    DrawCounterThings(p);
    if (plan.sideFurniture) DrawSideFurniture(p);
    else DrawLargeShopFurniture(p);
    for (int i = 0; i < plan.seatCount; ++i) {
        const GridCell t = plan.tables[i];
        bool left = true, right = true;
        for (int j = 0; j < plan.seatCount; ++j) {
            if (plan.tables[j].r != t.r) continue;
            if (plan.tables[j].c == t.c - 1) left = false;
            if (plan.tables[j].c == t.c + 1) right = false;
        }
        DrawTableCell(p, t.c, t.r, left, right);
    }
    for (int i = 0; i < plan.seatCount; ++i) DrawStool(p, plan.seats[i].c, plan.seats[i].r);
    DrawStatusStrip(p);
}

}  // namespace

void DrawShelfCell(const Pen& p, bool withBell) {
    // The counter under the shelf, drawn for its own screen columns 64..95 so that it joins the
    // counter on either side.
    DrawCounterStrip(p.At(-64, -32), 64, 96);
    // A small cushion on the counter, and on it the hand bell.
    p.Rect(5, 13, 22, 9, pal::Outline);
    p.Rect(6, 14, 20, 7, pal::Purple);
    p.Rect(6, 19, 20, 2, pal::PurpleShade);
    p.Px(5, 13, pal::Yellow);
    p.Px(26, 13, pal::Yellow);
    p.Px(5, 21, pal::Yellow);
    p.Px(26, 21, pal::Yellow);
    if (!withBell) return;
    p.Rect(14, 0, 4, 6, pal::Outline);
    p.Rect(15, 1, 2, 5, pal::WoodDark);
    for (int y = 5; y <= 16; ++y) {
        const int half = 3 + (y - 5) * 5 / 11;
        p.Rect(16 - half - 1, y, 2 * half + 2, 1, pal::Outline);
        if (y > 5 && y < 16) {
            p.Rect(16 - half, y, 2 * half, 1, pal::Yellow);
            p.Rect(16 + half - 2, y, 2, 1, pal::YellowShade);
            p.Px(16 - half + 1, y, pal::Cream);
        }
    }
    p.Rect(9, 14, 14, 1, pal::YellowShade);
    p.Rect(14, 16, 4, 3, pal::Outline);
    p.Rect(15, 17, 2, 1, pal::Grey2);
}

void DrawShopPictures(plat::Surface& sheet) {
    DrawShop(Pen{sheet, 0, 864}, kSmallShop);
    DrawShop(Pen{sheet, 512, 864}, kLargeShop);
}

}  // namespace assetgen::shop
