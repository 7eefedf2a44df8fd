// The scratch canvas every person of the play sheet is drawn on before it is copied into its
// cell. A figure is built from filled shapes in its own coordinates (a 32 x 32 cell, x to the
// right, y down); the canvas maps them through a placement (origin, scale, mirror), so one
// drawing serves a figure facing right and the same figure facing left, at 1x in the sprite
// cells and at 2.5x in the guests' portraits. The light always comes from the upper left of the
// canvas, also for a mirrored figure. Colour 0 marks an empty pixel, so nothing is painted in
// pure black (the outline colour is a dark brown anyway).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/platform.h"

namespace assetgen::people {

struct Pt {
    double x = 0, y = 0;
};

// The pixels of one shape on the canvas.
class Mask {
public:
    Mask(int w, int h) : w_(w), h_(h), bits_(size_t(w) * size_t(h), 0) {}
    int Width() const { return w_; }
    int Height() const { return h_; }
    bool operator()(int x, int y) const {
        return x >= 0 && y >= 0 && x < w_ && y < h_ && bits_[size_t(y) * size_t(w_) + size_t(x)];
    }
    void Set(int x, int y, bool on = true) {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) bits_[size_t(y) * size_t(w_) + size_t(x)] = on;
    }
    bool Any() const;
    Mask& operator|=(const Mask& o);
    Mask& operator&=(const Mask& o);
    Mask& operator-=(const Mask& o);  // removes o's pixels
    friend Mask operator|(Mask a, const Mask& b) { return a |= b; }
    friend Mask operator&(Mask a, const Mask& b) { return a &= b; }
    friend Mask operator-(Mask a, const Mask& b) { return a -= b; }
    Mask Shifted(int dx, int dy) const;  // canvas pixels

private:
    int w_, h_;
    std::vector<uint8_t> bits_;
};

// How a shape is coloured. The shade covers the rim on the lower right (shadeW pixels wide),
// the light the rim on the upper left; 0 leaves them out. Parts of one group (a body, a
// garment) meet without a line; a part with a `line` colour gets it drawn on the pixels of
// other groups just outside its edge, so an arm in front of a coat stands out from it.
struct Paint {
    uint32_t base = 0;
    uint32_t shade = 0;
    uint32_t light = 0;
    int group = 0;
    uint32_t line = 0;
    int shadeW = 1;
};

class Canvas {
public:
    Canvas(int w, int h);

    // Figure coordinates (fx, fy) land on canvas pixel (ox + s * fx, oy + s * fy); mirrored,
    // fx is first turned into 32 − fx, so a figure drawn facing right faces left.
    void Place(double ox, double oy, double scale, bool mirror);
    double Scale() const { return s_; }
    bool Mirrored() const { return mirror_; }
    int Width() const { return w_; }
    int Height() const { return h_; }

    // Shapes in figure coordinates. Box covers fx in [x, x + w), fy in [y, y + h); at scale 1
    // with whole numbers that is exactly w x h pixels.
    Mask Box(double x, double y, double w, double h) const;
    Mask RoundBox(double x, double y, double w, double h, double r) const;
    Mask Ellipse(double cx, double cy, double rx, double ry) const;
    Mask Capsule(Pt a, Pt b, double r) const;               // a thick line with round ends
    Mask Poly(std::initializer_list<Pt> points) const;       // even-odd fill
    Mask Poly(const std::vector<Pt>& points) const;
    Mask Empty() const { return Mask(w_, h_); }
    Mask Filled() const;                                     // every drawn pixel
    Mask Group(int group) const;                             // the drawn pixels of one group

    void Fill(const Mask& m, const Paint& p);
    void Fill(const Mask& m, uint32_t colour, int group);    // flat, no line
    void Erase(const Mask& m);
    // Copies the w x h picture at (sx, sy) of `pic` to canvas pixel (cx, cy), all but its kClear
    // pixels, unmirrored.
    void Stamp(const plat::Surface& pic, int sx, int sy, int w, int h, int cx, int cy, int group);
    // One figure pixel (a scale x scale block of canvas pixels), and single canvas pixels.
    void Dot(double fx, double fy, uint32_t colour);
    void Pixel(int cx, int cy, uint32_t colour);
    // A line one canvas pixel thick between two figure points.
    void Line(Pt a, Pt b, uint32_t colour);
    uint32_t At(int cx, int cy) const;                       // 0 where nothing is drawn
    // The canvas pixel under figure point (fx, fy).
    void ToCanvas(double fx, double fy, int& cx, int& cy) const;

    // Every empty pixel next to a drawn one (left, right, above, below) becomes `colour`.
    void Outline(uint32_t colour);
    // Copies the drawn pixels to (x, y) of the sheet; empty ones are left alone there.
    void CopyTo(plat::Surface& sheet, int x, int y) const;

private:
    template <class Inside>
    Mask Shape(double x0, double y0, double x1, double y1, Inside inside) const;
    void ToFigure(int cx, int cy, double& fx, double& fy) const;

    int w_, h_;
    double ox_ = 0, oy_ = 0, s_ = 1;
    bool mirror_ = false;
    std::vector<uint32_t> colour_;  // 0 = empty
    std::vector<int> group_;
};

}  // namespace assetgen::people
