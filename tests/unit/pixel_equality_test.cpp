// The faster ways some drawing is done must draw exactly what the plain way draws: the one-pass
// transparency rule against its two rectangle copies, and text whose conversions are remembered
// against the same text converted afresh.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "sheet_paint.h"

namespace {

using plat::Rop;
using plat::Surface;
using testing_support::Pattern;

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

// A cell built in one pass gives the window and the copy what the copy of the background, each
// part's transparency rule in turn and the copy out give, parts overlapping or not, narrower
// than the cell or not.
TEST(ComposeOver, BuildsWhatTheCopiesAndSpriteRulesBuild) {
    const Surface base = Pattern(64, 48, 11), black = Pattern(96, 80, 12), white = Pattern(96, 80, 13);
    const std::vector<std::vector<plat::SpritePart>> cases = {
        {},
        {{8, 4, 32, 32, 10, 20}},
        {{8, 4, 32, 32, 10, 20}, {8, 4, 32, 32, 40, 3}},
        {{8, 4, 12, 32, 0, 0}, {20, 10, 20, 26, 64, 48}, {8, 30, 32, 6, 5, 5}},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        Surface expectedWindow = Pattern(64, 48, 14), expectedCopy = Pattern(64, 48, 15);
        Surface window = expectedWindow, copy = expectedCopy;
        plat::Blit(expectedCopy, 8, 4, 32, 32, base, 8, 4, Rop::Copy);
        for (const plat::SpritePart& p : cases[k])
            plat::BlitOrThenAnd(expectedCopy, p.x, p.y, p.w, p.h, black, white, p.sx, p.sy);
        plat::Blit(expectedWindow, 8, 4, 32, 32, expectedCopy, 8, 4, Rop::Copy);
        ASSERT_TRUE(plat::ComposeOver(window, copy, 8, 4, 32, 32, base, black, white, cases[k].data(),
                                      int(cases[k].size())));
        EXPECT_EQ(window.pixels, expectedWindow.pixels) << "case " << k;
        EXPECT_EQ(copy.pixels, expectedCopy.pixels) << "case " << k;
    }
}

// Anything it would have to clip, and surfaces that are one another, leave everything as it was.
TEST(ComposeOver, DrawsNothingWhereItWouldHaveToClip) {
    const Surface base = Pattern(64, 48, 21), black = Pattern(96, 80, 22), white = Pattern(96, 80, 23);
    const Surface narrow = Pattern(40, 40, 24);
    struct Case {
        int x, y;
        plat::SpritePart part;
        const Surface* andSource;
    };
    const Case cases[] = {
        {-4, 4, {0, 4, 8, 8, 0, 0}, &white},     // the cell beyond the left edge
        {40, 20, {40, 20, 8, 8, 0, 0}, &white},  // beyond the right and the bottom
        {8, 4, {4, 4, 8, 8, 0, 0}, &white},      // a part outside the cell
        {8, 4, {8, 4, 8, 8, 90, 0}, &white},     // a part beyond the sheets
        {8, 4, {8, 4, 8, 8, -1, 0}, &white},
        {8, 4, {8, 4, 8, 8, 0, 0}, &narrow},     // sheets of two sizes
    };
    for (const Case& c : cases) {
        Surface window = Pattern(64, 48, 25), copy = Pattern(64, 48, 26);
        const Surface windowBefore = window, copyBefore = copy;
        EXPECT_FALSE(plat::ComposeOver(window, copy, c.x, c.y, 32, 32, base, black, *c.andSource, &c.part, 1));
        EXPECT_EQ(window.pixels, windowBefore.pixels);
        EXPECT_EQ(copy.pixels, copyBefore.pixels);
    }
    Surface same = Pattern(64, 48, 27);
    const plat::SpritePart part{8, 4, 8, 8, 0, 0};
    EXPECT_FALSE(plat::ComposeOver(same, same, 8, 4, 32, 32, base, black, white, &part, 1));
}

// Every drawing function gives the surface it writes a new content id; a copy keeps its id.
TEST(ContentId, EveryWriteGivesANewIdAndACopyKeepsIt) {
    Surface s = Pattern(64, 48, 31);
    const Surface other = Pattern(64, 48, 32);
    const std::vector<std::function<void(Surface&)>> writes = {
        [&](Surface& d) { plat::Blit(d, 1, 1, 4, 4, other, 0, 0, Rop::Copy); },
        [&](Surface& d) { plat::Blit(d, 1, 1, 4, 4, other, 0, 0, Rop::Or); },
        [&](Surface& d) { plat::BlitOrThenAnd(d, 1, 1, 4, 4, other, other, 0, 0); },
        [&](Surface& d) { plat::BlitOverOrThenAnd(d, 1, 1, 4, 4, other, other, other, 0, 0); },
        [&](Surface& d) { plat::BlitAndOr(d, 1, 1, 4, 4, other, 0, 0, other, 0, 0, other, 0, 0); },
        [&](Surface& d) { plat::Fill(d, 1, 1, 4, 4, 0x123456); },
        [&](Surface& d) { plat::DrawText(d, 1, 1, "AB", plat::Font{plat::Face::Mincho, 16, 400, false}, 0xFFFFFF); },
    };
    for (size_t k = 0; k < writes.size(); ++k) {
        const uint64_t before = s.contentId;
        writes[k](s);
        EXPECT_NE(s.contentId, before) << "write " << k;
    }
    const Surface copy = s;
    EXPECT_EQ(copy.contentId, s.contentId);
    EXPECT_NE(Surface(4, 4).contentId, Surface(4, 4).contentId);
}

}  // namespace
