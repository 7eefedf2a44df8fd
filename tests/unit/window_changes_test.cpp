// What the drawing functions note as changed on the window: the real window presents only when
// something is noted and uploads only what is, so a draw that changes the window without being
// noted would never be seen, and one noted too widely costs a present for nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

using plat::Rect;
using plat::Rop;
using plat::Surface;

// Copies the noted rectangles out of the live list, so the result stays as it was when later draws
// add to that list or ClearWindowChanges empties it. Just the first `count` entries are read.
std::vector<Rect> Noted() {
    const plat::WindowChanges& c = plat::ChangedOnWindow();
    return std::vector<Rect>(c.rects, c.rects + c.count);
}

// Turns a list into one string, so a failed comparison prints readable rectangles. Two 8 x 8 notes
// at x 0 and x 100 give "(0,0 8x8)(100,0 8x8)". Order counts: the same rectangles noted in another
// order make a different string.
std::string Show(const std::vector<Rect>& rects) {
    std::string s;
    for (const Rect& r : rects) {
        // Four ints of at most 11 characters, five fixed characters and the ending NUL need 50
        // bytes, so no rectangle is cut short.
        char one[64];
        std::snprintf(one, sizeof one, "(%d,%d %dx%d)", r.x, r.y, r.w, r.h);
        s += one;
    }
    return s.empty() ? "nothing" : s;
}

// Sources for the copies, and targets for the cases that must note nothing. The background is 321
// rows high, taller than the window, so a copy from row 300 has 21 rows left to give.
struct Surfaces {
    Surface sheet{1024, 1152, 0xFFFFFF};
    Surface black{1024, 1152, 0};
    Surface background{512, 321, 0x336699};
};

// One drawing action and the exact list it must leave, in the order noted, when it starts from an
// empty list.
struct DrawCase {
    const char* what;
    std::function<void(Surfaces&)> draw;
    std::vector<Rect> noted;
};

// At height 16 each text byte takes 8 pixels: "DAY 1" is 5 bytes and 40 wide, and two double-byte
// characters are 4 bytes and 32 wide.
const plat::Font kMincho{plat::Face::Mincho, 16, 400, false};

