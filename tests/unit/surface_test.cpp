// Rectangle copies and fills: clipping, the three raster ops, copies of a surface onto itself
// (the shutters), and the OR-then-AND transparency every sprite relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/platform.h"

namespace {

using plat::Blit;
using plat::Rop;
using plat::Surface;
using plat::PixelStore;

// Every pixel different, so a pixel that lands in the wrong place shows.
Surface Pattern(int w, int h, uint32_t tag) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.Row(y)[x] = (tag << 16) | uint32_t(y << 8) | uint32_t(x * 7 + y * 3);
    return s;
}

// What a clipped copy means, pixel by pixel: a pixel moves only when it lies inside the source
// and its target inside the destination; the source is read whole before anything is written.
void ReferenceBlit(Surface& dst, int x, int y, int w, int h, const Surface& srcIn, int sx, int sy, Rop rop) {
    const Surface src = srcIn;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int fx = sx + i, fy = sy + j, tx = x + i, ty = y + j;
            if (fx < 0 || fy < 0 || fx >= src.width || fy >= src.height) continue;
            if (tx < 0 || ty < 0 || tx >= dst.width || ty >= dst.height) continue;
            uint32_t& d = dst.Row(ty)[tx];
            const uint32_t s = src.At(fx, fy);
            d = rop == Rop::Copy ? s : rop == Rop::Or ? (d | s) : (d & s);
        }
}

struct BlitCase {
    int x, y, w, h, sx, sy;
};

const std::vector<BlitCase> kClipCases = {
    {2, 1, 4, 3, 1, 1},      // wholly inside
    {0, 0, 8, 6, 0, 0},      // the whole source
    {-2, -1, 5, 4, 0, 0},    // destination off the top-left
    {7, 5, 6, 6, 0, 0},      // destination off the bottom-right
    {1, 1, 5, 4, -3, -2},    // source off the top-left
    {0, 0, 6, 6, 5, 3},      // source off the bottom-right
    {-3, 2, 9, 9, -2, -4},   // both off, in different directions
    {-20, -20, 4, 4, 0, 0},  // destination wholly outside
    {0, 0, 4, 4, 8, 0},      // source wholly outside
    {0, 0, 40, 40, -10, -10},
    {3, 3, 0, 4, 0, 0},      // zero width
    {3, 3, 4, 0, 0, 0},      // zero height
    {3, 3, -2, 4, 0, 0},     // negative width
    {3, 3, 4, -3, 0, 0},     // negative height
};

TEST(Blit, ClipsToBothSurfacesForEveryRop) {
    for (Rop rop : {Rop::Copy, Rop::Or, Rop::And})
        for (const BlitCase& c : kClipCases) {
            const Surface src = Pattern(8, 6, 0x11);
            Surface got = Pattern(10, 7, 0xE2), want = got;
            Blit(got, c.x, c.y, c.w, c.h, src, c.sx, c.sy, rop);
            ReferenceBlit(want, c.x, c.y, c.w, c.h, src, c.sx, c.sy, rop);
            EXPECT_EQ(got.pixels, want.pixels) << "rop " << int(rop) << " case " << c.x << "," << c.y << " "
                                               << c.w << "x" << c.h << " from " << c.sx << "," << c.sy;
        }
}

// Whole rows between surfaces of one width are copied as one block (a repaint's copy of the
// whole picture): clipped and placed as any copy, and onto the same surface, upward or
// downward, reading the source first.
TEST(Blit, WholeRowsOfOneWidthCopyAsAnyRows) {
    const std::vector<BlitCase> cases = {
        {0, 0, 10, 7, 0, 0}, {0, 2, 10, 3, 0, 1}, {0, -2, 10, 20, 0, 0}, {0, 3, 10, 9, 0, -1}, {0, 6, 10, 4, 0, 0},
    };
    for (const BlitCase& c : cases) {
        const Surface src = Pattern(10, 5, 0x21);
        Surface got = Pattern(10, 7, 0xE3), want = got;
        Blit(got, c.x, c.y, c.w, c.h, src, c.sx, c.sy, Rop::Copy);
        ReferenceBlit(want, c.x, c.y, c.w, c.h, src, c.sx, c.sy, Rop::Copy);
        EXPECT_EQ(got.pixels, want.pixels) << "rows " << c.y << " +" << c.h << " from " << c.sy;
    }
    for (int dy : {-3, -1, 1, 3}) {
        Surface got = Pattern(10, 12, 0x35), want = got;
        const Surface temp = want;
        Blit(got, 0, 4 + dy, 10, 6, got, 0, 4, Rop::Copy);
        Blit(want, 0, 4 + dy, 10, 6, temp, 0, 4, Rop::Copy);
        EXPECT_EQ(got.pixels, want.pixels) << "onto itself, moved " << dy;
    }
}

// A new surface is black, or all its fill colour, whatever memory it is given: the large ones
// come as fresh pages, smaller ones may reuse memory a freed surface had drawn on.
TEST(Surface, ANewSurfaceHoldsOnlyItsFillWhateverItsMemoryHeldBefore) {
    for (auto [w, h] : {std::pair{3, 5}, {64, 64}, {1024, 1152}}) {
        for (int round = 0; round < 3; ++round) {
            {
                Surface used(w, h, 0xFFFFFF);
                used.pixels[size_t(w * h / 2)] = 0x123456;
            }
            const Surface black(w, h);
            EXPECT_EQ(std::count(black.pixels.begin(), black.pixels.end(), 0u), w * h) << w << "x" << h;
            const Surface red(w, h, 0xFF0000);
            EXPECT_EQ(std::count(red.pixels.begin(), red.pixels.end(), 0xFF0000u), w * h) << w << "x" << h;
        }
    }
}

