// Drawing helpers of the screen pictures.
#include "screens_art.h"

#include <algorithm>
#include <cmath>

namespace assetgen::scr {
namespace {

// Draws the scenery, props and people of the screen pictures out of pixel masks. A shape is
// gathered in a Mask, which clips it to its own box, and is then painted as a fill with a
// one-pixel line around it, often toned afterwards by FillIf with a test on the pixel's place.
// Later strokes cover earlier ones, so the order of the calls decides what stands in front.
// Irregular detail comes from a Scatter seeded from the arguments, so the same call draws the same
// picture again. Person turns a Look and a Pose into one figure and hands back where its hands and
// head ended up.
constexpr double kPi = 3.14159265358979323846;

// Halves go away from zero (2.5 gives 3, -2.5 gives -3), so offsets to the left and right of a
// centre stay symmetrical.
int Round(double v) { return int(std::lround(v)); }

// The 4 x 4 ordered-dither thresholds, 0 .. 15.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

}  // namespace

// One step of a linear congruential generator, giving 0 .. n - 1. The state moves on even when n
// is 1 or less and the answer is a plain 0, so a degenerate range uses up one draw like a normal
// one and the later draws of the sequence stay where they were.
int Scatter::Next(int n) {
    state_ = state_ * 1103515245u + 12345u;
    // The lowest bits of such a generator repeat after very few steps, so they are shifted out
    // before the remainder is taken. The test on n also keeps the remainder from dividing by zero.
    return n <= 1 ? 0 : int((state_ >> 8) % uint32_t(n));
}

// ---- Masks --------------------------------------------------------------------------------

Mask::Mask(int x, int y, int w, int h) : x0_(x), y0_(y), w_(w), h_(h), bits_(size_t(w) * size_t(h), 0) {}

// Pixels outside the mask's box are dropped silently. The shape methods rely on this and do no
// clipping of their own, so a box that is too small cuts the shape off instead of failing.
void Mask::Px(int x, int y, bool on) {
    if (x < x0_ || y < y0_ || x >= x0_ + w_ || y >= y0_ + h_) return;
    bits_[size_t(y - y0_) * size_t(w_) + size_t(x - x0_)] = on ? 1 : 0;
}

// Everything outside the box counts as empty, which lets Grown and Edge ask for the neighbours of
// border pixels without a range check.
bool Mask::Has(int x, int y) const {
    if (x < x0_ || y < y0_ || x >= x0_ + w_ || y >= y0_ + h_) return false;
    return bits_[size_t(y - y0_) * size_t(w_) + size_t(x - x0_)] != 0;
}

// Adds the four direct neighbours of the shape n times over, so corners grow as a diamond: one
// pixel becomes 5 after the first step and 13 after the second. With n of zero or less the result
// is a plain copy.
Mask Mask::Grown(int n) const {
    Mask cur = *this;
    for (int step = 0; step < n; ++step) {
        // The box has to widen by one on each side before the new rim is written, or Px would clip
        // it away.
        Mask next(cur.x0_ - 1, cur.y0_ - 1, cur.w_ + 2, cur.h_ + 2);
        for (int y = next.y0_; y < next.y0_ + next.h_; ++y)
            for (int x = next.x0_; x < next.x0_ + next.w_; ++x)
                if (cur.Has(x, y) || cur.Has(x - 1, y) || cur.Has(x + 1, y) || cur.Has(x, y - 1) || cur.Has(x, y + 1)) next.Px(x, y);
        // The step reads cur and writes next. Growing in place would let pixels just added spread
        // again within the same pass, to the right and downwards.
        cur = std::move(next);
    }
    return cur;
}

// The bits are stored relative to the box, so moving the shape is just a matter of moving the
// box's origin.
Mask Mask::Moved(int dx, int dy) const {
    Mask m = *this;
    m.x0_ += dx;
    m.y0_ += dy;
    return m;
}

void Mask::Rect(int x, int y, int w, int h, bool on) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) Px(xx, yy, on);
}

// The ellipse includes its centre row and column, so it is 2 * rx + 1 pixels wide and 2 * ry + 1
// high. A radius of zero or less in either direction shrinks it to the single centre pixel, which
// also keeps ry * ry below from being zero.
void Mask::Disc(int cx, int cy, int rx, int ry, bool on) {
    if (rx <= 0 || ry <= 0) {
        Px(cx, cy, on);
        return;
    }
    for (int y = -ry; y <= ry; ++y) {
        // Half the width of this row, from the ellipse equation. With rx = 5, ry = 3 and y = 2, t
        // is 5/9, its root about 0.745, and 3.73 + 0.5 rounds down to 4, so the row is 9 pixels
        // wide. The clamp keeps the root's argument from going negative.
        const double t = 1.0 - double(y * y) / double(ry * ry);
        const int half = int(std::floor(rx * std::sqrt(std::max(0.0, t)) + 0.5));
        for (int x = -half; x <= half; ++x) Px(cx + x, cy + y, on);
    }
}

void Mask::Capsule(int x0, int y0, int x1, int y1, int r, bool on) {
    const int minX = std::min(x0, x1) - r, maxX = std::max(x0, x1) + r;
    const int minY = std::min(y0, y1) - r, maxY = std::max(y0, y1) + r;
    const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    const double rr = (r + 0.45) * (r + 0.45);
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            // The place of the nearest point along the segment, 0 at the first end and 1 at the
            // second. Clamping it is what rounds the ends. When both ends coincide the length is
            // zero, so the division is skipped and the result is a disc.
            double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
            if (ex * ex + ey * ey <= rr) Px(x, y, on);
        }
}

// The numbers are x, y pairs of the corners in order, and the last corner joins the first. A lone
// number at the end is ignored, and fewer than three corners draw nothing.
void Mask::Poly(std::initializer_list<int> xy, bool on) {
    std::vector<double> px, py;
    for (auto it = xy.begin(); it != xy.end() && it + 1 != xy.end(); it += 2) {
        px.push_back(*it);
        py.push_back(*(it + 1));
    }
    const size_t n = px.size();
    if (n < 3) return;
    const int minX = int(*std::min_element(px.begin(), px.end())), maxX = int(*std::max_element(px.begin(), px.end()));
    const int minY = int(*std::min_element(py.begin(), py.end())), maxY = int(*std::max_element(py.begin(), py.end()));
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            // Pixels are tested at their centres, so a shape from 0 to 4 covers columns 0 .. 3 and
            // leaves out column 4. Callers that want the right edge included add one to it, as the
            // body in Person does.
            const double cx = x + 0.5, cy = y + 0.5;
            bool inside = false;
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                // Even-odd rule: each edge crossed on the way to one side flips the state. An edge
                // counts when its ends lie on different sides of cy, which skips level edges and
                // so keeps the divisor from being zero. Corners are whole numbers and cy ends in
                // .5, so a corner is never hit exactly.
                if ((py[i] > cy) != (py[j] > cy) && cx < (px[j] - px[i]) * (cy - py[i]) / (py[j] - py[i]) + px[i])
                    inside = !inside;
            }
            if (inside) Px(x, y, on);
        }
}

// The line goes on empty pixels that touch the shape from the side, above or below, so a painted
// shape is one pixel larger on each side than its mask, with its outer corners left open. The loop
// runs one pixel beyond the box, so a shape that fills its box still gets a full outline.
void Mask::Edge(Surface& s, uint32_t line) const {
    for (int y = y0_ - 1; y <= y0_ + h_; ++y)
        for (int x = x0_ - 1; x <= x0_ + w_; ++x)
            if (!Has(x, y) && (Has(x - 1, y) || Has(x + 1, y) || Has(x, y - 1) || Has(x, y + 1))) draw::Px(s, x, y, line);
}

void Mask::Fill(Surface& s, uint32_t fill) const {
    FillIf(s, fill, [](int, int) { return true; });
}

// The line lies outside the shape and the fill inside it, so the two never write the same pixel. A
// FillIf afterwards can tone the fill without touching the line.
void Mask::Paint(Surface& s, uint32_t fill, uint32_t line) const {
    Edge(s, line);
    Fill(s, fill);
}

void ODisc(Surface& s, int cx, int cy, int rx, int ry, uint32_t fill, uint32_t line) {
    Mask m(cx - rx - 1, cy - ry - 1, 2 * rx + 3, 2 * ry + 3);
    m.Disc(cx, cy, rx, ry);
    m.Paint(s, fill, line);
}

// x, y, w and h describe the filled part. The frame lies outside it, so the whole takes up w + 2
// by h + 2 pixels, starting one pixel up and to the left.
void ORect(Surface& s, int x, int y, int w, int h, uint32_t fill, uint32_t line) {
    draw::Frame(s, x - 1, y - 1, w + 2, h + 2, line);
    draw::Rect(s, x, y, w, h, fill);
}

