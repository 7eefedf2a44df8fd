// Drawing helpers of the shop pictures, items and balloons.
#include "shop_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen::shop {

// Draws filled shapes, character stamps, outlines, and the bowl and its toppings through a Pen
// that adds its origin to every coordinate. Composite figures are painted back to front, so later
// calls cover earlier ones and their order matters. The bowl is built on a scratch canvas by
// Outlined, which gets its dark edge from OutlineBox, and that in turn reads pixels back through
// Get. The toppings write straight to the pen and bring their own edges, where they have one.
uint32_t Pen::Get(int x, int y) const {
    const int sx = ox + x, sy = oy + y;
    if (sx < 0 || sy < 0 || sx >= s.width || sy >= s.height) return kClear;
    // The top byte is dropped so that the result can be compared directly with kClear and the
    // palette colours.
    return s.At(sx, sy) & 0xFFFFFFu;
}

void Pen::Disc(int cx, int cy, int rx, int ry, uint32_t c) const { Ellipse(*this, cx, cy, rx, ry, c); }

plat::Font CaptionFont(int height) { return plat::Font{plat::Face::Gothic, height, 700, false}; }

void OutlineBox(const Pen& p, int w, int h, uint32_t line) {
    // A snapshot taken before any writing. Testing live pixels would count fresh outline as
    // figure, and the line would spread right and down across the box.
    std::vector<uint8_t> drawn(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) drawn[size_t(y) * size_t(w) + size_t(x)] = p.Get(x, y) != kClear;
    auto isDrawn = [&](int x, int y) {
        // Positions outside the box count as empty, which keeps the index in range and stops a
        // neighbouring figure from causing an outline here.
        return x >= 0 && y >= 0 && x < w && y < h && drawn[size_t(y) * size_t(w) + size_t(x)];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!isDrawn(x, y) && (isDrawn(x - 1, y) || isDrawn(x + 1, y) || isDrawn(x, y - 1) || isDrawn(x, y + 1)))
                p.Px(x, y, line);
}

void Stamp(const Pen& p, int x, int y, std::initializer_list<std::string_view> rows, std::initializer_list<Ink> legend) {
    int r = 0;
    for (std::string_view row : rows) {
        // Rows may differ in length. If a character is in the legend twice, the later entry wins.
        for (size_t c = 0; c < row.size(); ++c)
            for (const Ink& ink : legend)
                if (ink.ch == row[c]) p.Px(x + int(c), y + r, ink.colour);
        ++r;
    }
}

void Ellipse(const Pen& p, int cx, int cy, int rx, int ry, uint32_t c) {
    for (int y = -ry; y <= ry; ++y) {
        // The extra half row keeps v below 1 at the end rows, so they stay wide. With rx 7 and ry
        // 6, the last row has v = 0.923 and half = 3, a flat end of 7 pixels.
        const double v = double(y) / (double(ry) + 0.5);
        const int half = int(std::floor(rx * std::sqrt(std::max(0.0, 1.0 - v * v)) + 0.5));
        p.Rect(cx - half, cy + y, 2 * half + 1, 1, c);
    }
}

void Triangle(const Pen& p, int x0, int y0, int x1, int y1, int x2, int y2, uint32_t c) {
    auto edge = [](int ax, int ay, int bx, int by, int px, int py) {
        // A cross product: its sign tells on which side of the line from a to b the point lies,
        // and zero means on the line.
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    const int minX = std::min({x0, x1, x2}), maxX = std::max({x0, x1, x2});
    const int minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            const int a = edge(x0, y0, x1, y1, x, y), b = edge(x1, y1, x2, y2, x, y), d = edge(x2, y2, x0, y0, x, y);
            // Both sign patterns are accepted, so the corners may come in either winding order,
            // and pixels on the edges are filled too.
            if ((a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0)) p.Px(x, y, c);
        }
}

