// Rectangle copies and fills on 32-bit surfaces, shared by both backends. Every drawing the game
// does is one of these, so they clip exactly as the platform's rectangle copy does and handle a
// copy of a surface onto itself (the shutters move the window's own columns). What they change
// on the window they note (NoteWindowChanged), so that the real window presents only that.
#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "platform/sprite_blit.h"

namespace plat {

namespace {

// Clips a rectangle copy from src to dst as the platform's rectangle copy does: against the
// source, moving the destination with it, then against the destination. False when nothing is
// left.
bool ClipToBoth(const Surface& dst, const Surface& src, int& x, int& y, int& w, int& h, int& sx, int& sy) {
    if (w <= 0 || h <= 0 || dst.Empty() || src.Empty()) return false;
    if (sx < 0) { x -= sx; w += sx; sx = 0; }
    if (sy < 0) { y -= sy; h += sy; sy = 0; }
    if (x < 0) { sx -= x; w += x; x = 0; }
    if (y < 0) { sy -= y; h += y; y = 0; }
    w = std::min({w, src.width - sx, dst.width - x});
    h = std::min({h, src.height - sy, dst.height - y});
    return w > 0 && h > 0;
}

// What every function here does once it knows the rectangle it writes: the surface gets a new
// content id, and a change on the window is noted.
void Written(Surface& dst, int x, int y, int w, int h) {
    dst.MarkWritten();
    if (&dst == &Window()) NoteWindowChanged(x, y, w, h);
}

}  // namespace

void Blit(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, Rop rop) {
    if (!ClipToBoth(dst, src, x, y, w, h, sx, sy)) return;
    Written(dst, x, y, w, h);

    const bool same = &dst == &src;
    // Whole rows of two surfaces of one width lie end to end: one copy of the block (a repaint
    // copies the whole picture so), which memmove makes safe on the same surface too.
    if (rop == Rop::Copy && x == 0 && sx == 0 && w == dst.width && w == src.width) {
        std::memmove(dst.Row(y), src.Row(sy), size_t(w) * size_t(h) * sizeof(uint32_t));
        return;
    }

    // Same surface, destination below the source: walk rows bottom-up so no source row is
    // overwritten before it is read. memmove handles the overlap within a row.
    const bool upward = same && y > sy;
    // Same rows, destination to the right of the source: walk each row right to left.
    const bool backward = same && y == sy && x > sx;
    for (int i = 0; i < h; ++i) {
        const int row = upward ? h - 1 - i : i;
        uint32_t* d = dst.Row(y + row) + x;
        const uint32_t* s = src.Row(sy + row) + sx;
        switch (rop) {
        case Rop::Copy:
            // A sprite's 32 pixels from another surface (play erases every moving sprite so):
            // a copy of a known size, made in place instead of a call.
            if (w == 32 && !same) std::memcpy(d, s, 32 * sizeof(uint32_t));
            else std::memmove(d, s, size_t(w) * sizeof(uint32_t));
            break;
        case Rop::Or:
            if (backward) {
                for (int k = w - 1; k >= 0; --k) d[k] |= s[k];
            } else {
                for (int k = 0; k < w; ++k) d[k] |= s[k];
            }
            break;
        case Rop::And:
            if (backward) {
                for (int k = w - 1; k >= 0; --k) d[k] &= s[k];
            } else {
                for (int k = 0; k < w; ++k) d[k] &= s[k];
            }
            break;
        }
    }
}

void BlitOrThenAnd(Surface& dst, int x, int y, int w, int h, const Surface& orSource, const Surface& andSource, int sx,
                   int sy) {
    // Both copies clip alike only when the sources are the same size, and one pass reads each
    // source as it was only when neither is the destination; otherwise the two copies are made.
    if (&dst == &orSource || &dst == &andSource || orSource.width != andSource.width ||
        orSource.height != andSource.height) {
        Blit(dst, x, y, w, h, orSource, sx, sy, Rop::Or);
        Blit(dst, x, y, w, h, andSource, sx, sy, Rop::And);
        return;
    }
    if (!ClipToBoth(dst, orSource, x, y, w, h, sx, sy)) return;
    Written(dst, x, y, w, h);
    for (int row = 0; row < h; ++row) {
        uint32_t* d = dst.Row(y + row) + x;
        const uint32_t* o = orSource.Row(sy + row) + sx;
        const uint32_t* a = andSource.Row(sy + row) + sx;
        for (int k = 0; k < w; ++k) d[k] = (d[k] | o[k]) & a[k];
    }
}

void BlitOverOrThenAnd(Surface& dst, int x, int y, int w, int h, const Surface& base, const Surface& orSource,
                       const Surface& andSource, int sx, int sy) {
    // One pass only when both copies would write the very same rectangle, wholly inside every
    // surface, and no source is the destination; otherwise the two copies are made.
    const bool inside = w > 0 && h > 0 && x >= 0 && y >= 0 && sx >= 0 && sy >= 0 && x + w <= dst.width &&
                        y + h <= dst.height && x + w <= base.width && y + h <= base.height &&
                        sx + w <= orSource.width && sy + h <= orSource.height && sx + w <= andSource.width &&
                        sy + h <= andSource.height;
    if (!inside || &dst == &base || &dst == &orSource || &dst == &andSource) {
        Blit(dst, x, y, w, h, base, x, y, Rop::Copy);
        BlitOrThenAnd(dst, x, y, w, h, orSource, andSource, sx, sy);
        return;
    }
    Written(dst, x, y, w, h);
    for (int row = 0; row < h; ++row) {
        uint32_t* __restrict d = dst.Row(y + row) + x;
        const uint32_t* __restrict b = base.Row(y + row) + x;
        const uint32_t* __restrict o = orSource.Row(sy + row) + sx;
        const uint32_t* __restrict a = andSource.Row(sy + row) + sx;
        for (int k = 0; k < w; ++k) d[k] = (b[k] | o[k]) & a[k];
    }
}

void BlitAndOr(Surface& dst, int x, int y, int w, int h, const Surface& base, int bx, int by, const Surface& andSource,
               int ax, int ay, const Surface& orSource, int ox, int oy) {
    if (w <= 0 || h <= 0) return;
    auto inside = [w, h](const Surface& s, int sx, int sy) {
        return sx >= 0 && sy >= 0 && sx <= s.width - w && sy <= s.height - h;
    };
    if (!inside(dst, x, y) || !inside(base, bx, by) || !inside(andSource, ax, ay) || !inside(orSource, ox, oy)) return;
    if (&dst == &base || &dst == &andSource || &dst == &orSource) return;
    Written(dst, x, y, w, h);
    for (int row = 0; row < h; ++row) {
        uint32_t* __restrict d = dst.Row(y + row) + x;
        const uint32_t* __restrict b = base.Row(by + row) + bx;
        const uint32_t* __restrict a = andSource.Row(ay + row) + ax;
        const uint32_t* __restrict o = orSource.Row(oy + row) + ox;
        for (int k = 0; k < w; ++k) d[k] = (b[k] & a[k]) | o[k];
    }
}

namespace {

// The rows of ComposeOver, W pixels wide (0: w of them), kept in `row` while the parts are laid
// over them.
template <int W>
void ComposeRows(Surface& dst, Surface& copy, int x, int y, int w, int h, const Surface& base,
                 const Surface& orSource, const Surface& andSource, const SpritePart* parts, int count) {
    if constexpr (W > 0) w = W;
    uint32_t row[kClientWidth];
    for (int r = y; r < y + h; ++r) {
        std::memcpy(row, base.Row(r) + x, size_t(w) * sizeof(uint32_t));
        for (int i = 0; i < count; ++i) {
            const SpritePart& p = parts[i];
            if (r < p.y || r >= p.y + p.h) continue;
            uint32_t* __restrict d = row + (p.x - x);
            const uint32_t* __restrict o = orSource.Row(p.sy + (r - p.y)) + p.sx;
            const uint32_t* __restrict a = andSource.Row(p.sy + (r - p.y)) + p.sx;
            if (W > 0 && p.w == W) {
                for (int k = 0; k < W; ++k) d[k] = (d[k] | o[k]) & a[k];
            } else {
                for (int k = 0; k < p.w; ++k) d[k] = (d[k] | o[k]) & a[k];
            }
        }
        std::memcpy(dst.Row(r) + x, row, size_t(w) * sizeof(uint32_t));
        std::memcpy(copy.Row(r) + x, row, size_t(w) * sizeof(uint32_t));
    }
}

// Whether ComposeOver can make its one pass: see platform.h.
bool ComposeOverFits(const Surface& dst, const Surface& copy, int x, int y, int w, int h, const Surface& base,
                     const Surface& orSource, const Surface& andSource, const SpritePart* parts, int count) {
    auto inside = [](const Surface& s, int sx, int sy, int sw, int sh) {
        return sw > 0 && sh > 0 && sx >= 0 && sy >= 0 && sx <= s.width - sw && sy <= s.height - sh;
    };
    if (w > kClientWidth || !inside(dst, x, y, w, h) || !inside(copy, x, y, w, h) || !inside(base, x, y, w, h))
        return false;
    if (orSource.width != andSource.width || orSource.height != andSource.height) return false;
    const Surface* all[] = {&dst, &copy, &base, &orSource, &andSource};
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            if (all[i] == all[j] && !(i == 3 && j == 4)) return false;
    for (int i = 0; i < count; ++i) {
        const SpritePart& p = parts[i];
        if (!inside(orSource, p.sx, p.sy, p.w, p.h) || p.x < x || p.y < y || p.x + p.w > x + w || p.y + p.h > y + h)
            return false;
    }
    return true;
}

}  // namespace

bool ComposeOver(Surface& dst, Surface& copy, int x, int y, int w, int h, const Surface& base,
                 const Surface& orSource, const Surface& andSource, const SpritePart* parts, int count) {
    if (!ComposeOverFits(dst, copy, x, y, w, h, base, orSource, andSource, parts, count)) return false;
    Written(dst, x, y, w, h);
    Written(copy, x, y, w, h);
    if (w == 32) ComposeRows<32>(dst, copy, x, y, w, h, base, orSource, andSource, parts, count);
    else ComposeRows<0>(dst, copy, x, y, w, h, base, orSource, andSource, parts, count);
    return true;
}

// ---- The same draws from the sheets' tiles (sprite_blit.h) ----------------------------------

namespace {

// w pixels from s to d, rows of two different surfaces. A cell's 32 pixels, the usual row, are a
// copy of a known size made in place: the compiler's copy of a row of any width starts slowly.
inline void CopyRow(uint32_t* __restrict d, const uint32_t* __restrict s, int w) {
    if (w == SpriteTiles::kTile) std::memcpy(d, s, SpriteTiles::kTile * sizeof(uint32_t));
    else std::memcpy(d, s, size_t(w) * sizeof(uint32_t));
}

// The sprite rule over the w x h rectangle at d (rows `stride` pixels apart) from (sx, sy) of the
// sheets, piece by piece: each piece lies in one tile, whose rows are read one after the other.
// Over: each pixel is (b's pixel | OR pixel) & AND pixel, b's rows `baseStride` apart (the
// background under a sprite drawn again); otherwise (d's pixel | OR pixel) & AND pixel.
template <bool Over>
void OrThenAndRect(uint32_t* d, size_t stride, const uint32_t* b, size_t baseStride, SpriteTiles& tiles, int sx,
                   int sy, int w, int h) {
    constexpr int T = SpriteTiles::kTile;
    for (int row = 0; row < h;) {
        const int band = std::min(h - row, T - (sy + row) % T);
        for (int col = 0; col < w;) {
            const int run = std::min(w - col, T - (sx + col) % T);
            const uint32_t* t = tiles.At(sx + col, sy + row);
            uint32_t* out = d + size_t(row) * stride + size_t(col);
            const uint32_t* in = Over ? b + size_t(row) * baseStride + size_t(col) : out;
            for (int r = 0; r < band; ++r) {
                uint32_t* __restrict o = out;
                const uint32_t* __restrict p = t;
                if constexpr (Over) {
                    const uint32_t* __restrict q = in;
                    if (run == T) {
                        for (int k = 0; k < T; ++k) o[k] = (q[k] | p[k]) & p[k + T];
                    } else {
                        for (int k = 0; k < run; ++k) o[k] = (q[k] | p[k]) & p[k + T];
                    }
                    in += baseStride;
                } else {
                    if (run == T) {
                        for (int k = 0; k < T; ++k) o[k] = (o[k] | p[k]) & p[k + T];
                    } else {
                        for (int k = 0; k < run; ++k) o[k] = (o[k] | p[k]) & p[k + T];
                    }
                }
                out += stride;
                t += 2 * T;
            }
            col += run;
        }
        row += band;
    }
}

}  // namespace

void BlitOrThenAnd(Surface& dst, int x, int y, int w, int h, SpriteTiles& tiles, int sx, int sy) {
    const Surface& orSource = tiles.OrSource();
    const Surface& andSource = tiles.AndSource();
    if (&dst == &orSource || &dst == &andSource || !tiles.Ready()) {
        BlitOrThenAnd(dst, x, y, w, h, orSource, andSource, sx, sy);
        return;
    }
    if (!ClipToBoth(dst, orSource, x, y, w, h, sx, sy)) return;
    Written(dst, x, y, w, h);
    OrThenAndRect<false>(dst.Row(y) + x, size_t(dst.width), nullptr, 0, tiles, sx, sy, w, h);
}

void BlitOverOrThenAnd(Surface& dst, int x, int y, int w, int h, const Surface& base, SpriteTiles& tiles, int sx,
                       int sy) {
    const Surface& orSource = tiles.OrSource();
    const Surface& andSource = tiles.AndSource();
    const bool inside = w > 0 && h > 0 && x >= 0 && y >= 0 && sx >= 0 && sy >= 0 && x + w <= dst.width &&
                        y + h <= dst.height && x + w <= base.width && y + h <= base.height &&
                        sx + w <= orSource.width && sy + h <= orSource.height && sx + w <= andSource.width &&
                        sy + h <= andSource.height;
    if (!inside || &dst == &base || &dst == &orSource || &dst == &andSource || !tiles.Ready()) {
        BlitOverOrThenAnd(dst, x, y, w, h, base, orSource, andSource, sx, sy);
        return;
    }
    Written(dst, x, y, w, h);
    OrThenAndRect<true>(dst.Row(y) + x, size_t(dst.width), base.Row(y) + x, size_t(base.width), tiles, sx, sy, w, h);
}

bool ComposeOver(Surface& dst, Surface& copy, int x, int y, int w, int h, const Surface& base, SpriteTiles& tiles,
                 const SpritePart* parts, int count) {
    const Surface& orSource = tiles.OrSource();
    const Surface& andSource = tiles.AndSource();
    if (!ComposeOverFits(dst, copy, x, y, w, h, base, orSource, andSource, parts, count)) return false;
    if (!tiles.Ready()) return ComposeOver(dst, copy, x, y, w, h, base, orSource, andSource, parts, count);
    Written(dst, x, y, w, h);
    Written(copy, x, y, w, h);
    // The base, then each part in turn over the whole rectangle of dst, which stays in the cache
    // meanwhile: every pixel sees the same rules in the same order as row by row.
    for (int r = y; r < y + h; ++r) CopyRow(dst.Row(r) + x, base.Row(r) + x, w);
    for (int i = 0; i < count; ++i) {
        const SpritePart& p = parts[i];
        OrThenAndRect<false>(dst.Row(p.y) + p.x, size_t(dst.width), nullptr, 0, tiles, p.sx, p.sy, p.w, p.h);
    }
    for (int r = y; r < y + h; ++r) CopyRow(copy.Row(r) + x, dst.Row(r) + x, w);
    return true;
}

void Fill(Surface& dst, int x, int y, int w, int h, uint32_t colour) {
    if (x < 0) { w += x; x = 0; }
    if (y < 0) { h += y; y = 0; }
    w = std::min(w, dst.width - x);
    h = std::min(h, dst.height - y);
    if (w <= 0 || h <= 0) return;
    Written(dst, x, y, w, h);
    for (int r = 0; r < h; ++r) std::fill_n(dst.Row(y + r) + x, w, colour & 0xFFFFFFu);
}

}  // namespace plat
