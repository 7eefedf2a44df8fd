// The scratch canvas of the people drawings.
#include "people_canvas.h"

#include <algorithm>
#include <cmath>

#include "image.h"

namespace assetgen::people {

// Turns shapes given in figure coordinates into pixel masks and paints those into two buffers that
// run in step, a colour and a group for each pixel. The shape functions pass their bounds and an
// inside test to Shape, which uses the placement in force at that moment, so Place has to come
// before the shapes it should affect. A later Fill covers an earlier one. Outline and CopyTo take
// the colours as they find them, so they come last.
bool Mask::Any() const {
    return std::any_of(bits_.begin(), bits_.end(), [](uint8_t b) { return b != 0; });
}

Mask& Mask::operator|=(const Mask& o) {
    // Pixels are paired by flat index with no check, so both masks must have the same width and
    // height.
    for (size_t i = 0; i < bits_.size(); ++i) bits_[i] = bits_[i] | o.bits_[i];
    return *this;
}

Mask& Mask::operator&=(const Mask& o) {
    for (size_t i = 0; i < bits_.size(); ++i) bits_[i] = bits_[i] & o.bits_[i];
    return *this;
}

Mask& Mask::operator-=(const Mask& o) {
    for (size_t i = 0; i < bits_.size(); ++i) bits_[i] = bits_[i] & uint8_t(!o.bits_[i]);
    return *this;
}

Mask Mask::Shifted(int dx, int dy) const {
    Mask m(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if ((*this)(x, y)) m.Set(x + dx, y + dy);
    return m;
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), colour_(size_t(w) * size_t(h), 0), group_(size_t(w) * size_t(h), -1) {}

// Moves nothing already drawn; it sets the mapping for later calls. The scale must not be 0, since
// ToFigure divides by it.
void Canvas::Place(double ox, double oy, double scale, bool mirror) {
    ox_ = ox;
    oy_ = oy;
    s_ = scale;
    mirror_ = mirror;
}

void Canvas::ToFigure(int cx, int cy, double& fx, double& fy) const {
    // The half moves to the pixel's centre: at origin 0 and scale 2.5, pixel 5 gives 5.5 / 2.5 =
    // 2.2, or 29.8 when mirrored.
    const double u = (cx + 0.5 - ox_) / s_;
    fx = mirror_ ? 32.0 - u : u;
    fy = (cy + 0.5 - oy_) / s_;
}

void Canvas::ToCanvas(double fx, double fy, int& cx, int& cy) const {
    const double u = mirror_ ? 32.0 - fx : fx;
    // floor, not a plain cast, sends -0.5 to pixel -1; the cast would put it on pixel 0.
    cx = int(std::floor(ox_ + s_ * u));
    cy = int(std::floor(oy_ + s_ * fy));
}

// Tests the pixel centres of the canvas rectangle that covers the figure box (x0, y0)-(x1, y1).
template <class Inside>
Mask Canvas::Shape(double x0, double y0, double x1, double y1, Inside inside) const {
    Mask m(w_, h_);
    int ax, ay, bx, by;
    ToCanvas(x0, y0, ax, ay);
    ToCanvas(x1, y1, bx, by);
    // Mirroring swaps the corners, hence min and max. Two spare pixels make up for the rounding,
    // and the limits leave the loops empty for a shape wholly off the canvas.
    const int left = std::max(0, std::min(ax, bx) - 2), right = std::min(w_ - 1, std::max(ax, bx) + 2);
    const int top = std::max(0, std::min(ay, by) - 2), bottom = std::min(h_ - 1, std::max(ay, by) + 2);
    for (int cy = top; cy <= bottom; ++cy)
        for (int cx = left; cx <= right; ++cx) {
            double fx, fy;
            ToFigure(cx, cy, fx, fy);
            if (inside(fx, fy)) m.Set(cx, cy);
        }
    return m;
}

Mask Canvas::Box(double x, double y, double w, double h) const {
    return Shape(x, y, x + w, y + h, [=](double fx, double fy) { return fx >= x && fx < x + w && fy >= y && fy < y + h; });
}

Mask Canvas::RoundBox(double x, double y, double w, double h, double r) const {
    return Shape(x, y, x + w, y + h, [=](double fx, double fy) {
        if (fx < x || fx >= x + w || fy < y || fy >= y + h) return false;
        // (nx, ny) is the nearest point of the box shrunk by r, so r may be at most half of w and
        // of h. For a 10 x 6 box at 0 with r = 2, the point (0.5, 0.5) has a squared distance of
        // 4.5 from (2, 2), more than 4, and stays out.
        const double nx = std::clamp(fx, x + r, x + w - r), ny = std::clamp(fy, y + r, y + h - r);
        const double dx = fx - nx, dy = fy - ny;
        return dx * dx + dy * dy <= r * r;
    });
}

Mask Canvas::Ellipse(double cx, double cy, double rx, double ry) const {
    return Shape(cx - rx, cy - ry, cx + rx, cy + ry, [=](double fx, double fy) {
        const double dx = (fx - cx) / rx, dy = (fy - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    });
}

Mask Canvas::Capsule(Pt a, Pt b, double r) const {
    return Shape(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r,
                 [=](double fx, double fy) {
                     const double vx = b.x - a.x, vy = b.y - a.y;
                     const double len2 = vx * vx + vy * vy;
                     // t says where on the segment the nearest point lies, 0 at a and 1 at b; the
                     // clamp below makes the round ends. When a equals b the length is 0, and t =
                     // 0 leaves a disc.
                     double t = len2 > 0 ? ((fx - a.x) * vx + (fy - a.y) * vy) / len2 : 0.0;
                     t = std::clamp(t, 0.0, 1.0);
                     const double dx = fx - (a.x + t * vx), dy = fy - (a.y + t * vy);
                     return dx * dx + dy * dy <= r * r;
                 });
}

Mask Canvas::Poly(std::initializer_list<Pt> points) const { return Poly(std::vector<Pt>(points)); }

Mask Canvas::Poly(const std::vector<Pt>& pts) const {
    if (pts.size() < 3) return Empty();
    double x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Pt& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Shape(x0, y0, x1, y1, [&](double fx, double fy) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Pt& a = pts[i];
            const Pt& b = pts[j];
            // Each edge crossed on the way to the right flips the result. The uneven comparison
            // counts a shared corner once and passes over level edges, so b.y - a.y is never 0 in
            // the division.
            if ((a.y > fy) != (b.y > fy) && fx < (b.x - a.x) * (fy - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    });
}

Mask Canvas::Filled() const {
    Mask m(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (colour_[size_t(y) * size_t(w_) + size_t(x)] != 0) m.Set(x, y);
    return m;
}

Mask Canvas::Group(int group) const {
    Mask m(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const size_t i = size_t(y) * size_t(w_) + size_t(x);
            if (colour_[i] != 0 && group_[i] == group) m.Set(x, y);
        }
    return m;
}

void Canvas::Fill(const Mask& m, const Paint& p) {
    auto at = [&](int x, int y) -> size_t { return size_t(y) * size_t(w_) + size_t(x); };
    if (p.line != 0) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                if (m(x, y) || !(m(x - 1, y) || m(x + 1, y) || m(x, y - 1) || m(x, y + 1))) continue;
                const size_t i = at(x, y);
                // The group stays, so the line pixel still belongs to the part beneath.
                if (colour_[i] != 0 && group_[i] != p.group) colour_[i] = p.line;
            }
    }
    const int sw = p.shadeW;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            if (!m(x, y)) continue;
            uint32_t c = p.base;
            if (p.light != 0 && (!m(x - 1, y) || !m(x, y - 1))) c = p.light;
            // Tested after the light, so the shade wins on thin parts. Away from the top and
            // bottom rims, a row of pixels 0 to 5 with shadeW 2 has 4 and 5 shaded and 0 lit.
            if (p.shade != 0 && sw > 0 && (!m(x + sw, y) || !m(x, y + sw))) c = p.shade;
            const size_t i = at(x, y);
            colour_[i] = c;
            group_[i] = p.group;
        }
}

void Canvas::Fill(const Mask& m, uint32_t colour, int group) {
    Paint p;
    p.base = colour;
    p.group = group;
    Fill(m, p);
}

void Canvas::Erase(const Mask& m) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (m(x, y)) {
                colour_[size_t(y) * size_t(w_) + size_t(x)] = 0;
                group_[size_t(y) * size_t(w_) + size_t(x)] = -1;
            }
}

void Canvas::Stamp(const plat::Surface& pic, int sx, int sy, int w, int h, int cx, int cy, int group) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (sx + x < 0 || sy + y < 0 || sx + x >= pic.width || sy + y >= pic.height) continue;
            const uint32_t c = pic.At(sx + x, sy + y) & 0xFFFFFFu;
            if (c == kClear || cx + x < 0 || cy + y < 0 || cx + x >= w_ || cy + y >= h_) continue;
            colour_[size_t(cy + y) * size_t(w_) + size_t(cx + x)] = c;
            group_[size_t(cy + y) * size_t(w_) + size_t(cx + x)] = group;
        }
}