// The box spans both ends plus the radius and one spare pixel on each side, whichever way round
// the ends are given. The width is the distance plus 2 * r + 1 for the shape and 2 for the
// margins.
void OCapsule(Surface& s, int x0, int y0, int x1, int y1, int r, uint32_t fill, uint32_t line) {
    Mask m(std::min(x0, x1) - r - 1, std::min(y0, y1) - r - 1, std::abs(x1 - x0) + 2 * r + 3, std::abs(y1 - y0) + 2 * r + 3);
    m.Capsule(x0, y0, x1, y1, r);
    m.Paint(s, fill, line);
}

void Capsule(Surface& s, int x0, int y0, int x1, int y1, int r, uint32_t c) {
    Mask m(std::min(x0, x1) - r - 1, std::min(y0, y1) - r - 1, std::abs(x1 - x0) + 2 * r + 3, std::abs(y1 - y0) + 2 * r + 3);
    m.Capsule(x0, y0, x1, y1, r);
    m.Fill(s, c);
}

// ---- Stamps, copies and tone ----------------------------------------------------------------

void Stamp(Surface& s, int x, int y, std::initializer_list<std::string_view> rows, std::initializer_list<Ink> legend,
           bool mirror) {
    int r = 0;
    for (std::string_view row : rows) {
        // The width is taken row by row, and mirroring turns each row within its own width. Rows
        // of one stamp therefore need the same length, or the mirrored rows shift against one
        // another. Characters that the legend lacks are left undrawn.
        const int n = int(row.size());
        for (int c = 0; c < n; ++c)
            for (const Ink& ink : legend)
                if (ink.ch == row[size_t(c)]) draw::Px(s, mirror ? x + n - 1 - c : x + c, y + r, ink.colour);
        ++r;
    }
}

void Paste(Surface& dst, int x, int y, const Surface& src) {
    for (int yy = 0; yy < src.height; ++yy)
        for (int xx = 0; xx < src.width; ++xx) {
            // The top byte is masked off, so a pixel counts as clear by its colour alone. Clear
            // pixels are skipped, which lets dst show through.
            const uint32_t c = src.At(xx, yy) & 0xFFFFFFu;
            if (c != kClear) draw::Px(dst, x + xx, y + yy, c);
        }
}

// Reverses the rows in place through raw row pointers with no clipping, so the box must lie wholly
// on the surface.
void MirrorBox(Surface& s, int x, int y, int w, int h) {
    for (int yy = y; yy < y + h; ++yy) {
        uint32_t* row = s.Row(yy);
        std::reverse(row + x, row + x + w);
    }
}

// First notes which pixels of the box are drawn, then outlines from that note. Testing the surface
// itself while drawing would take fresh line pixels for part of the picture and let the line creep
// on. The line stays within the box, so the drawing needs a clear margin of one pixel to be
// outlined all round.
void OutlineClear(Surface& s, int x, int y, int w, int h, uint32_t line) {
    Mask drawn(x, y, w, h);
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (xx >= 0 && yy >= 0 && xx < s.width && yy < s.height && (s.At(xx, yy) & 0xFFFFFFu) != kClear) drawn.Px(xx, yy);
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (!drawn.Has(xx, yy) && (drawn.Has(xx - 1, yy) || drawn.Has(xx + 1, yy) || drawn.Has(xx, yy - 1) ||
                                       drawn.Has(xx, yy + 1)))
                draw::Px(s, xx, yy, line);
}

