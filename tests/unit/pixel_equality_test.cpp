// The faster ways some drawing is done must draw exactly what the plain way draws: the one-pass
// transparency rule against its two rectangle copies, and text whose conversions are remembered
// against the same text converted afresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

using plat::Rop;
using plat::Surface;

// Every pixel different, so a pixel that lands in the wrong place shows.
Surface Pattern(int w, int h, uint32_t seed) {
    Surface s(w, h);
    uint32_t v = seed;
    for (uint32_t& p : s.pixels) {
        v = v * 1664525u + 1013904223u;
        p = v >> 8;
    }
    return s;
}

struct Rect {
    int x, y, w, h, sx, sy;
};

// Inside, clipped at every edge of the destination and of the sources, wholly outside, empty.
const std::vector<Rect> kRects = {
    {5, 4, 8, 6, 3, 2},       {0, 0, 20, 16, 0, 0},   {-3, -2, 8, 6, 0, 0},   {15, 12, 9, 9, 0, 0},
    {2, 2, 8, 6, -4, -3},     {0, 0, 10, 10, 18, 14}, {-5, 3, 30, 30, -2, -6}, {-40, 0, 8, 8, 0, 0},
    {0, 0, 8, 8, 40, 0},      {4, 4, 0, 5, 0, 0},     {4, 4, 5, -1, 0, 0},    {0, 0, 64, 64, -20, -20},
};

TEST(BlitOrThenAnd, DrawsWhatTheTwoCopiesDraw) {
    for (const Rect& r : kRects) {
        // Sources larger than the destination, as the sheets are larger than the window.
        const Surface black = Pattern(24, 20, 1), white = Pattern(24, 20, 2);
        Surface expected = Pattern(20, 16, 3), got = expected;
        plat::Blit(expected, r.x, r.y, r.w, r.h, black, r.sx, r.sy, Rop::Or);
        plat::Blit(expected, r.x, r.y, r.w, r.h, white, r.sx, r.sy, Rop::And);
        plat::BlitOrThenAnd(got, r.x, r.y, r.w, r.h, black, white, r.sx, r.sy);
        EXPECT_EQ(got.pixels, expected.pixels) << r.x << "," << r.y << " " << r.w << "x" << r.h << " from " << r.sx
                                               << "," << r.sy;
    }
}

// Sources of two sizes clip differently, and a destination that is also a source changes under
// the first copy: both are still the two copies, one after the other.
TEST(BlitOrThenAnd, UnequalSourcesAndASourceThatIsTheDestination) {
    for (const Rect& r : kRects) {
        const Surface black = Pattern(24, 20, 4), narrow = Pattern(11, 9, 5);
        Surface expected = Pattern(20, 16, 6), got = expected;
        plat::Blit(expected, r.x, r.y, r.w, r.h, black, r.sx, r.sy, Rop::Or);
        plat::Blit(expected, r.x, r.y, r.w, r.h, narrow, r.sx, r.sy, Rop::And);
        plat::BlitOrThenAnd(got, r.x, r.y, r.w, r.h, black, narrow, r.sx, r.sy);
        EXPECT_EQ(got.pixels, expected.pixels) << "unequal sources, rect " << r.x << "," << r.y;

        Surface sameExpected = Pattern(24, 20, 7), sameGot = sameExpected;
        const Surface white = Pattern(24, 20, 8);
        plat::Blit(sameExpected, r.x, r.y, r.w, r.h, sameExpected, r.sx, r.sy, Rop::Or);
        plat::Blit(sameExpected, r.x, r.y, r.w, r.h, white, r.sx, r.sy, Rop::And);
        plat::BlitOrThenAnd(sameGot, r.x, r.y, r.w, r.h, sameGot, white, r.sx, r.sy);
        EXPECT_EQ(sameGot.pixels, sameExpected.pixels) << "destination as source, rect " << r.x << "," << r.y;
    }
}

Surface Drawn(const std::string& bytes) {
    Surface s(120, 30, 0x123456);
    plat::DrawText(s, 2, 2, bytes, plat::Font{plat::Face::Mincho, 20, 400, false}, 0xFFFFFF);
    return s;
}

bool HasInk(const Surface& s) {
    for (uint32_t p : s.pixels)
        if (p == 0xFFFFFF) return true;
    return false;
}

// A lead byte met first where it makes no character (alone at the end, or with a trail that
// makes none) is remembered as a lead byte, and a pair remembered as no character stays its own:
// the same lead byte with a good trail still draws its character, the same each time.
TEST(DrawText, WhatOneStringDecodedNeverChangesAnother) {
    // 0x9F leads the kanji of the second level; nothing else in the tests uses it.
    const std::string lone = "A\x9F", badTrail = "\x9F\x20" "B", kanji = "\x9F\x40";
    const Surface loneFirst = Drawn(lone);
    const Surface badFirst = Drawn(badTrail);
    const Surface kanjiFirst = Drawn(kanji);
    EXPECT_TRUE(HasInk(kanjiFirst));
    EXPECT_EQ(Drawn(lone).pixels, loneFirst.pixels);
    EXPECT_EQ(Drawn(badTrail).pixels, badFirst.pixels);
    EXPECT_EQ(Drawn(kanji).pixels, kanjiFirst.pixels);
    // The bad pair leaves its lead byte's cell blank and draws on from the trail.
    EXPECT_EQ(badFirst.pixels, Drawn("  B").pixels);
    EXPECT_EQ(loneFirst.pixels, Drawn("A").pixels);
}

}  // namespace
