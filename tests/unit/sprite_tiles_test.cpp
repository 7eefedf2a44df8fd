// Sprites drawn from the sheets' tiles must be exactly the sprites drawn from the sheets: every
// rectangle, clipped or not, across the tiles' edges or not, and after a sheet has changed.
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"
#include "platform/sprite_blit.h"
#include "sheet_paint.h"

namespace {

using plat::Surface;
using testing_support::Pattern;

struct Rect {
    int x, y, w, h, sx, sy;
};

// Sheets of 100 x 70 pixels: tiles of 32 with a narrow last column and row. Rectangles inside
// one tile, across two and four, into the narrow edge tiles, clipped at every edge of the
// destination and of the sheets, the whole sheet, nothing.
const std::vector<Rect> kRects = {
    {4, 4, 32, 32, 0, 0},     {4, 4, 32, 32, 32, 32},   {3, 5, 32, 32, 16, 8},  {0, 0, 64, 32, 0, 32},
    {7, 2, 28, 30, 68, 38},   {10, 10, 40, 40, 60, 30}, {-6, -3, 32, 32, 5, 5}, {50, 30, 32, 32, 0, 0},
    {2, 2, 20, 20, -7, -9},   {0, 0, 120, 90, 0, 0},    {0, 0, 8, 8, 99, 69},   {0, 0, 8, 8, 100, 0},
    {5, 5, 0, 4, 0, 0},       {5, 5, 4, -2, 0, 0},      {1, 1, 31, 33, 1, 31},  {0, 0, 70, 60, -20, -20},
};

TEST(SpriteTiles, BlitOrThenAndDrawsWhatTheSheetsDraw) {
    const Surface black = Pattern(100, 70, 1), white = Pattern(100, 70, 2);
    plat::SpriteTiles tiles(black, white);
    for (const Rect& r : kRects) {
        Surface expected = Pattern(80, 60, 3), got = expected;
        plat::BlitOrThenAnd(expected, r.x, r.y, r.w, r.h, black, white, r.sx, r.sy);
        plat::BlitOrThenAnd(got, r.x, r.y, r.w, r.h, tiles, r.sx, r.sy);
        EXPECT_EQ(got.pixels, expected.pixels) << r.x << "," << r.y << " " << r.w << "x" << r.h << " from " << r.sx
                                               << "," << r.sy;
    }
}

TEST(SpriteTiles, BlitOverOrThenAndDrawsWhatTheSheetsDraw) {
    const Surface black = Pattern(100, 70, 4), white = Pattern(100, 70, 5), base = Pattern(80, 60, 6);
    plat::SpriteTiles tiles(black, white);
    for (const Rect& r : kRects) {
        Surface expected = Pattern(80, 60, 7), got = expected;
        plat::BlitOverOrThenAnd(expected, r.x, r.y, r.w, r.h, base, black, white, r.sx, r.sy);
        plat::BlitOverOrThenAnd(got, r.x, r.y, r.w, r.h, base, tiles, r.sx, r.sy);
        EXPECT_EQ(got.pixels, expected.pixels) << r.x << "," << r.y << " " << r.w << "x" << r.h << " from " << r.sx
                                               << "," << r.sy;
    }
}

// Parts in one tile, across tiles, overlapping one another, and parts the one pass refuses.
TEST(SpriteTiles, ComposeOverBuildsWhatTheSheetsBuild) {
    const Surface base = Pattern(64, 48, 11), black = Pattern(100, 70, 12), white = Pattern(100, 70, 13);
    plat::SpriteTiles tiles(black, white);
    const std::vector<std::vector<plat::SpritePart>> cases = {
        {},
        {{8, 4, 32, 32, 0, 32}},
        {{8, 4, 32, 32, 10, 20}, {8, 4, 32, 32, 40, 3}},
        {{8, 4, 12, 32, 0, 0}, {20, 10, 20, 26, 64, 38}, {8, 30, 32, 6, 5, 5}},
        {{8, 4, 8, 8, 95, 0}},   // beyond the sheets: nothing is drawn
        {{4, 4, 8, 8, 0, 0}},    // outside the cell: nothing is drawn
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        Surface expectedWindow = Pattern(64, 48, 14), expectedCopy = Pattern(64, 48, 15);
        Surface window = expectedWindow, copy = expectedCopy;
        const bool made = plat::ComposeOver(expectedWindow, expectedCopy, 8, 4, 32, 32, base, black, white,
                                            cases[k].data(), int(cases[k].size()));
        EXPECT_EQ(plat::ComposeOver(window, copy, 8, 4, 32, 32, base, tiles, cases[k].data(), int(cases[k].size())),
                  made)
            << "case " << k;
        EXPECT_EQ(window.pixels, expectedWindow.pixels) << "case " << k;
        EXPECT_EQ(copy.pixels, expectedCopy.pixels) << "case " << k;
    }
}

// A sheet drawn on, written by hand (and marked), or made anew at another size: the next draw
// shows what the sheets hold then, never a tile made before.
TEST(SpriteTiles, FollowEveryChangeOfTheSheets) {
    Surface black = Pattern(100, 70, 21), white = Pattern(100, 70, 22);
    plat::SpriteTiles tiles(black, white);
    auto check = [&](const char* what) {
        for (const Rect& r : kRects) {
            Surface expected = Pattern(80, 60, 23), got = expected;
            plat::BlitOrThenAnd(expected, r.x, r.y, r.w, r.h, black, white, r.sx, r.sy);
            plat::BlitOrThenAnd(got, r.x, r.y, r.w, r.h, tiles, r.sx, r.sy);
            ASSERT_EQ(got.pixels, expected.pixels) << what << ": " << r.x << "," << r.y << " from " << r.sx << ","
                                                   << r.sy;
        }
    };
    check("first");
    plat::Fill(black, 10, 10, 50, 40, 0x00FF00);
    check("after a fill of the OR sheet");
    white.pixels[size_t(40) * 100 + 40] = 0x000000;
    white.MarkWritten();
    check("after a pixel of the AND sheet written by hand");
    black = Pattern(130, 90, 24);
    white = Pattern(130, 90, 25);
    check("after both sheets were made anew, larger");
    white = Pattern(120, 90, 26);
    check("with sheets of two sizes");
    black = Surface();
    check("with an empty sheet");
}

// A destination that is one of the sheets is drawn as the sheets draw it.
TEST(SpriteTiles, ASheetAsTheDestination) {
    Surface expectedBlack = Pattern(100, 70, 31), white = Pattern(100, 70, 32);
    Surface gotBlack = expectedBlack;
    plat::SpriteTiles tiles(gotBlack, white);
    plat::BlitOrThenAnd(expectedBlack, 5, 5, 40, 40, expectedBlack, white, 20, 10);
    plat::BlitOrThenAnd(gotBlack, 5, 5, 40, 40, tiles, 20, 10);
    EXPECT_EQ(gotBlack.pixels, expectedBlack.pixels);
}

}  // namespace