TEST(WindowChanges, EachDrawingCallNotesWhatItChangesOnTheWindowOnly) {
    Surface& win = plat::Window();
    // The expected rectangles are already clipped. A 32 x 32 copy to (-8, 270) keeps x 0 to 23 and
    // y 270 to 287, so 24 x 18. A source starting at x -4 has no pixels for the first four
    // columns, so the target moves from x 10 to 14 and narrows to 28.
    const std::vector<DrawCase> cases = {
        {"a copy of a sprite cell", [&](Surfaces& s) { plat::Blit(win, 64, 32, 32, 32, s.sheet, 0, 0, Rop::Copy); },
         {{64, 32, 32, 32}}},
        {"OR and AND", [&](Surfaces& s) {
             // OR with zeros and AND with 0xFFFFFF leave the colours as they were, yet both are
             // noted: a note follows the rectangle drawn, not a comparison of pixels. The two
             // cells lie apart, so they stay two entries.
             plat::Blit(win, 0, 0, 8, 8, s.black, 0, 0, Rop::Or);
             plat::Blit(win, 100, 0, 8, 8, s.sheet, 0, 0, Rop::And);
         },
         {{0, 0, 8, 8}, {100, 0, 8, 8}}},
        {"a copy over the window's left and bottom edges",
         [&](Surfaces& s) { plat::Blit(win, -8, 270, 32, 32, s.sheet, 0, 0, Rop::Copy); }, {{0, 270, 24, 18}}},
        {"a copy whose source starts left of its surface",
         [&](Surfaces& s) { plat::Blit(win, 10, 10, 32, 32, s.sheet, -4, 0, Rop::Copy); }, {{14, 10, 28, 32}}},
        {"a copy of a source rectangle cut short by the source",
         [&](Surfaces& s) { plat::Blit(win, 0, 0, 512, 288, s.background, 0, 300, Rop::Copy); }, {{0, 0, 512, 21}}},
        {"a copy wholly outside the window",
         [&](Surfaces& s) { plat::Blit(win, 512, 0, 32, 32, s.sheet, 0, 0, Rop::Copy); }, {}},
        {"a copy of nothing", [&](Surfaces& s) { plat::Blit(win, 5, 5, 0, 32, s.sheet, 0, 0, Rop::Copy); }, {}},
        {"the window onto itself (a shutter step)",
         [&](Surfaces&) { plat::Blit(win, 16, 0, 240, 288, win, 0, 0, Rop::Copy); }, {{16, 0, 240, 288}}},
        {"the whole background", [&](Surfaces& s) { plat::Blit(win, 0, 0, 512, 288, s.background, 0, 0, Rop::Copy); },
         {{0, 0, 512, 288}}},
        {"a sprite through the transparency rule",
         [&](Surfaces& s) { plat::BlitOrThenAnd(win, 500, 280, 32, 32, s.black, s.sheet, 64, 64); },
         {{500, 280, 12, 8}}},
        {"the transparency rule with a window source (two copies)",
         [&](Surfaces& s) { plat::BlitOrThenAnd(win, 40, 40, 16, 16, win, s.sheet, 0, 0); }, {{40, 40, 16, 16}}},
        {"a fill", [&](Surfaces&) { plat::Fill(win, 300, 10, 50, 20, 0); }, {{300, 10, 50, 20}}},
        {"a fill over the top-left corner", [&](Surfaces&) { plat::Fill(win, -10, -10, 20, 30, 0); },
         {{0, 0, 10, 20}}},
        {"a fill outside", [&](Surfaces&) { plat::Fill(win, 0, 288, 512, 33, 0); }, {}},
        {"opaque text: its whole box",
         [&](Surfaces&) { plat::DrawText(win, 100, 200, "DAY 1", kMincho, 0xFFFFFF, 0u); }, {{100, 200, 40, 16}}},
        {"transparent text: its box",
         [&](Surfaces&) { plat::DrawText(win, 10, 20, "\x82\xa0\x82\xa2", kMincho, 0xFFFFFF); },
         {{10, 20, 32, 16}}},
        {"text running off the right edge",
         [&](Surfaces&) { plat::DrawText(win, 496, 0, "ABCD", kMincho, 0xFFFFFF, 0u); }, {{496, 0, 16, 16}}},
        {"an empty line, even opaque", [&](Surfaces&) { plat::DrawText(win, 0, 0, "", kMincho, 0xFFFFFF, 0u); }, {}},
        {"the same cell erased and drawn again: once",
         [&](Surfaces& s) {
             plat::Blit(win, 96, 64, 32, 32, s.background, 96, 64, Rop::Copy);
             plat::BlitOrThenAnd(win, 96, 64, 32, 32, s.black, s.sheet, 0, 0);
         },
         {{96, 64, 32, 32}}},
        {"a sprite erased and drawn where it stands, in one pass",
         [&](Surfaces& s) { plat::BlitOverOrThenAnd(win, 96, 64, 32, 32, s.background, s.black, s.sheet, 0, 0); },
         {{96, 64, 32, 32}}},
        {"the same at the window's edge (two copies)",
         [&](Surfaces& s) { plat::BlitOverOrThenAnd(win, 496, 64, 32, 32, s.background, s.black, s.sheet, 0, 0); },
         {{496, 64, 16, 32}}},
        {"a band of the story's frame: picture, shadow and text in one pass",
         [&](Surfaces& s) { plat::BlitAndOr(win, 1, 30, 511, 25, s.sheet, 1, 30, s.sheet, 0, 29, s.black, 1, 30); },
         {{1, 30, 511, 25}}},
        {"a balloon over the cell drawn before it: the balloon",
         [&](Surfaces& s) {
             // The reverse of a repeated cell: here the later rectangle contains the earlier one,
             // which must be absorbed rather than stay as a second entry.
             plat::Blit(win, 96, 64, 32, 32, s.background, 96, 64, Rop::Copy);
             plat::Blit(win, 96, 64, 64, 32, s.sheet, 0, 0, Rop::Copy);
         },
         {{96, 64, 64, 32}}},
        // Drawing anywhere else changes nothing the player sees.
        {"every kind of drawing on the other surfaces",
         [&](Surfaces& s) {
             // These coordinates would fit the window too, so a function that noted without
             // checking its target surface would fail here.
             plat::Blit(s.background, 0, 0, 512, 288, s.sheet, 0, 0, Rop::Copy);
             plat::Blit(s.sheet, 0, 0, 32, 32, s.black, 0, 0, Rop::Or);
             plat::BlitOrThenAnd(s.background, 0, 0, 32, 32, s.black, s.sheet, 0, 0);
             plat::Fill(s.black, 0, 0, 512, 313, 0);
             plat::DrawText(s.background, 0, 288, "STORY", plat::Font{plat::Face::Gothic, 25, 400, false}, 0, 0xFFFFFFu);
         },
         {}},
        {"the window copied onto another surface",
         [&](Surfaces& s) { plat::Blit(s.background, 0, 0, 512, 288, win, 0, 0, Rop::Copy); }, {}},
    };
    // One set serves all the cases, and some of them draw into it. That does no harm, because the
    // checks compare rectangles and never the pixels.
    Surfaces s;
    for (const DrawCase& c : cases) {
        // Without this, notes from the previous case would join or absorb those of the current
        // one.
        plat::ClearWindowChanges();
        c.draw(s);
        const std::vector<Rect> noted = Noted();
        EXPECT_EQ(Show(noted), Show(c.noted)) << c.what;
        // Any() is checked apart from the list, since the two must agree on whether there is
        // something to present.
        EXPECT_EQ(plat::ChangedOnWindow().Any(), !c.noted.empty()) << c.what;
    }
    plat::ClearWindowChanges();
    EXPECT_FALSE(plat::ChangedOnWindow().Any());
}