namespace {

// Half the width of an ellipse of half-width rx and half-height ry, y rows from its centre.
int HalfWidth(int rx, int ry, int y) {
    // Keep this formula equal to the one in Ellipse: DrawBowl lays noodles by these widths over
    // broth filled by Ellipse.
    const double v = double(y) / (double(ry) + 0.5);
    return int(std::floor(rx * std::sqrt(std::max(0.0, 1.0 - v * v)) + 0.5));
}

}  // namespace

void DrawBowl(const Pen& p, int cx, int rimY, int rx, uint32_t bowl, uint32_t band) {
    // The rim's half-height is about two fifths of rx: rx 10 gives 23 / 5 = 4 and depth 11. The
    // minimum of 2 leaves the broth ellipse a half-height of at least 1.
    DrawBowl(p, cx, rimY, rx, std::max(2, (rx * 2 + 3) / 5), rx + 1, bowl, band);
}

void DrawBowl(const Pen& p, int cx, int rimY, int rx, int ry, int depth, uint32_t bowl, uint32_t band) {
    // An odd width centres the foot exactly on cx: rx 10 gives 9, four pixels on either side.
    const int footW = rx - (rx % 2 == 0 ? 1 : 0);
    // Any body colour other than pal::Bowl gets the yellow shade.
    const uint32_t shade = bowl == pal::Bowl ? pal::Grey3 : pal::YellowShade;
    // The box leaves one spare pixel round the figure; the foot ends at rimY + depth + 2, one row
    // above the box's last.
    Outlined(p, cx - rx - 1, rimY - ry - 1, 2 * rx + 3, depth + ry + 5, [&](const Pen& q) {
        // The body: the lower half of a wide ellipse under the rim, and the foot ring.
        for (int y = 0; y <= depth; ++y) {
            const int half = HalfWidth(rx, depth, y);
            q.Rect(cx - half, rimY + y, 2 * half + 1, 1, bowl);
            // The right third of each row is shaded, at least one pixel: half 10 shades cx + 8 to
            // cx + 10.
            const int shadeW = std::max(1, half / 3);
            q.Rect(cx + half - shadeW + 1, rimY + y, shadeW, 1, shade);
        }
        q.Rect(cx - footW / 2, rimY + depth + 1, footW, 2, shade);
        // The band that runs round the body just under the rim, with a zigzag through it.
        for (int x = cx - rx; x <= cx + rx; ++x) {
            const int dx = x - cx;
            const double u = double(dx) / (double(rx) + 0.5);
            // The ellipse solved for height by column, giving the first row below the near rim.
            // With rx 10 and ry 4 it is rimY + 5 in the middle but rimY + 2 at the ends, so the
            // band curves with the rim.
            const int under = rimY + int(std::floor(ry * std::sqrt(std::max(0.0, 1.0 - u * u)) + 0.5)) + 1;
            for (int k = 0; k < 3; ++k) {
                const int y = under + k;
                // Keeps the band within the body, which narrows downwards.
                if (y > rimY + depth || std::abs(dx) > HalfWidth(rx, depth, y - rimY)) continue;
                // Adding 64, a multiple of 4, keeps the remainder non-negative left of centre
                // without moving the pattern: dx -10 gives 54 % 4 = 2, not -2.
                const int phase = (dx + 64) % 4;
                const bool zig = (k == 1 && phase == 0) || (k != 1 && phase == 2);
                q.Px(x, y, zig ? bowl : band);
            }
        }
        // The rim and the opening: broth, darker under the far rim, noodles in waves.
        Ellipse(q, cx, rimY, rx, ry, bowl);
        // One pixel smaller each way, so a rim in the body's colour remains.
        Ellipse(q, cx, rimY, rx - 1, ry - 1, pal::Broth);
        for (int y = rimY - ry + 1; y <= rimY + ry - 1; ++y) {
            const int half = HalfWidth(rx - 1, ry - 1, y - rimY);
            for (int x = cx - half; x <= cx + half; ++x) {
                const int dy = y - rimY;
                if (dy == -(ry - 1)) {
                    q.Px(x, y, pal::BrothShade);
                    continue;
                }
                // Flips every two columns and moves the broth gaps by one row: the gap at dy -1
                // for wave 0 lies at dy -2 for wave 1.
                const int wave = ((x - cx + 64) / 2) % 2;
                if (std::abs(x - cx) < half && (dy + 64 + wave) % 3 != 0 && dy > -(ry - 1)) q.Px(x, y, pal::Noodle);
            }
        }
    });
}