void Canvas::Pixel(int cx, int cy, uint32_t colour) {
    if (cx < 0 || cy < 0 || cx >= w_ || cy >= h_) return;
    const size_t i = size_t(cy) * size_t(w_) + size_t(cx);
    colour_[i] = colour;
    // A detail on an existing part keeps that part's group; on an empty pixel it gets 999.
    if (group_[i] < 0) group_[i] = 999;
}

void Canvas::Dot(double fx, double fy, uint32_t colour) {
    // The figure pixel is the square (fx, fy)-(fx + 1, fy + 1); mirrored, its corners swap.
    const double u0 = mirror_ ? 31.0 - fx : fx;
    const int left = int(std::lround(ox_ + s_ * u0)), top = int(std::lround(oy_ + s_ * fy));
    // A scale of 2.5 rounds to 3 while the blocks start at 0, 3, 5 and 8, so neighbours may
    // overlap but leave no gap.
    const int n = std::max(1, int(std::lround(s_)));
    for (int dy = 0; dy < n; ++dy)
        for (int dx = 0; dx < n; ++dx) Pixel(left + dx, top + dy, colour);
}

void Canvas::Line(Pt a, Pt b, uint32_t colour) {
    int x0, y0, x1, y1;
    ToCanvas(a.x, a.y, x0, y0);
    ToCanvas(b.x, b.y, x1, y1);
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // err weighs the steps in x and y, dy being negative. From (0, 0) to (4, 2) it starts at 2,
    // and the line runs through (1, 1), (2, 1) and (3, 2).
    int err = dx + dy;
    for (;;) {
        Pixel(x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

uint32_t Canvas::At(int cx, int cy) const {
    if (cx < 0 || cy < 0 || cx >= w_ || cy >= h_) return 0;
    return colour_[size_t(cy) * size_t(w_) + size_t(cx)];
}

void Canvas::Outline(uint32_t colour) {
    // Taken before any pixel is added; otherwise fresh outline pixels would count as drawn and the
    // outline would spread right and down.
    const Mask drawn = Filled();
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (!drawn(x, y) && (drawn(x - 1, y) || drawn(x + 1, y) || drawn(x, y - 1) || drawn(x, y + 1)))
                Pixel(x, y, colour);
}

void Canvas::CopyTo(plat::Surface& sheet, int x, int y) const {
    for (int cy = 0; cy < h_; ++cy)
        for (int cx = 0; cx < w_; ++cx) {
            uint32_t c = colour_[size_t(cy) * size_t(w_) + size_t(cx)];
            if (c == 0) continue;
            // The transparent colour never stands for an opaque pixel.
            if ((c & 0xFFFFFFu) == kClear) c = kClear - 0x010001u;
            draw::Px(sheet, x + cx, y + cy, c);
        }
}

}  // namespace assetgen::people