// keep counts in 256ths: 256 leaves a colour as it is, 0 turns it black, and 128 takes a channel
// of 200 down to 100. The box is clipped to the surface first, because the rows are written
// directly.
void Dim(Surface& s, int x, int y, int w, int h, int keep) {
    for (int yy = std::max(0, y); yy < std::min(s.height, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(s.width, x + w); ++xx) {
            const uint32_t c = s.At(xx, yy);
            const int r = int((c >> 16) & 255) * keep / 256, g = int((c >> 8) & 255) * keep / 256, b = int(c & 255) * keep / 256;
            s.Row(yy)[xx] = plat::Rgb(r, g, b);
        }
}

// Runs from the first colour at the top to the last at the bottom with the others evenly between,
// mixing neighbouring colours by ordered dither instead of blending, so no colour outside the list
// appears. An empty list or height draws nothing.
void Gradient(Surface& s, int x, int y, int w, int h, std::initializer_list<uint32_t> stops) {
    const std::vector<uint32_t> c(stops);
    const int n = int(c.size());
    if (n == 0 || h <= 0) return;
    for (int r = 0; r < h; ++r) {
        // The row's place among the stops, in sixteenths of a step. With two stops and h = 17, row
        // 8 gives f = 8, so i = 0 and frac = 8. The last row comes out exactly on the last stop
        // with frac 0. One stop or one row is settled first, the latter to avoid dividing by zero.
        const int f = n == 1 || h == 1 ? 0 : r * (n - 1) * 16 / (h - 1);
        const int i = std::min(f / 16, n - 1), frac = f % 16;
        for (int xx = x; xx < x + w; ++xx) {
            const int yy = y + r;
            // frac of the 16 thresholds lie below frac, so frac = 8 gives the next colour half of
            // the pixels. The pattern follows the surface's coordinates and not the box, so bands
            // side by side join without a seam. Adding 64 keeps the indices from going negative a
            // little off the top or left edge.
            const bool next = i + 1 < n && kBayer[(yy + 64) % 4][(xx + 64) % 4] < frac;
            draw::Px(s, xx, yy, next ? c[size_t(i + 1)] : c[size_t(i)]);
        }
    }
}

void OutlinedText(Surface& s, int x, int y, std::string_view utf8, const plat::Font& f, uint32_t c, uint32_t line) {
    // Drawn on a scratch canvas first, so the outline goes round the glyphs only.
    const int w = int(utf8.size()) * f.height + 4, h = f.height + 4;
    // The width allows one full font height for each byte of the text, which is generous, since a
    // kana takes three bytes in UTF-8. The two spare pixels on each side leave room for the line,
    // and pasting at x - 2, y - 2 cancels them again.
    Surface scratch(w, h, kClear);
    draw::Text(scratch, 2, 2, utf8, f, c);
    OutlineClear(scratch, 0, 0, w, h, line);
    Paste(s, x - 2, y - 2, scratch);
}

plat::Font Bold(plat::Face face, int height) { return plat::Font{face, height, 700, false}; }

// ---- Scenery ------------------------------------------------------------------------------

void Cloud(Surface& s, int cx, int baseY, int w, uint32_t light, uint32_t shade) {
    // Five heaps, the middle one highest, cut flat at the base.
    static const double kOffset[] = {-0.34, -0.17, 0.0, 0.17, 0.34};
    static const double kRadius[] = {0.14, 0.21, 0.27, 0.2, 0.15};
    // The box ends at row baseY, and that is what cuts the heaps flat. For w = 100 the middle heap
    // has radius 27 and its centre 19 rows above the base, so 8 rows of it would otherwise hang
    // below.
    Mask m(cx - w, baseY - w, 2 * w, w + 1);
    for (int i = 0; i < 5; ++i) {
        const int r = std::max(2, Round(w * kRadius[i]));
        m.Disc(cx + Round(w * kOffset[i]), baseY - Round(r * 0.7), r, r);
    }
    m.Rect(cx - w, baseY + 1, 2 * w, w, false);
    m.Edge(s, shade);
    m.Fill(s, light);
    // The shaded underside, a few rows with a dithered edge.
    const int band = std::max(2, w / 9);
    // d counts rows up from the base. With w = 90 the band is 10 rows, so rows 0 .. 9 are solid
    // shade and rows 10 and 11 a checkerboard that softens the edge into the light colour.
    m.FillIf(s, shade, [&](int x, int y) {
        const int d = baseY - y;
        return d < band || (d < band + 2 && (x + y) % 2 == 0);
    });
}

void Sun(Surface& s, int cx, int cy, int r) {
    Mask glow(cx - 2 * r, cy - 2 * r, 4 * r, 4 * r);
    glow.Disc(cx, cy, r + r / 2, r + r / 2);
    // Half of the glow's pixels are left alone in a checkerboard, so the sky behind shows through
    // the halo. The sun's disc goes on afterwards and covers the middle, leaving a ring about half
    // a radius wide.
    glow.FillIf(s, pal::SkyLight, [&](int x, int y) { return (x + y) % 2 == 0; });
    ODisc(s, cx, cy, r, r, pal::Yellow, pal::Orange);
    ODisc(s, cx - r / 4, cy - r / 4, r / 2, r / 2, pal::Cream, pal::Yellow);
}

void SeaBand(Surface& s, int x, int y, int w, int h, uint32_t top, uint32_t bottom, uint32_t glint, uint32_t seed) {
    Gradient(s, x, y, w, h, {top, bottom});
    Scatter r(seed);
    // Glints get longer and sparser towards the shore, the way perspective spreads them.
    for (int yy = y + 1; yy < y + h; yy += 2) {
        const int depth = (yy - y) * 100 / std::max(1, h);
        // With w = 320 this gives 32 tries on a row near the top, where depth / 8 is 0, and 14
        // near the bottom, where it is 12. The longest glint grows meanwhile from 3 pixels to 7.
        const int count = w / (10 + depth / 8);
        for (int i = 0; i < count; ++i) {
            const int gx = x + r.Next(w), len = 2 + r.Next(2 + depth / 20);
            // About a third of the glints are dropped, but only after their place and length were
            // drawn, so a dropped glint uses up the same numbers of the sequence as a drawn one.
            if (r.Next(3) == 0) continue;
            draw::Rect(s, gx, yy, len, 1, glint);
        }
    }
}

void SandBand(Surface& s, int x, int y, int w, int h, uint32_t seed) {
    draw::Rect(s, x, y, w, h, pal::Sand);
    Scatter r(seed);
    // One grain for 45 pixels, so a band of 320 x 90 gets 640. Grains may fall on the same spot,
    // and about a quarter of them are light.
    const int grains = w * h / 45;
    for (int i = 0; i < grains; ++i) {
        const int gx = x + r.Next(w), gy = y + r.Next(h);
        draw::Px(s, gx, gy, r.Next(4) == 0 ? pal::Cream : pal::SandShade);
    }
}

// Draws column by column along a wavy line. The wave depends on the column's place on the surface
// and not on the strip's start, so strips laid side by side at the same y continue one another.
void Surf(Surface& s, int x, int y, int w, uint32_t seed) {
    Scatter r(seed);
    for (int xx = x; xx < x + w; ++xx) {
        const double t = xx * 0.11;
        const int top = y + Round(1.6 * std::sin(t) + 0.8 * std::sin(t * 2.3 + 1.0));
        // Wet sand under the surf, then the foam, then a thin light line of the wave's lip.
        draw::Rect(s, xx, top + 2, 1, 4 + Round(1.5 * std::sin(t * 0.7)), pal::SandShade);
        draw::Rect(s, xx, top, 1, 2, pal::White);
        draw::Px(s, xx, top - 1, pal::SeaLight);
        if (r.Next(5) == 0) draw::Px(s, xx, top + 3, pal::White);
    }
}

void Gull(Surface& s, int x, int y, uint32_t c) {
    Stamp(s, x, y, {"##   ##", "  # #  ", "   #   "}, {{'#', c}});
}

// The trunk is built from the top down, so each lower ring overlaps the one above it. The fronds
// come next and cover the trunk's top, and the little discs at the crown go on last, over the
// point where the fronds meet.
void Palm(Surface& s, int x, int groundY, int h, int lean) {
    // The trunk: rings of bark along a bend, thicker at the foot.
    const int segments = std::max(4, h / 7);
    for (int i = segments - 1; i >= 0; --i) {
        const double t0 = double(i) / segments, t1 = double(i + 1) / segments;
        // The sideways shift grows with the square of the height, so the trunk leaves the ground
        // upright and bends towards the top: with lean = 20 it has moved 5 pixels at half height
        // and the full 20 at the crown.
        const int x0 = x + Round(lean * t0 * t0), y0 = groundY - Round(h * t0);
        const int x1 = x + Round(lean * t1 * t1), y1 = groundY - Round(h * t1);
        const int r = std::max(2, Round(4.5 - 2.0 * t0));
        OCapsule(s, x0, y0, x1, y1, r, i % 2 ? pal::Wood : pal::WoodLight);
        draw::Line(s, x0 + r / 2, y0, x1 + r / 2, y1, pal::WoodDark);
    }
    // The crown is the upper end of the topmost ring, where t1 is 1, so the fronds start exactly
    // on the trunk.
    const int tx = x + lean, ty = groundY - h;
    // The fronds, each a tapering arc drooping under its own weight.
    static const double kAngles[] = {-170, -140, -105, -70, -35, -5, 150, 30};
    const int len = std::max(14, h * 2 / 3);
    for (double a : kAngles) {
        const double rad = a * kPi / 180.0;
        Mask m(tx - len - 8, ty - len - 8, 2 * len + 16, 2 * len + 16);
        Mask rib(tx - len - 8, ty - len - 8, 2 * len + 16, 2 * len + 16);
        int px = tx, py = ty;
        for (int k = 1; k <= 12; ++k) {
            const double t = k / 12.0;
            const int nx = tx + Round(std::cos(rad) * len * t);
            // The first term sends the frond out at its angle, flattened to four fifths, and the
            // second pulls it down with the square of the distance. At -35 degrees and len = 40
            // the middle of the frond is 4 rows above the crown while the tip hangs 2 rows below
            // it.
            const int ny = ty + Round(std::sin(rad) * len * t * 0.8 + len * 0.5 * t * t);
            // The frond is widest about two fifths of the way out, with a radius of 4, and narrows
            // to a point: at the tip the sine is 0 and the remaining 0.4 rounds to 0.
            const int r = std::max(0, Round(3.2 * std::sin(kPi * (0.15 + 0.85 * t)) + 0.4));
            m.Capsule(px, py, nx, ny, r);
            rib.Capsule(px, py, nx, ny, 0);
            px = nx;
            py = ny;
        }
        m.Paint(s, pal::Green);
        rib.Fill(s, pal::GreenShade);
    }
    for (int i = 0; i < 3; ++i) ODisc(s, tx - 3 + 3 * i, ty + 2 + (i % 2), 2, 2, pal::WoodDark);
}

// The pole is twice the canopy's radius. The canopy is an ellipse with its lower half erased, and
// the hem's small discs have to be added after that cut, or they would be erased with it.
void Parasol(Surface& s, int x, int groundY, int r, uint32_t a, uint32_t b) {
    const int top = groundY - r * 2;
    OCapsule(s, x, groundY, x, top, 1, pal::Grey3);
    Mask dome(x - r - 2, top - r - 2, 2 * r + 5, r + 6);
    dome.Disc(x, top, r, r * 2 / 3);
    dome.Rect(x - r - 2, top + 1, 2 * r + 5, r + 5, false);
    // Scalloped hem.
    for (int k = -r; k <= r; k += 6) dome.Disc(x + k + 3, top, 3, 2);
    dome.Rect(x - r - 2, top + 3, 2 * r + 5, r + 3, false);
    dome.Edge(s, pal::Outline);
    // Stripes are r / 3 pixels wide, but at least 3. Adding 600 keeps the number positive left of
    // the pole: integer division rounds towards zero, which would make the stripe at the centre
    // twice as wide, and a negative remainder would match neither this test nor the next.
    dome.FillIf(s, a, [&](int px, int) { return ((px - x + 600) / std::max(3, r / 3)) % 2 == 0; });
    dome.FillIf(s, b, [&](int px, int) { return ((px - x + 600) / std::max(3, r / 3)) % 2 == 1; });
    ODisc(s, x, top - r * 2 / 3 - 1, 1, 1, pal::Yellow);
}

// A lit lantern ignores the body colour and glows in three steps, orange, then yellow, then cream
// in the middle. An unlit one takes the body colour with a darker right side. For h = 28 the radii
// are 12 and 14.
void Lantern(Surface& s, int cx, int cy, int h, uint32_t body, bool lit) {
    const int rx = std::max(3, h * 3 / 7), ry = h / 2;
    ODisc(s, cx, cy, rx, ry, lit ? pal::Orange : body);
    if (lit) {
        Mask core(cx - rx, cy - ry, 2 * rx + 1, 2 * ry + 1);
        core.Disc(cx, cy, rx - 2, ry - 2);
        core.Fill(s, pal::Yellow);
        core.FillIf(s, pal::Cream, [&](int x, int y) { return std::abs(x - cx) < rx / 3 && std::abs(y - cy) < ry / 2; });
    } else {
        Mask shade(cx - rx, cy - ry, 2 * rx + 1, 2 * ry + 1);
        shade.Disc(cx, cy, rx, ry);
        shade.FillIf(s, pal::RedShade, [&](int x, int) { return x > cx + rx / 2; });
    }
    // Ribs of the paper and the black caps.
    for (int k = -ry + 3; k < ry - 1; k += 3) {
        const double t = 1.0 - double(k * k) / double(ry * ry);
        // Half the lantern's width at rib k. The rib is drawn one pixel short at both ends so that
        // it stays inside the outline.
        const int half = int(rx * std::sqrt(std::max(0.0, t)));
        draw::Rect(s, cx - half + 1, cy + k, 2 * half - 1, 1, lit ? pal::Orange : pal::RedShade);
    }
    ORect(s, cx - rx / 2, cy - ry - 1, rx, 2, pal::Ink);
    ORect(s, cx - rx / 2, cy + ry, rx, 2, pal::Ink);
}

// Draws one wisp upwards from y. A step of phase slides the wave by one row but the breaks by
// three, so successive phases look like rising steam. The breaks take three rows out of fifteen,
// and the top third of the wisp is one pixel wide instead of two.
void Steam(Surface& s, int x, int y, int h, int phase, uint32_t c) {
    for (int k = 0; k < h; ++k) {
        const int xx = x + Round(3.0 * std::sin((k + phase) * 0.28));
        if ((k / 3 + phase) % 5 == 4) continue;  // breaks in the wisp
        draw::Px(s, xx, y - k, c);
        if (k < h * 2 / 3) draw::Px(s, xx + 1, y - k, c);
    }
}

// Paints the bowl from back to front: body, pattern, rim, soup, noodles, then the toppings. The
// sizes follow from rx, so that rx = 56 gives a rim 16 rows high on either side of its middle and
// a body 42 rows deep.
void BigBowl(Surface& s, int cx, int rimY, int rx) {
    const int ry = rx * 2 / 7, depth = rx * 3 / 4;
    // Body: the lower half of an ellipse under the rim, with the foot.
    Mask body(cx - rx - 2, rimY - 2, 2 * rx + 5, depth + 12);
    body.Disc(cx, rimY, rx, depth);
    // Erases the half of the ellipse above the rim. The foot has to be added after the cut, and
    // both before Paint, so that body and foot share one outline.
    body.Rect(cx - rx - 2, rimY - depth - 2, 2 * rx + 5, depth + 2, false);
    body.Rect(cx - rx / 3, rimY + depth - 2, 2 * (rx / 3) + 1, 6);
    body.Paint(s, pal::Bowl);
    body.FillIf(s, pal::Grey3, [&](int x, int y) { return x > cx + rx / 2 - (y - rimY) / 3 || y > rimY + depth - 1; });
    // The red band of hooked lines under the rim.
    body.FillIf(s, pal::BowlShade, [&](int x, int y) {
        // d counts rows from the top of the band, four rows below the front edge of the rim, and k
        // counts columns within a motif 12 pixels wide. The 600 is a multiple of 12 that keeps the
        // remainder from going negative on the left half without shifting the motif. FillIf keeps
        // the pattern to the body.
        const int d = y - rimY - ry - 4;
        if (d < 0 || d > 7) return false;
        const int k = ((x - cx + 600) % 12);
        return d == 0 || d == 7 || (k == 0 && d < 5) || (k < 6 && d == 2) || (k == 5 && d > 2 && d < 5) || (d == 4 && k > 5 && k < 10);
    });
    // Rim and soup.
    ODisc(s, cx, rimY, rx, ry, pal::Bowl);
    Mask soup(cx - rx, rimY - ry, 2 * rx + 1, 2 * ry + 1);
    soup.Disc(cx, rimY, rx - 3, ry - 2);
    soup.Fill(s, pal::Broth);
    soup.FillIf(s, pal::BrothShade, [&](int, int y) { return y < rimY - ry + 5; });
    // Noodles: wavy strands across the front of the soup, shaded where they dip in.
    for (int yy = rimY - ry / 3; yy < rimY + ry - 3; yy += 3) {
        for (int x = cx - rx + 6; x < cx + rx - 6; ++x) {
            const int wy = yy + Round(1.3 * std::sin((x + yy * 5) * 0.42));
            // The row below is tested as well, because the shade goes there. Without that test
            // strands at the front edge would drop shade onto the rim.
            if (soup.Has(x, wy) && soup.Has(x, wy + 1)) {
                draw::Px(s, x, wy, pal::Noodle);
                if (((x + yy) / 5) % 3 == 0) draw::Px(s, x, wy + 1, pal::CreamShade);
            }
        }
    }
    // Bamboo shoots by the egg.
    for (int k = 0; k < 4; ++k) ORect(s, cx - rx / 8 + k * 5, rimY + ry / 2 - (k % 2) * 3, 3, 6, pal::WoodLight, pal::Wood);
    // Toppings: nori at the back, two slices of pork, half an egg, the fish cake, scallions.
    ORect(s, cx + rx / 3, rimY - ry + 1, rx / 3, ry + 2, pal::Nori);
    for (int i = 0; i < 2; ++i) {
        const int px = cx - rx / 2 + i * (rx / 4), py = rimY - ry / 3 + i;
        ODisc(s, px, py, rx / 5, rx / 8, pal::Pork);
        // The same ellipse again, this time without an outline, so that the darker tone stays
        // within the slice just painted.
        Mask fat(px - rx / 5, py - rx / 8, 2 * (rx / 5) + 1, 2 * (rx / 8) + 1);
        fat.Disc(px, py, rx / 5, rx / 8);
        fat.FillIf(s, pal::PorkShade, [&](int x, int y) { return (x - px) + (y - py) * 2 > rx / 6; });
        draw::Rect(s, px - rx / 10, py - 1, rx / 5, 1, pal::Cream);
    }
    const int ex = cx + rx / 6, ey = rimY + ry / 4;
    ODisc(s, ex, ey, rx / 7, rx / 9, pal::EggWhite);
    ODisc(s, ex, ey, rx / 14, rx / 16 + 1, pal::Egg, pal::YellowShade);
    const int nx = cx + rx / 2 + 1, ny = rimY + ry / 3;
    ODisc(s, nx, ny, rx / 9, rx / 12, pal::White);
    draw::Ring(s, nx, ny, rx / 18 + 1, rx / 24 + 1, pal::Pink);
    // Seeding from the bowl's position scatters the scallions differently from bowl to bowl but
    // the same way on each run.
    Scatter r(uint32_t(cx * 31 + rimY));
    for (int i = 0; i < rx / 2; ++i) {
        const int gx = cx - rx / 6 + r.Next(rx / 3), gy = rimY + ry / 3 + r.Next(ry / 2 + 1);
        draw::Rect(s, gx, gy, 2, 1, pal::Scallion);
        draw::Px(s, gx, gy + 1, pal::GreenShade);
    }
}

// A plainer bowl for small sizes, built in the same order as BigBowl. The lower limits keep
// details from vanishing: ry is at least 2, so the soup's ry - 1 is at least 1 and Disc draws an
// ellipse, not a lone pixel.
void SmallBowl(Surface& s, int cx, int rimY, int rx) {
    const int ry = std::max(2, rx / 3), depth = rx * 3 / 4;
    Mask body(cx - rx - 2, rimY - 2, 2 * rx + 5, depth + 6);
    body.Disc(cx, rimY, rx, depth);
    body.Rect(cx - rx - 2, rimY - depth - 2, 2 * rx + 5, depth + 2, false);
    body.Rect(cx - rx / 3, rimY + depth - 1, 2 * (rx / 3) + 1, 3);
    body.Paint(s, pal::Bowl);
    body.FillIf(s, pal::Grey3, [&](int x, int y) { return x > cx + rx / 2 - (y - rimY) / 3 || y > rimY + depth; });
    body.FillIf(s, pal::BowlShade, [&](int x, int y) { return y == rimY + 2 || (y == rimY + 3 && (x - cx + 60) % 4 == 0); });
    ODisc(s, cx, rimY, rx, ry, pal::Bowl);
    Mask soup(cx - rx, rimY - ry, 2 * rx + 1, 2 * ry + 1);
    soup.Disc(cx, rimY, rx - 2, ry - 1);
    soup.Fill(s, pal::Broth);
    soup.FillIf(s, pal::Noodle, [&](int x, int y) { return y >= rimY && (x + y) % 3 == 0; });
    draw::Rect(s, cx + rx / 3, rimY - ry + 1, std::max(2, rx / 4), ry, pal::Nori);
    draw::Rect(s, cx - rx / 2, rimY - 1, std::max(2, rx / 3), 2, pal::Pork);
    draw::Px(s, cx + 1, rimY, pal::Egg);
    draw::Px(s, cx + 2, rimY, pal::EggWhite);
}

void Firework(Surface& s, int cx, int cy, int r, uint32_t c, uint32_t core, uint32_t seed) {
    Scatter rng(seed);
    const int rays = 14 + r / 3;
    for (int i = 0; i < rays; ++i) {
        // Rays are spread evenly and then turned by up to about 0.2 radians. With r = 30 there are
        // 24 rays about 0.26 apart, so the jitter loosens the pattern without letting neighbours
        // change places.
        const double a = 2 * kPi * i / rays + rng.Next(100) * 0.002;
        const int len = r - rng.Next(std::max(1, r / 5));
        for (int k = len / 3; k <= len; ++k) {
            // Leaves out one pixel in three so that the ray looks like a trail of sparks, but
            // keeps the last few, which join it to the cross at its tip.
            if (k % 3 == 2 && k < len - 2) continue;
            // The extra term makes the sparks sag with the square of their distance: 10 rows at k
            // = 50. The tip below uses the same formula and has to keep doing so, or the cross
            // would come off its ray.
            const int x = cx + Round(std::cos(a) * k), y = cy + Round(std::sin(a) * k + k * k * 0.004);
            draw::Px(s, x, y, k > len * 3 / 4 ? core : c);
        }
        const int ex = cx + Round(std::cos(a) * len), ey = cy + Round(std::sin(a) * len + len * len * 0.004);
        draw::Rect(s, ex - 1, ey, 3, 1, core);
        draw::Rect(s, ex, ey - 1, 1, 3, core);
    }
    draw::Px(s, cx, cy, core);
}

// Streaks of 4 .. 8 rows that slant one pixel to the left for every three rows down. They start
// inside the box, so only its left and bottom edges need a test to keep them within it.
void Rain(Surface& s, int x, int y, int w, int h, uint32_t c, int count, uint32_t seed) {
    Scatter r(seed);
    for (int i = 0; i < count; ++i) {
        const int rx = x + r.Next(w), ry = y + r.Next(h), len = 4 + r.Next(5);
        for (int k = 0; k < len; ++k)
            if (rx - k / 3 >= x && ry + k < y + h) draw::Px(s, rx - k / 3, ry + k, c);
    }
}

// Works out the opening and the counter without drawing, so that a caller can place things in the
// shop. For w = 200 the wall is 80 high, and the opening starts at x + 25, 13 rows below the
// wall's top, 150 wide and 66 high, with the counter 39 rows down. The wall and deck heights are
// computed again in ShopFront, and the two must agree.
ShopPlace ShopLayout(int x, int groundY, int w) {
    const int wallH = w * 2 / 5, deckH = 6;
    const int wallTop = groundY - deckH - wallH;
    ShopPlace p;
    p.openX = x + w / 8;
    p.openW = w * 3 / 4;
    p.openY = wallTop + wallH / 6;
    p.openH = wallH * 5 / 6;
    p.counterY = p.openY + p.openH * 3 / 5;
    return p;
}

// Paints from back to front: wall, opening, whatever the callback adds, counter, noren, stools,
// then roof, sign, lanterns and deck. A shut shop gets a shutter over the opening instead, and
// neither the callback nor the counter, noren and stools are drawn.
void ShopFront(Surface& s, int x, int groundY, int w, bool lit, bool shut,
               const std::function<void(Surface&, const ShopPlace&)>& inside) {
    const int wallH = w * 2 / 5, deckH = 6;
    const int wallTop = groundY - deckH - wallH;
    const ShopPlace place = ShopLayout(x, groundY, w);
    // Back wall and side posts.
    ORect(s, x, wallTop, w, wallH, pal::Wood);
    for (int px = x + 6; px < x + w; px += 9) draw::Rect(s, px, wallTop, 1, wallH, pal::WoodDark);
    for (int px = x + 2; px < x + w; px += 9) draw::Rect(s, px, wallTop, 1, wallH, pal::WoodLight);
    // The open front: a dark (or lit) inside under the noren, a counter across it.
    const int openX = place.openX, openW = place.openW, openY = place.openY, openH = place.openH;
    ORect(s, openX, openY, openW, openH, lit ? pal::OrangeShade : pal::WoodDark);
    if (lit) {
        Gradient(s, openX, openY, openW, openH, {pal::Orange, pal::OrangeShade});
        // Lamps inside.
        for (int k = 1; k < 4; ++k) ODisc(s, openX + openW * k / 4, openY + openH / 3, 2, 2, pal::Cream, pal::Yellow);
    } else {
        draw::Rect(s, openX, openY, openW, openH / 3, pal::Outline);
        // Shelves of bowls in the back.
        draw::Rect(s, openX + 6, openY + openH / 2 - 2, openW - 12, 2, pal::Wood);
        for (int bx = openX + 10; bx < openX + openW - 10; bx += 8)
            draw::Rect(s, bx, openY + openH / 2 - 6, 6, 4, pal::Bowl);
    }
    if (shut) {
        ORect(s, openX, openY, openW, openH, pal::Steel);
        for (int yy = openY + 3; yy < openY + openH; yy += 4) {
            draw::Rect(s, openX, yy, openW, 1, pal::SteelShade);
            draw::Rect(s, openX, yy + 1, openW, 1, pal::Grey3);
        }
        draw::Rect(s, openX + openW / 2 - 4, openY + openH - 5, 8, 2, pal::Grey1);
    } else {
        // The callback runs before the counter and the noren are painted, so a person drawn by it
        // stands behind both. An empty function is skipped, since calling one would throw.
        if (inside) inside(s, place);
        // Counter.
        const int cy = place.counterY;
        ORect(s, openX - 3, cy, openW + 6, 5, pal::WoodLight);
        ORect(s, openX, cy + 6, openW, openY + openH - cy - 6, pal::Wood);
        for (int px = openX + 4; px < openX + openW; px += 7) draw::Rect(s, px, cy + 6, 1, openY + openH - cy - 6, pal::WoodDark);
        // The noren across the top of the opening: four panels with the shop's word.
        // A shorter one when someone stands inside, so their face shows under it.
        const int nh = inside ? openH * 2 / 7 : openH * 2 / 5, panels = 4, pw = openW / panels;
        for (int k = 0; k < panels; ++k) {
            ORect(s, openX + k * pw + 1, openY, pw - 2, nh, pal::Noren);
            draw::Rect(s, openX + k * pw + pw - 4, openY, 1, nh, pal::NorenShade);
        }
        // The letters' height leaves 3 pixels free on each side of a panel and is rounded down to
        // an even number. For w = 200 a panel is 37 wide, which gives 20 under the long noren of
        // 26 rows and 12 under the short one of 18. Below 10 the panels stay blank.
        const int fh = std::min(pw - 6, nh - 6) & ~1;
        if (fh >= 10) {
            draw::Characters(
                s, "らーめん", [&](int k) { return Place{openX + k * pw + (pw - fh) / 2 - 1, openY + (nh - fh) / 2}; },
                Bold(plat::Face::Mincho, fh), pal::White, Room{openX + 2, openY + 1, openW - 4, nh - 2}, false);
        }
        // Stools in front of the counter.
        for (int k = 0; k < 4; ++k) {
            // The four stools stand at the odd eighths of the opening, which spaces them evenly
            // with half a gap at the ends: 18, 56, 93 and 131 for a width of 150.
            const int sx = openX + openW * (2 * k + 1) / 8;
            ORect(s, sx - 1, groundY - deckH - 9, 3, 9, pal::Grey2);
            ODisc(s, sx, groundY - deckH - 10, 5, 2, pal::Red);
        }
    }
    // Roof: a red tin roof overhanging the front, with a sign board on it.
    const int roofY = wallTop - wallH / 4;
    // The box is wider than the roof's polygon, so the eaves can overhang the wall by 8 pixels on
    // each side. The roof reaches three rows down over the wall and is therefore painted after it.
    Mask roof(x - 12, roofY - 2, w + 26, wallH / 4 + 8);
    roof.Poly({x - 8, wallTop + 3, x + w + 8, wallTop + 3, x + w - 2, roofY, x + 2, roofY});
    roof.Paint(s, pal::Red);
    roof.FillIf(s, pal::RedShade, [&](int px, int py) { return (px - x) % 5 == 0 || py > wallTop; });
    const int signW = w / 2, signH = std::max(12, wallH / 5);
    ORect(s, x + w / 2 - signW / 2, roofY - signH - 1, signW, signH, pal::Cream);
    draw::Frame(s, x + w / 2 - signW / 2 + 1, roofY - signH, signW - 2, signH - 2, pal::WoodDark);
    // The word must fit the board's height less 4 and a fifth of its width. For w = 200 the board
    // is 16 high and the letters 12. Shops narrower than 175 get a board without writing, because
    // the letters would be smaller than 10.
    const int sh = std::min(signH - 4, signW / 5) & ~1;
    if (sh >= 10)
        draw::Word(s, x + w / 2 - sh * 3 / 2 - sh / 4, roofY - signH + (signH - sh) / 2 - 1, "かもめ屋", Bold(plat::Face::Mincho, sh),
                   pal::RedShade, Room{x + w / 2 - signW / 2 + 2, roofY - signH + 1, signW - 4, signH - 4});
    // Lanterns at the corners of the opening, and the deck.
    Lantern(s, openX - 6, openY + 8, std::max(10, wallH / 5), pal::Red, lit);
    Lantern(s, openX + openW + 6, openY + 8, std::max(10, wallH / 5), pal::Red, lit);
    ORect(s, x - 4, groundY - deckH, w + 8, deckH, pal::WoodLight);
    for (int px = x; px < x + w + 4; px += 12) draw::Rect(s, px, groundY - deckH, 1, deckH, pal::Wood);
    draw::Rect(s, x - 4, groundY - 2, w + 8, 2, pal::Wood);
}

// ---- People -------------------------------------------------------------------------------

namespace {

// Proportions in hundredths of the figure's height. Radii and widths are plain sizes, while the Y
// values count from the ground and are negative upwards.
struct Build {
    double headRx, headRy, headY, shoulderY, hipY, torsoW, legR, armR;
};

}  // namespace

// Draws a figure standing at (x, groundY), its parts going from the furthest to the nearest so
// that they overlap properly. Pose coordinates are hundredths of the height, x towards the side
// the figure faces in side views and to the right otherwise. The result gives the hands and the
// head in surface pixels, so a caller can add things held or worn.
Hands Person(Surface& s, int x, int groundY, int height, const Look& look, const Pose& pose) {
    const bool small = height < 48;
    // Small figures get a larger head to keep the face readable: at height 40 the head's radii are
    // 9 and 8 pixels, where the other proportions would give 7 and 6.
    const Build b = small ? Build{23, 21, -73, -46, -22, 13, 6, 5} : Build{17, 16, -81, -60, -33, 12, 5, 4};
    const double H = height;
    auto U = [&](double v) { return Round(v * H / 100.0); };
    const bool side = pose.facing == Facing::Right || pose.facing == Facing::Left;
    const int dir = pose.facing == Facing::Left ? -1 : 1;
    // Only a figure facing left is mirrored. Everything sideways has to go through X or dir, or it
    // would stay on the wrong side when the figure turns.
    auto X = [&](double ux) { return x + dir * U(ux); };
    auto Y = [&](double uy) { return groundY + U(uy); };
    const int box = height * 2;
    // One roomy box serves every part of the figure: twice the height to each side and upwards,
    // and 8 rows from the ground line down. Anything reaching further is clipped.
    auto NewMask = [&]() { return Mask(x - box, groundY - box, 2 * box, box + 8); };

    const double lean = pose.lean, bob = pose.bob;
    // bob moves the hips and shoulders, and below the hands, elbows and head, but not the feet.
    // The legs are drawn from the moved hip to the unmoved foot and so take up the difference.
    const int hipY = Y(b.hipY + bob), shY = Y(b.shoulderY + bob);
    const int legR = std::max(1, U(b.legR)), armR = std::max(1, U(b.armR));
    // The hips follow half of the lean and the shoulders all of it, which slants the body instead
    // of shifting it.
    const int hipX = X(lean / 2);
    const int torsoHalf = std::max(2, U(side ? b.torsoW * 0.75 : b.torsoW));

    auto Leg = [&](int hx, double fx, double fy, bool back) {
        // The end of the leg is lifted by its own radius, so that with fy = 0 the rounded end
        // rests on the ground and does not sink into it.
        const int footX = X(fx), footY = Y(fy) - legR;
        Mask m = NewMask();
        m.Capsule(hx, hipY, footX, footY, legR);
        const uint32_t cloth = back ? look.bottomShade : look.bottom;
        const uint32_t skin = back ? look.skinShade : look.skin;
        m.Paint(s, look.shorts ? skin : cloth);
        // Bare legs are painted in skin first and the cloth then covers the upper two fifths: 16
        // rows when the foot is 40 rows below the hip.
        if (look.shorts) m.FillIf(s, cloth, [&](int, int y) { return y < hipY + (footY - hipY) * 2 / 5; });
        // The shoe, pointing where the figure faces.
        const int toe = side ? dir * std::max(1, legR / 2) : 0;
        ODisc(s, footX + toe, footY + legR - std::max(1, legR / 2), legR + (side ? 1 : 0), std::max(1, legR / 2 + (small ? 0 : 1)),
              look.shoes);
    };
    auto Arm = [&](int sx, int sy, double hx, double hy, double ex, double ey, bool back) {
        const int handX = X(hx), handY = Y(hy + bob);
        // An elbow of (0, 0) means that none was given, and the midpoint then makes the arm
        // straight. That one point, on the ground below the figure, can therefore not be asked for
        // as an elbow.
        const int elbowX = (ex == 0 && ey == 0) ? (sx + handX) / 2 : X(ex);
        const int elbowY = (ex == 0 && ey == 0) ? (sy + handY) / 2 : Y(ey + bob);
        Mask m = NewMask();
        m.Capsule(sx, sy, elbowX, elbowY, armR);
        m.Capsule(elbowX, elbowY, handX, handY, armR);
        const uint32_t cloth = back ? look.topShade : look.top;
        const uint32_t skin = back ? look.skinShade : look.skin;
        m.Paint(s, look.sleeves ? cloth : skin);
        if (!look.sleeves) {
            const int sleeve = std::max(2, U(small ? 9 : 10));
            // A short sleeve is the part of the arm within a circle around the shoulder, so it
            // ends the same distance down whichever way the arm points.
            m.FillIf(s, cloth, [&](int px, int py) { return (px - sx) * (px - sx) + (py - sy) * (py - sy) <= sleeve * sleeve; });
        }
        ODisc(s, handX, handY, armR + (small ? 0 : 1), armR + (small ? 0 : 1), skin);
        return std::pair<int, int>(handX, handY);
    };

    Hands hands{};
    const int shTop = shY - std::max(1, U(3));
    // In side views the shoulders sit almost on top of each other near the middle. Otherwise they
    // lie at the body's edges, moved in by the arm's radius so that the arm's outer side lines up
    // with the body.
    const int shoulderL = side ? X(lean - 2) : X(lean) - torsoHalf + armR;
    const int shoulderR = side ? X(lean + 1) : X(lean) + torsoHalf - armR;
    const int armY = shY + std::max(1, U(3));

    // Behind the body: the far arm (side views) and both legs.
    if (side) {
        auto h = Arm(shoulderL, armY, pose.handBx, pose.handBy, pose.elbowBx, pose.elbowBy, true);
        hands.bx = h.first;
        hands.by = h.second;
        Leg(hipX - dir * std::max(1, U(2)), pose.footBx, pose.footBy, true);
        Leg(hipX + dir * std::max(1, U(2)), pose.footFx, pose.footFy, false);
    } else {
        Leg(hipX - std::max(2, U(6)), pose.footBx, pose.footBy, false);
        Leg(hipX + std::max(2, U(6)), pose.footFx, pose.footFy, false);
    }
    // Seen from behind, the arms reach forward past the body: they go under it.
    if (pose.facing == Facing::Back) {
        auto l = Arm(shoulderL, armY, pose.handBx, pose.handBy, pose.elbowBx, pose.elbowBy, false);
        auto r = Arm(shoulderR, armY, pose.handFx, pose.handFy, pose.elbowFx, pose.elbowFy, false);
        hands.bx = l.first;
        hands.by = l.second;
        hands.fx = r.first;
        hands.fy = r.second;
    }

    // The body: a slightly tapering block from the shoulders to below the hips.
    {
        Mask m = NewMask();
        const int topX = X(lean), low = hipY + std::max(1, U(5));
        const int botHalf = torsoHalf - std::max(0, U(1));
        // Right-hand corners get one extra pixel, because Poly leaves out the column at its right
        // edge and the body would otherwise be lopsided. The capsule that follows rounds off the
        // shoulders.
        m.Poly({topX - torsoHalf, shTop, topX + torsoHalf + 1, shTop, hipX + botHalf + 1, low, hipX - botHalf, low});
        m.Capsule(topX - torsoHalf + armR, shTop + armR, topX + torsoHalf - armR, shTop + armR, armR);
        m.Paint(s, look.top);
        // Shirt and trousers share one mask and are split at this row by colour, so no outline
        // runs between them. The trousers are filled after the shirt's shade, and their own shade
        // comes last.
        const int waist = hipY - std::max(1, U(3));
        if (side)
            m.FillIf(s, look.topShade, [&](int px, int py) { return dir * (px - (topX + hipX) / 2) < -torsoHalf / 2 && py < waist; });
        else
            m.FillIf(s, look.topShade, [&](int px, int py) { return px > topX + torsoHalf / 2 && py < waist; });
        m.FillIf(s, look.bottom, [&](int, int py) { return py >= waist; });
        if (side)
            m.FillIf(s, look.bottomShade, [&](int px, int py) { return py >= waist && dir * (px - hipX) < -torsoHalf / 3; });
        // The apron over the front.
        if (look.apron) {
            Mask a = NewMask();
            const int aTop = shY + std::max(2, U(8)), aBot = hipY + std::max(3, U(14));
            if (side)
                a.Poly({topX + dir * (torsoHalf / 3), aTop, topX + dir * (torsoHalf + 1), aTop, hipX + dir * (botHalf + 3), aBot,
                        hipX - dir * (botHalf / 3), aBot});
            else
                a.Poly({topX - torsoHalf * 2 / 3, aTop, topX + torsoHalf * 2 / 3 + 1, aTop, hipX + torsoHalf + 1, aBot, hipX - torsoHalf,
                        aBot});
            if (pose.facing != Facing::Back) {
                a.Paint(s, look.apron);
            } else {
                // From behind only the apron's strings show, tied at the waist.
                const int sy = hipY - std::max(3, U(7)), th = std::max(1, U(2));
                // Filling through the body's mask ends the strings exactly at the body's outline.
                // The bow is drawn as a separate shape on top.
                m.FillIf(s, look.apron, [&](int, int py) { return py >= sy && py < sy + th; });
                ODisc(s, hipX, sy + th / 2, std::max(1, U(4)), std::max(1, U(2)), look.apron);
            }
        }
    }

    // The near arm (side views) or both arms.
    if (side) {
        auto h = Arm(shoulderR, armY, pose.handFx, pose.handFy, pose.elbowFx, pose.elbowFy, false);
        hands.fx = h.first;
        hands.fy = h.second;
    } else if (pose.facing == Facing::Front) {
        // The back hand is the one on the left of the picture.
        auto l = Arm(shoulderL, armY, pose.handBx, pose.handBy, pose.elbowBx, pose.elbowBy, false);
        auto r = Arm(shoulderR, armY, pose.handFx, pose.handFy, pose.elbowFx, pose.elbowFy, false);
        hands.bx = l.first;
        hands.by = l.second;
        hands.fx = r.first;
        hands.fy = r.second;
    }

    // The head.
    const int rx = std::max(3, U(b.headRx)), ry = std::max(3, U(b.headRy));
    const int hx = X(lean + (side ? 2 : 0)), hy = Y(b.headY + bob);
    hands.headX = hx;
    hands.headY = hy;
    hands.headR = rx;
    {
        Mask head = NewMask();
        head.Disc(hx, hy, rx, ry);
        head.Paint(s, look.skin);
        if (pose.facing != Facing::Back) {
            head.FillIf(s, look.skinShade, [&](int px, int py) {
                return side ? dir * (px - hx) < -rx / 2 && py > hy : px > hx + rx * 2 / 3 && py > hy;
            });
        }
    }
    // Hair: the part of a slightly larger disc that the style keeps.
    {
        Mask hair = NewMask();
        // For Short seen from the side with rx = ry = 10, the hair fills all columns down to row
        // hy - 4, and columns more than 2 pixels behind the middle down to row hy + 2.
        const int top = hy - ry * 3 / 10;  // the hair line
        for (int py = hy - ry - 2; py <= hy + ry + 2; ++py)
            for (int px = hx - rx - 2; px <= hx + rx + 2; ++px) {
                // The place within a disc one pixel larger than the head and one row higher, where
                // 1 is the rim. The extra size makes the hair stand out a little from the skull.
                const double ex = double(px - hx) / (rx + 1), ey = double(py - (hy - 1)) / (ry + 1);
                if (ex * ex + ey * ey > 1.0) continue;
                const int f = dir * (px - hx);  // towards the face
                bool on = false;
                switch (look.hairStyle) {
                    case Hair::Short:
                    case Hair::Spiky:
                    case Hair::Ponytail:
                        if (pose.facing == Facing::Back) on = py < hy + ry * 3 / 4;
                        else if (side) on = py < top || (f < -rx / 5 && py < hy + ry / 3);
                        else on = py < top || (std::abs(px - hx) > rx * 3 / 4 && py < hy + ry / 5);
                        break;
                    case Hair::Long:
                        if (pose.facing == Facing::Back) on = true;
                        else if (side) on = py < top || f < -rx / 6;
                        else on = py < top || std::abs(px - hx) > rx * 2 / 3;
                        break;
                    case Hair::Bald:
                        // A fringe round the back and the sides, low on the head.
                        if (pose.facing == Facing::Back) on = py > hy && ex * ex + ey * ey > 0.45;
                        else if (side) on = f < -rx / 3 && py > hy - ry / 2 && py < hy + ry / 2 && ex * ex + ey * ey > 0.5;
                        else on = std::abs(px - hx) > rx * 3 / 4 && py > hy - ry / 2 && py < hy + ry / 3;
                        break;
                }
                if (on) hair.Px(px, py);
            }
        if (look.hairStyle == Hair::Long && pose.facing != Facing::Back) {
            // Hair falling to the shoulders.
            if (side) hair.Rect(dir > 0 ? hx - rx - 1 : hx + rx / 2, hy, rx / 2 + 2, ry + 2);
            else {
                hair.Rect(hx - rx - 1, hy, rx / 3 + 1, ry + 2);
                hair.Rect(hx + rx - rx / 3, hy, rx / 3 + 2, ry + 2);
            }
        }
        if (look.hairStyle == Hair::Long && pose.facing == Facing::Back) hair.Rect(hx - rx, hy, 2 * rx + 1, ry + 3);
        if (look.hairStyle == Hair::Ponytail) {
            const int tx = side ? hx - dir * rx : hx, ty = side ? hy - ry / 3 : hy + ry / 2;
            // From the front the tail is hidden behind the head and so is left out. It joins the
            // hair's mask before painting, so that both get one outline, as the spikes below do.
            if (pose.facing != Facing::Front) hair.Capsule(tx, ty, tx - dir * std::max(1, rx / 3), ty + ry, std::max(1, rx / 4));
        }
        if (look.hairStyle == Hair::Spiky) {
            for (int k = -2; k <= 2; ++k) {
                const int sx = hx + k * rx * 2 / 5;
                // Each spike is a triangle whose foot lies inside the cap of hair. Its tip is
                // moved outwards by k pixels, so the five spikes fan out.
                hair.Poly({sx - rx / 4, hy - ry + 2, sx + rx / 4, hy - ry + 2, sx + k, hy - ry - std::max(2, ry / 3)});
            }
        }
        hair.Paint(s, look.hair);
        // A light streak of one row near the top, left out on small figures. Its colour follows
        // the hair: black and grey have their own, and the rest share one.
        if (!small)
            hair.FillIf(s, look.hair == pal::HairBlack ? pal::Grey1 : look.hair == pal::HairGrey ? pal::Paper : pal::Wood,
                        [&](int px, int py) {
                            const int f = pose.facing == Facing::Left ? hx - px : px - hx;
                            return py == hy - ry + 2 && f > rx / 6 && f < rx / 2 + 1;
                        });
    }
    // The face.
    if (pose.facing != Facing::Back) {
        const int ew = std::max(1, rx / 6), eh = std::max(2, ry / 4);
        const int ey = hy + ry / 6;
        auto Eye = [&](int ex) {
            if (pose.blindfold) return;
            switch (pose.mood) {
                case Mood::Happy:
                    draw::Px(s, ex - ew / 2 - (ew > 1 ? 0 : 1), ey, pal::Ink);
                    draw::Rect(s, ex - ew / 2, ey - 1, std::max(1, ew), 1, pal::Ink);
                    draw::Px(s, ex + ew / 2 + 1, ey, pal::Ink);
                    break;
                case Mood::Closed:
                    draw::Rect(s, ex - ew / 2 - 1, ey, ew + 2, 1, pal::Ink);
                    break;
                default:
                    draw::Rect(s, ex - ew / 2, ey - eh / 2, ew, eh, pal::Ink);
                    // The glint needs an eye at least 2 pixels wide and 3 high. In a smaller one
                    // it would take away too much of the dark.
                    if (ew >= 2 && eh >= 3) draw::Px(s, ex - ew / 2, ey - eh / 2, pal::White);
                    if (pose.mood == Mood::Sad)
                        draw::Line(s, ex - ew, ey - eh / 2 - 2 + (ex > hx ? 1 : 0), ex + ew, ey - eh / 2 - 2 + (ex > hx ? 0 : 1), pal::Ink);
                    break;
            }
        };
        int mx;
        if (side) {
            Eye(hx + dir * rx * 11 / 20);
            mx = hx + dir * (rx * 3 / 5);
        } else {
            Eye(hx - rx * 2 / 5);
            Eye(hx + rx * 2 / 5);
            mx = hx;
        }
        const int my = hy + ry * 3 / 5;
        const int mw = std::max(1, rx / 4);
        // The beard goes on before the mouth, which would otherwise disappear beneath it. It
        // shares the hair's colour.
        if (look.beard) {
            Mask beard = NewMask();
            if (side) beard.Disc(hx + dir * rx / 2, hy + ry * 3 / 4, rx / 2, ry / 3);
            else beard.Disc(hx, hy + ry * 4 / 5, rx * 3 / 5, ry / 3);
            beard.Paint(s, look.hair);
        }
        switch (pose.mood) {
            case Mood::Happy:
            case Mood::Shout:
                if (small && pose.mood == Mood::Happy) {
                    draw::Rect(s, mx - mw / 2 - (side ? 0 : 1), my, mw + (side ? 0 : 1), 1, pal::RedShade);
                } else {
                    const int oh = pose.mood == Mood::Shout ? std::max(2, ry / 4) : std::max(1, ry / 6);
                    const int ow = side ? std::max(1, mw / 2) : std::max(1, mw / 2 + 1);
                    Mask mouth = NewMask();
                    mouth.Disc(mx, my + oh / 2, ow, oh);
                    // Cuts the top off the disc, which leaves an open mouth with a flat upper lip.
                    // With oh = 4 the disc would cover rows my - 2 .. my + 6, and the cut leaves
                    // my .. my + 6.
                    mouth.Rect(mx - ow - 1, my + oh / 2 - oh - 1, 2 * ow + 3, oh / 2 + 1, false);
                    mouth.Paint(s, pal::RedShade, pal::Ink);
                }
                if (!pose.blindfold) {
                    draw::Px(s, hx - rx * 3 / 5 + (side ? dir * rx : 0), ey + eh, pal::Blush);
                    if (!side) draw::Px(s, hx + rx * 3 / 5, ey + eh, pal::Blush);
                }
                break;
            case Mood::Sad:
                draw::Rect(s, mx - mw / 2, my + 1, std::max(1, mw), 1, pal::Ink);
                draw::Px(s, mx - mw / 2 - 1, my + 2, pal::Ink);
                if (mw > 1 || !side) draw::Px(s, mx + mw / 2 + 1 - (mw % 2 ? 0 : 1), my + 2, pal::Ink);
                break;
            default:
                draw::Rect(s, mx - mw / 2, my, std::max(1, mw), 1, pal::SkinCShade);
                break;
        }
    }
    // Headband, blindfold and hat.
    auto Band = [&](int y0, int thick, uint32_t c, bool knot) {
        Mask m = NewMask();
        for (int py = y0; py < y0 + thick; ++py)
            for (int px = hx - rx - 1; px <= hx + rx + 1; ++px) {
                // The band is cut to an ellipse slightly larger than the head, so its ends follow
                // the curve of the head and cover the hair at the sides.
                const double ex = double(px - hx) / (rx + 0.6), ey = double(py - hy) / (ry + 0.6);
                if (ex * ex + ey * ey <= 1.0) m.Px(px, py);
            }
        // The knot and its tails are added before painting, so that they share the band's outline.
        // Seen from the front a knot is not drawn, even when one is asked for.
        if (knot && side) {
            const int kx = hx - dir * rx, ky = y0 + thick / 2;
            m.Capsule(kx, ky, kx - dir * std::max(2, rx / 2), ky + std::max(2, ry / 2), std::max(0, thick / 3));
            m.Capsule(kx, ky, kx - dir * std::max(1, rx / 4), ky + std::max(3, ry * 2 / 3), std::max(0, thick / 3));
        } else if (knot && pose.facing == Facing::Back) {
            // The knot at the back of the head, a little to one side, its ends hanging down.
            const int kx = hx + rx / 3, ky = y0 + thick / 2, t = std::max(0, thick / 4);
            m.Disc(kx, ky, std::max(1, thick / 3), std::max(1, thick / 2));
            m.Capsule(kx, ky, kx + std::max(1, rx / 6), ky + std::max(3, ry / 2), t);
            m.Capsule(kx, ky, kx + std::max(2, rx / 3), ky + std::max(2, ry * 2 / 5), t);
        }
        m.Paint(s, c);
    };
    // A colour of 0 stands for no headband, as it does for the hat and the apron, so pure black
    // cannot be used for these.
    if (look.headband) Band(hy - ry / 2, std::max(2, ry / 4), look.headband, true);
    if (pose.blindfold) Band(hy + ry / 10 - (small ? 1 : 0), std::max(2, ry / 3), pal::Paper, true);
    if (look.hat) {
        Mask crown = NewMask();
        crown.Disc(hx, hy - ry / 2, rx * 4 / 5, ry * 3 / 5);
        // Keeps the upper part of the crown, down to the brim's middle row. The brim is painted
        // first, so that the crown stands on it and its lowest rows can carry the red ribbon.
        crown.Rect(hx - rx, hy - ry / 2 + 1, 2 * rx + 1, ry, false);
        Mask brim = NewMask();
        brim.Disc(hx + (side ? dir * rx / 6 : 0), hy - ry / 2, rx * 3 / 2, std::max(1, ry / 4));
        brim.Paint(s, look.hat);
        crown.Paint(s, look.hat);
        crown.FillIf(s, pal::Red, [&](int, int py) { return py >= hy - ry / 2 - std::max(1, ry / 6); });
    }
    return hands;
}

// Fields not set here, such as the skin and the shoes, keep the defaults of Look, so a change to
// those defaults changes this figure as well.
Look PlayerLook() {
    Look l;
    l.hair = pal::HairBrown;
    l.hairStyle = Hair::Short;
    l.top = pal::White;
    l.topShade = pal::Grey3;
    l.bottom = pal::Navy;
    l.bottomShade = pal::NavyShade;
    l.apron = pal::Blue;
    l.headband = pal::White;
    return l;
}

Look OwnerLook() {
    Look l;
    l.skin = pal::SkinB;
    l.skinShade = pal::SkinBShade;
    l.hair = pal::HairGrey;
    // Bald still leaves a fringe, and the grey hair colour is used for both that fringe and the
    // beard.
    l.hairStyle = Hair::Bald;
    l.top = pal::Noren;
    l.topShade = pal::NorenShade;
    l.sleeves = true;
    l.bottom = pal::Grey1;
    l.bottomShade = pal::Ink;
    l.beard = true;
    l.shoes = pal::WoodDark;
    return l;
}

Look CookLook() {
    Look l;
    l.skin = pal::SkinB;
    l.skinShade = pal::SkinBShade;
    l.hair = pal::HairBlack;
    l.hairStyle = Hair::Spiky;
    l.top = pal::Paper;
    l.topShade = pal::Grey3;
    l.sleeves = true;
    l.bottom = pal::Grey1;
    l.bottomShade = pal::Ink;
    l.headband = pal::Red;
    return l;
}

// Looks up one of eight fixed visitors. Another visitor needs a new row and a new count, both in
// the array's size and in the index calculation.
Look VisitorLook(int i) {
    struct Row {
        uint32_t skin, skinShade, hair;
        Hair style;
        uint32_t top, topShade, bottom, bottomShade;
        bool shorts;
        uint32_t hat;
    };
    static const Row kRows[8] = {
        {pal::SkinB, pal::SkinBShade, pal::HairBlack, Hair::Spiky, pal::Orange, pal::OrangeShade, pal::Khaki, pal::KhakiShade, true, 0},
        {pal::SkinA, pal::SkinAShade, pal::HairBrown, Hair::Long, pal::Pink, pal::PinkShade, pal::Pink, pal::PinkShade, true, 0},
        {pal::SkinC, pal::SkinCShade, pal::HairGrey, Hair::Bald, pal::Green, pal::GreenShade, pal::Cream, pal::CreamShade, true, pal::Yellow},
        {pal::SkinA, pal::SkinAShade, pal::HairBlack, Hair::Ponytail, pal::Yellow, pal::YellowShade, pal::Blue, pal::BlueShade, true, 0},
        {pal::SkinB, pal::SkinBShade, pal::HairRed, Hair::Short, pal::Red, pal::RedShade, pal::Navy, pal::NavyShade, true, 0},
        {pal::SkinC, pal::SkinCShade, pal::HairBlack, Hair::Short, pal::SeaLight, pal::Sea, pal::Grey2, pal::Grey1, false, 0},
        {pal::SkinA, pal::SkinAShade, pal::HairBlond, Hair::Long, pal::White, pal::Grey3, pal::Purple, pal::PurpleShade, false, pal::Cream},
        {pal::SkinB, pal::SkinBShade, pal::HairBrown, Hair::Spiky, pal::Purple, pal::PurpleShade, pal::Khaki, pal::KhakiShade, true, 0},
    };
    // Wraps the number around in both directions: 8 gives row 0 and -1 gives row 7. The remainder
    // of a negative number is negative in C++, hence the added 8 and the second remainder.
    const Row& r = kRows[((i % 8) + 8) % 8];
    Look l;
    l.skin = r.skin;
    l.skinShade = r.skinShade;
    l.hair = r.hair;
    l.hairStyle = r.style;
    l.top = r.top;
    l.topShade = r.topShade;
    l.bottom = r.bottom;
    l.bottomShade = r.bottomShade;
    l.shorts = r.shorts;
    l.hat = r.hat;
    // The shoes are not in the table but follow from the clothes: red with shorts, dark with long
    // trousers.
    l.shoes = r.shorts ? pal::Red : pal::Ink;
    return l;
}

}  // namespace assetgen::scr