void DrawPork(const Pen& p, int cx, int cy, bool big) {
    if (big) {
        // A slice of rolled pork: dark rind round the meat, the fat curling through it.
        Stamp(p, cx - 6, cy - 5,
              {"...ooooooo...", "..oSSSSSSSo..", ".oSPPPPPPPSo.", "oSPPWPPPPPPSo", "oSPCCPPPPPPSo",
               "oSPPPCCPPPPSo", "oSPPPPPCCCPSo", "oSPPPPPPPPPSo", ".oSPPPPPPPSo.", "..oSSSSSSSo..",
               "...ooooooo..."},
              {{'o', pal::Outline}, {'S', pal::PorkShade}, {'P', pal::Pork}, {'C', pal::Cream}, {'W', pal::Blush}});
    } else {
        // A slice lying flat on the noodles.
        p.Disc(cx, cy, 4, 2, pal::Outline);
        // Smaller than the dark disc beneath it, whose uncovered margin serves as the outline.
        p.Disc(cx, cy, 3, 1, pal::PorkShade);
        p.Rect(cx - 2, cy - 1, 4, 1, pal::Pork);
        p.Px(cx - 1, cy, pal::Cream);
    }
}

void DrawEgg(const Pen& p, int cx, int cy, bool big) {
    if (big) {
        // Half a boiled egg, cut face up: the white round the soft yolk.
        p.Disc(cx, cy, 7, 6, pal::Outline);
        p.Disc(cx, cy, 6, 5, pal::EggWhite);
        p.Disc(cx, cy, 3, 3, pal::YellowShade);
        // Shifted up and left, so the darker yolk shows as a crescent at the lower right.
        p.Disc(cx - 1, cy - 1, 2, 2, pal::Egg);
        p.Px(cx - 1, cy - 2, pal::White);
        p.Px(cx + 4, cy + 3, pal::Grey3);
        p.Px(cx + 3, cy + 4, pal::Grey3);
    } else {
        p.Disc(cx, cy, 4, 3, pal::Outline);
        p.Disc(cx, cy, 3, 2, pal::EggWhite);
        p.Rect(cx - 1, cy - 1, 2, 2, pal::Egg);
        p.Px(cx, cy, pal::YellowShade);
    }
}

void DrawScallions(const Pen& p, int cx, int cy, bool big) {
    if (big) {
        // A heap of cut rings, each a green skin round a pale core.
        static const int rings[][2] = {{-6, 2}, {-2, 3}, {2, 3}, {6, 2}, {-4, -1}, {0, 0}, {4, -1}, {-2, -4}, {2, -4}};
        // Each ring is finished before the next, so overlapping rings keep a dark edge between
        // them.
        for (const auto& r : rings) {
            p.Disc(cx + r[0], cy + r[1], 3, 3, pal::Outline);
            p.Disc(cx + r[0], cy + r[1], 2, 2, pal::Scallion);
            p.Px(cx + r[0], cy + r[1], pal::Paper);
            p.Px(cx + r[0] + 1, cy + r[1] + 1, pal::GreenShade);
        }
    } else {
        static const int bits[][2] = {{-3, 0}, {-1, -1}, {1, 0}, {3, -1}, {0, 1}, {-2, 1}, {2, 1}, {4, 0}, {-4, -1}};
        for (const auto& b : bits) {
            p.Px(cx + b[0], cy + b[1], pal::Scallion);
            p.Px(cx + b[0], cy + b[1] + 1, pal::GreenShade);
        }
        // Must follow the loop, since this pixel is also the shade under the bit at (-1, -1).
        p.Px(cx - 1, cy, pal::Cream);
        p.Px(cx + 2, cy, pal::Cream);
    }
}

}  // namespace assetgen::shop