// The copy holds the tiles draws have read, no more: nothing before the first draw, one tile
// for a sprite inside it, four for one across their corner; the same places again after the
// sheets change; and across many blocks of tiles (the play sheets' size) every tile is still
// its own.
TEST(SpriteTiles, HoldsOnlyTheTilesDrawsRead) {
    Surface black = Pattern(1024, 1152, 4);
    const Surface white = Pattern(1024, 1152, 5);
    plat::SpriteTiles tiles(black, white);
    Surface window = Pattern(512, 288, 6);
    EXPECT_EQ(tiles.TilesHeld(), 0);
    plat::BlitOrThenAnd(window, 0, 0, 32, 32, tiles, 64, 96);
    EXPECT_EQ(tiles.TilesHeld(), 1);
    plat::BlitOrThenAnd(window, 0, 0, 32, 32, tiles, 64 + 16, 96 + 16);
    EXPECT_EQ(tiles.TilesHeld(), 4);
    black.Row(100)[70] ^= 0xFFFFFF;  // the sheet changes: the tiles are made again, in place
    black.MarkWritten();
    Surface expected = Pattern(512, 288, 6), got = expected;
    plat::BlitOrThenAnd(expected, 0, 0, 32, 32, black, white, 64, 96);
    plat::BlitOrThenAnd(got, 0, 0, 32, 32, tiles, 64, 96);
    EXPECT_EQ(got.pixels, expected.pixels);
    EXPECT_EQ(tiles.TilesHeld(), 4);
    for (int sy = 0; sy < 1152; sy += 32)
        for (int sx = 0; sx < 1024; sx += 32) {
            Surface want = Pattern(64, 64, 7), drawn = want;
            plat::BlitOrThenAnd(want, 16, 16, 32, 32, black, white, sx, sy);
            plat::BlitOrThenAnd(drawn, 16, 16, 32, 32, tiles, sx, sy);
            ASSERT_EQ(drawn.pixels, want.pixels) << "the tile at " << sx << "," << sy;
        }
    EXPECT_EQ(tiles.TilesHeld(), 32 * 36);
}
