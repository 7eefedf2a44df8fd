// The English edition's pictures: each English sheet in data/en is the Japanese sheet with
// other lettering, pixel for pixel the same outside the listed lettering rectangles and
// different inside every one of them (so a word left Japanese, drawn in the wrong place or
// spilling out of its room shows); the English twins still agree; and the English game shows
// its sheets: the title's menu and the shop's back wall and status strip come from data/en.
//
// When the art moves a word, its rectangle here moves with it: the rectangles are where the
// lettering lies on the final pictures, the union of the Japanese and the English word.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "media/pictures.h"
#include "platform/platform.h"
#include "shell/game_state.h"
#include "shell/scene.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using plat::Language;

const std::string kData = KELPO_DATA_DIR;

struct Rect {
    int x, y, w, h;
    bool Holds(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct Sheet {
    const char* name;
    int key;            // the picture's key for LoadSheet
    int width, height;  // the part of the sheet the picture covers
    std::vector<Rect> lettering;
};

// Every word on every sheet that has words, by sheet.
const std::vector<Rect> kDemo = {
    {745, 117, 57, 14},  // the shop's sign
    {694, 176, 151, 21}, // its noren
    {912, 184, 20, 14},  // the shaved-ice flag
    {73, 252, 365, 22},  // the first caption
    {600, 262, 331, 22}, // the second
    {89, 326, 334, 21},  // the third
    {26, 334, 14, 57},   // the menu tags on the wall
    {72, 334, 14, 89},
    {429, 334, 13, 42},
    {474, 333, 14, 30},
    {650, 440, 236, 22}, // the subtitle under the logo
    {684, 517, 172, 18}, // the menu's three items
    {684, 537, 172, 18},
    {684, 556, 172, 18},
    {24, 581, 174, 19},  // the three lit items
    {24, 601, 174, 19},
    {24, 620, 174, 19},
};
const std::vector<Rect> kStory = {
    {40, 30, 64, 16},     // the calendar's month
    {245, 393, 57, 14},   // the shop's sign
    {192, 456, 156, 22},  // its noren
};
const std::vector<Rect> kEnding = {
    {231, 101, 57, 14},   // the shop's sign on the last evening
    {118, 150, 12, 58},   // the full-house notice
    {181, 160, 148, 21},  // the noren
    {241, 683, 57, 14},   // the sign over the shutter
    {247, 755, 37, 15},   // the paper on the shutter
};
const std::vector<Rect> kMelon = {
    {395, 36, 41, 14},  // the two shouts
    {452, 37, 51, 13},
};
const std::vector<Rect> kChars = {
    {683, 67, 47, 24},    // the cook's welcome, scolding and anger, the call for bowls
    {749, 72, 44, 15},
    {814, 73, 41, 11},
    {871, 70, 52, 11},
    {150, 103, 34, 12},   // the reactions: wrong, slow, unfair, offended, delighted
    {216, 103, 36, 11},
    {269, 102, 37, 12},
    {344, 103, 34, 11},
    {395, 103, 34, 12},
    {10, 874, 13, 12},    // the small shop's wall: lantern, calendar, menu board, three stations,
    {70, 876, 19, 12},    // lantern
    {232, 869, 48, 12},
    {227, 881, 58, 12},
    {332, 874, 14, 15},
    {395, 875, 16, 13},
    {459, 874, 16, 15},
    {490, 874, 13, 12},
    {522, 874, 13, 12},   // the large shop's wall, the same
    {582, 876, 19, 12},
    {744, 869, 48, 12},
    {739, 881, 58, 12},
    {844, 874, 14, 15},
    {907, 875, 16, 13},
    {971, 874, 16, 15},
    {1002, 874, 13, 12},
    {7, 901, 17, 15},     // the entrance curtains
    {514, 903, 13, 12},
    {649, 1093, 18, 12},  // the large shop's shaved-ice flag and cold-noodle board
    {963, 1093, 26, 12},
    {0, 1135, 31, 12},    // the unhappy marks' label on both status strips
    {512, 1135, 31, 12},
};

const Sheet kSheets[] = {
    {"Demo.bmp", 0, 1024, 768, kDemo},    {"Story.bmp", 4, 512, 864, kStory},    {"Ending.bmp", 8, 512, 864, kEnding},
    {"DCharW.bmp", 6, 512, 352, kMelon},  {"DCharB.bmp", 7, 512, 352, kMelon},   {"CharsW.bmp", 1, 1024, 1152, kChars},
    {"CharsB.bmp", 2, 1024, 1152, kChars},
};

// Every picture as the game paints it from its file, in one language.
std::vector<plat::Surface> Pictures(Language language, const std::vector<int>& keys) {
    Simulation sim(kData, language);
    sim.Start();
    std::vector<plat::Surface> out;
    for (int key : keys) {
        out.emplace_back(1024, 1152, 0x123456);
        LoadSheet(out.back(), key);
    }
    for (const std::string& line : sim.backend().log) EXPECT_EQ(line.find(" message "), std::string::npos) << line;
    return out;
}

std::vector<int> Keys() {
    std::vector<int> keys;
    for (const Sheet& s : kSheets) keys.push_back(s.key);
    return keys;
}

TEST(EnglishArt, EachSheetDiffersFromTheJapaneseOnlyInsideItsLetteringAndInsideEveryWord) {
    const std::vector<plat::Surface> ja = Pictures(Language::Japanese, Keys());
    const std::vector<plat::Surface> en = Pictures(Language::English, Keys());
    for (size_t i = 0; i < std::size(kSheets); ++i) {
        const Sheet& sheet = kSheets[i];
        SCOPED_TRACE(sheet.name);
        EXPECT_TRUE(fs::is_regular_file(kData + "/en/" + sheet.name)) << "no English sheet";
        std::vector<int> differing(sheet.lettering.size(), 0);
        int outside = 0;
        for (int y = 0; y < sheet.height; ++y) {
            for (int x = 0; x < sheet.width; ++x) {
                if (ja[i].At(x, y) == en[i].At(x, y)) continue;
                bool inWord = false;
                for (size_t r = 0; r < sheet.lettering.size(); ++r) {
                    if (sheet.lettering[r].Holds(x, y)) {
                        ++differing[r];
                        inWord = true;
                    }
                }
                if (!inWord && ++outside <= 5) ADD_FAILURE() << "differs outside the lettering at (" << x << ", " << y << ")";
            }
        }
        for (size_t r = 0; r < sheet.lettering.size(); ++r) {
            const Rect& w = sheet.lettering[r];
            EXPECT_GT(differing[r], 0) << "the word at (" << w.x << ", " << w.y << ") is the Japanese one";
        }
    }
}

TEST(EnglishArt, TheEnglishTwinsAgreeAndTheWordlessPicturesAreTheJapaneseOnes) {
    const std::vector<plat::Surface> en = Pictures(Language::English, {1, 2, 6, 7});
    for (int pair = 0; pair < 2; ++pair) {
        const plat::Surface &w = en[size_t(2 * pair)], &b = en[size_t(2 * pair + 1)];
        int mismatches = 0;
        for (int y = 0; y < 1152 && mismatches < 5; ++y)
            for (int x = 0; x < 1024 && mismatches < 5; ++x) {
                const uint32_t pw = w.At(x, y), pb = b.At(x, y);
                if (pw != pb && !(pw == 0xFFFFFF && pb == 0x000000)) {
                    ADD_FAILURE() << "English twins " << pair << " differ at (" << x << ", " << y << ")";
                    ++mismatches;
                }
            }
    }
    // Pictures without words have no English copy: the game reads the Japanese file.
    EXPECT_FALSE(fs::exists(kData + "/en/GameOver.bmp"));
    EXPECT_FALSE(fs::exists(kData + "/en/Black.bmp"));
}

// Whether the window's rectangle is the same as the sheet's at (sx, sy).
bool Shows(const plat::Surface& window, const Rect& r, const plat::Surface& sheet, int sx, int sy) {
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            if (window.At(r.x + x, r.y + y) != sheet.At(sx + x, sy + y)) return false;
    return true;
}

TEST(EnglishArt, TheEnglishTitleShowsTheEnglishMenu) {
    const std::vector<plat::Surface> ja = Pictures(Language::Japanese, {0});
    const std::vector<plat::Surface> en = Pictures(Language::English, {0});
    testing_support::TempDir dir;
    fs::copy(kData, dir.path(), fs::copy_options::recursive);
    Simulation sim(dir.path(), Language::English);
    sim.Start();
    while (sim.ticks() < 61) sim.Tick();
    ASSERT_EQ(G.CurrentScene, TitleMenu);
    // The menu with its first item lit: the lit row over the menu's own picture.
    const plat::Surface& window = plat::Window();
    EXPECT_TRUE(Shows(window, {148, 228, 220, 20}, en[0], 0, 580));
    EXPECT_TRUE(Shows(window, {148, 248, 220, 40}, en[0], 660, 536));
    EXPECT_FALSE(Shows(window, {148, 248, 220, 40}, ja[0], 660, 536));
    // The rest of the title screen, the logo's subtitle included.
    EXPECT_TRUE(Shows(window, {0, 0, 512, 228}, en[0], 512, 288));
}

TEST(EnglishArt, TheEnglishShopShowsItsSignsAndTheStatusStripsLabel) {
    const std::vector<plat::Surface> ja = Pictures(Language::Japanese, {1});
    const std::vector<plat::Surface> en = Pictures(Language::English, {1});
    testing_support::TempDir dir;
    fs::copy(kData, dir.path(), fs::copy_options::recursive);
    Simulation sim(dir.path(), Language::English);
    sim.Start(1);
    sim.Deliver({sim.ticks(), plat::ScriptEvent::KeyDown, plat::vk::Space});
    for (int k = 0; k < 400 && G.CurrentScene != ShopPlay; ++k) sim.Tick();
    ASSERT_EQ(G.CurrentScene, ShopPlay);
    const plat::Surface& window = plat::Window();
    // Day 1 is in the small shop: its calendar, the station signs past the cook's walkway and the
    // unhappy marks' label, as the English sheet has them.
    for (const Rect& r : {Rect{64, 0, 32, 30}, Rect{290, 0, 222, 30}, Rect{0, 266, 31, 20}}) {
        SCOPED_TRACE("at (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ")");
        EXPECT_TRUE(Shows(window, r, en[0], r.x, 864 + r.y));
        EXPECT_FALSE(Shows(window, r, ja[0], r.x, 864 + r.y));
    }
}

// The unhappy marks' label sits between the strip's left edge and the first mark (column 32)
// with clear columns on both sides, in English as in Japanese: its ink (whatever is not the
// strip's panel colour in rows 266 .. 286, left of the mark) stays within columns 4 .. 27, on the
// small shop's strip and on the large one's.
TEST(EnglishArt, TheUnhappyMarksLabelKeepsClearOfTheStripsEdgeAndTheFirstMark) {
    for (Language language : {Language::Japanese, Language::English}) {
        const plat::Surface sheet = Pictures(language, {1})[0];
        for (int strip : {0, 512}) {
            SCOPED_TRACE(std::string(language == Language::English ? "English" : "Japanese") + " strip at " +
                         std::to_string(strip));
            const uint32_t panel = sheet.At(strip + 1, 864 + 268);
            int first = 32, last = -1;
            for (int y = 864 + 266; y <= 864 + 286; ++y)
                for (int x = 0; x < 31; ++x)
                    if (sheet.At(strip + x, y) != panel) {
                        first = std::min(first, x);
                        last = std::max(last, x);
                    }
            EXPECT_GE(first, 4);
            EXPECT_LE(last, 27);
            EXPECT_GT(last - first, 10) << "no label";
        }
    }
}

}  // namespace