TEST(Blit, NonPositiveSizesCopyNothing) {
    const Surface src(8, 8, 0xFFFFFF);
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {5, -1}, {-4, -4}}) {
        Surface dst(8, 8, 0x000000);
        Blit(dst, 0, 0, w, h, src, 0, 0, Rop::Copy);
        Blit(dst, 0, 0, w, h, src, 0, 0, Rop::Or);
        EXPECT_EQ(dst.pixels, PixelStore(64, 0)) << w << "x" << h;
    }
}

TEST(Blit, RopsCombinePixelValues) {
    struct Case {
        Rop rop;
        uint32_t dst, src, result;
    };
    for (const Case& c : {Case{Rop::Copy, 0xF0F0F0, 0x0FF00F, 0x0FF00F}, Case{Rop::Or, 0xF0F0F0, 0x0FF00F, 0xFFF0FF},
                          Case{Rop::And, 0xF0F0F0, 0x0FF00F, 0x00F000}, Case{Rop::And, 0x123456, 0xFFFFFF, 0x123456},
                          Case{Rop::Or, 0x123456, 0x000000, 0x123456}}) {
        Surface dst(3, 3, c.dst);
        const Surface src(3, 3, c.src);
        Blit(dst, 1, 1, 1, 1, src, 0, 0, c.rop);
        EXPECT_EQ(dst.At(1, 1), c.result) << int(c.rop);
        EXPECT_EQ(dst.At(0, 0), c.dst);
        EXPECT_EQ(dst.At(2, 1), c.dst);
    }
}

// The shutters move columns of the window over themselves; the story scrolls rows. The result
// must be the same as copying through a temporary, in every direction.
TEST(Blit, OverlappingCopyOntoItselfReadsTheSourceFirst) {
    struct Shift {
        int dx, dy;
    };
    const Shift shifts[] = {{3, 0}, {-3, 0}, {0, 2}, {0, -2}, {1, 1}, {-2, 1}, {2, -1}, {-1, -1}, {0, 0}};
    for (Rop rop : {Rop::Copy, Rop::Or, Rop::And})
        for (Shift s : shifts) {
            Surface got = Pattern(16, 12, 0x33);
            Surface want = got;
            const Surface temp = want;
            Blit(got, 4 + s.dx, 3 + s.dy, 9, 7, got, 4, 3, rop);
            Blit(want, 4 + s.dx, 3 + s.dy, 9, 7, temp, 4, 3, rop);
            EXPECT_EQ(got.pixels, want.pixels) << "rop " << int(rop) << " shift " << s.dx << "," << s.dy;
        }
}

TEST(Blit, OverlappingCopyClippedAtTheEdge) {
    Surface got = Pattern(16, 12, 0x44);
    Surface want = got;
    const Surface temp = want;
    Blit(got, -5, 4, 30, 30, got, 0, 0, Rop::Copy);
    Blit(want, -5, 4, 30, 30, temp, 0, 0, Rop::Copy);
    EXPECT_EQ(got.pixels, want.pixels);
}

TEST(Fill, ClipsToTheSurface) {
    struct Case {
        int x, y, w, h;
    };
    const Case cases[] = {{2, 2, 3, 3}, {-2, -3, 5, 5}, {6, 4, 10, 10}, {-5, -5, 30, 30},
                          {9, 0, 3, 3}, {0, 8, 3, 3},   {3, 3, 0, 2},   {3, 3, -2, 2},
                          {-10, 0, 4, 4}};
    for (const Case& c : cases) {
        Surface got = Pattern(9, 8, 0x55), want = got;
        plat::Fill(got, c.x, c.y, c.w, c.h, 0xABCDEF);
        for (int y = c.y; y < c.y + c.h; ++y)
            for (int x = c.x; x < c.x + c.w; ++x)
                if (x >= 0 && y >= 0 && x < want.width && y < want.height) want.Row(y)[x] = 0xABCDEF;
        EXPECT_EQ(got.pixels, want.pixels) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

// A sprite is drawn by OR-ing its black-background copy and then AND-ing its white-background
// copy. Where both sheets hold the background the destination stays; where both hold colour c
// the result is c, whatever was underneath.
TEST(Blit, OrBlackThenAndWhiteIsTransparent) {
    constexpr int w = 6, h = 5;
    Surface black(w, h, 0x000000), white(w, h, 0xFFFFFF);
    const uint32_t colours[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x123456, 0x808080};
    // An L-shaped figure in every colour; the rest of the rectangle is background.
    for (int i = 0; i < 5; ++i) {
        black.Row(i)[1] = white.Row(i)[1] = colours[i];
        black.Row(4)[i + 1] = white.Row(4)[i + 1] = colours[(i + 2) % 5];
    }
    const Surface under = Pattern(w + 4, h + 4, 0x6A);
    Surface dst = under;
    Blit(dst, 2, 2, w, h, black, 0, 0, Rop::Or);
    Blit(dst, 2, 2, w, h, white, 0, 0, Rop::And);
    for (int y = 0; y < dst.height; ++y)
        for (int x = 0; x < dst.width; ++x) {
            const int fx = x - 2, fy = y - 2;
            const bool figure = fx >= 0 && fy >= 0 && fx < w && fy < h && black.At(fx, fy) == white.At(fx, fy);
            EXPECT_EQ(dst.At(x, y), figure ? black.At(fx, fy) : under.At(x, y)) << x << "," << y;
        }
}

}  // namespace