// More rectangles than there are places: the list stays full and still covers every pixel that
// was drawn, and nothing outside the rectangles' bounds.
TEST(WindowChanges, MoreRectanglesThanPlacesStillCoverEverythingDrawn) {
    plat::ClearWindowChanges();
    std::vector<Rect> drawn;
    for (int i = 0; i < 100; ++i) {
        // Sixteen columns 32 apart and rows 40 apart, shifted down by 0 to 2 pixels. Each
        // rectangle is 20 x 12, so none touch and none reach the window's edge; i = 99 gives (96,
        // 240).
        const Rect r{(i % 16) * 32, (i / 16) * 40 + (i % 3), 20, 12};
        drawn.push_back(r);
        plat::Fill(plat::Window(), r.x, r.y, r.w, r.h, 0x123456);
    }
    const std::vector<Rect> noted = Noted();
    // Exactly full, not merely within the limit: merging further than the lack of places demands
    // would leave fewer entries.
    EXPECT_EQ(int(noted.size()), plat::WindowChanges::kMax);
    // Right and bottom edges are exclusive, and one rectangle holding the pixel is enough, so
    // overlaps among the noted ones are allowed.
    auto covered = [&](int x, int y) {
        for (const Rect& r : noted)
            if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return true;
        return false;
    };
    for (const Rect& r : drawn)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) ASSERT_TRUE(covered(x, y)) << x << "," << y;
    // Overlaps count twice, so the sum can exceed the area really covered. The drawing itself is
    // 100 x 240 = 24000 pixels, against a limit of 512 x 288 / 2 = 73728.
    int64_t notedArea = 0;
    for (const Rect& r : noted) notedArea += int64_t(r.w) * r.h;
    EXPECT_LT(notedArea, int64_t(plat::kClientWidth) * plat::kClientHeight / 2) << "merged far too widely";
    plat::ClearWindowChanges();
}

// Code that writes the window's pixels itself notes them the same way, clipped.
TEST(WindowChanges, NotingByHandIsClippedToTheWindow) {
    plat::ClearWindowChanges();
    // x runs from 500 to 600 and is cut at 512, leaving 12; y runs from -5 to 5 and is cut at 0,
    // leaving 5.
    plat::NoteWindowChanged(500, -5, 100, 10);
    plat::NoteWindowChanged(-2147483647, 0, 2147483647, 10);  // ends at x = 0: nothing
    // A negative width counts as empty; it is not turned round into a rectangle to the left.
    plat::NoteWindowChanged(10, 10, -5, 5);
    EXPECT_EQ(Show(Noted()), Show({{500, 0, 12, 5}}));
    plat::ClearWindowChanges();
}

// The count of notes says, to the cell of the floor's grid, whether anything was written on a
// rectangle of the window since a given note; clearing the list for a present forgets nothing.
TEST(WindowChanges, WrittenSinceSaysWhetherANoteTouchedTheRectangleAfterTheSerial) {
    plat::NoteWindowChanged(64, 64, 32, 32);
    // Taken after the first note, so that note is not "since" this serial even though it covers
    // the very rectangle asked about.
    const uint64_t serial = plat::WindowWriteSerial();
    EXPECT_FALSE(plat::WindowWrittenSince(serial, 64, 64, 32, 32));
    plat::ClearWindowChanges();
    plat::NoteWindowChanged(200, 200, 8, 8);               // another cell
    plat::NoteWindowChanged(-50, 0, 20, 20);               // wholly outside the window
    EXPECT_FALSE(plat::WindowWrittenSince(serial, 64, 64, 32, 32));
    // The rectangle spans 190 to 209 and so meets the note at 200, which must still be known
    // although the query before it found nothing elsewhere.
    EXPECT_TRUE(plat::WindowWrittenSince(serial, 190, 190, 20, 20));
    EXPECT_FALSE(plat::WindowWrittenSince(serial, -100, -100, 50, 50));  // outside: nothing there
    // 95 is the last row and column of the cell that starts at 64, so this tests its far corner.
    plat::NoteWindowChanged(95, 95, 1, 1);                 // one pixel of the cell
    EXPECT_TRUE(plat::WindowWrittenSince(serial, 64, 64, 32, 32));
    // Pixels 90 and 91 were not written themselves; they share the cell with 95, so the answer may
    // be yes for an untouched pixel but must not be no for a written one.
    EXPECT_TRUE(plat::WindowWrittenSince(serial, 90, 90, 2, 2));  // a cell counts whole
    // With the current serial nothing is newer, so even the whole window reports no write.
    EXPECT_FALSE(plat::WindowWrittenSince(plat::WindowWriteSerial(), 0, 0, plat::kClientWidth, plat::kClientHeight));
    plat::ClearWindowChanges();
}

}  // namespace
