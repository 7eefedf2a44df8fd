// The generated data directory: every file the game asks for is there, the game's own readers
// take it without a message, the twin sheets agree pixel for pixel, every text decodes and has
// the line count its screen shows, and the generator writes the same bytes on every run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "media/pictures.h"
#include "platform/platform.h"
#include "shell/game_state.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;

const std::string kData = KELPO_DATA_DIR;

TEST(GeneratedData, EveryFileTheGameAsksForIsThere) {
    std::vector<std::string> names = {
        "Demo.bmp",     "Black.bmp",   "CharsW.bmp",   "CharsB.bmp",  "DCharW.bmp",   "DCharB.bmp",
        "Story.bmp",    "GameOver.bmp", "Ending.bmp",  "Story.txt",   "Ending1.txt",  "Ending2.txt",
        "SaveData.txt", "ReadMe.txt",  "Kelpo.html",   "Jyu.wav",     "Pon.wav",      "Kan.wav",
        "GaraGara.wav", "Zan.wav",     "Doon.wav",     "Tyarin.wav",  "Bi.wav",       "Pan.wav",
        "Pyun.wav",     "Wah.wav",     "Byon.wav",     "Duon.wav",    "Boooh.wav",    "Zuru.wav",
        "GokiStar.wav", "GokiEnd.wav", "Splay.wav",    "Bell.wav",    "Kelpo1.mid",   "Kelpo2.mid",
        "Kelpo3.mid",   "Kelpo4.mid",  "Kelpo5.mid",   "Kelpo6.mid",  "Kelpo7.mid",   "Kelpo8.mid",
    };
    for (int d = 1; d <= 31; ++d) names.push_back("Dat" + std::to_string(d) + ".dat");
    for (const std::string& n : names) EXPECT_TRUE(fs::is_regular_file(kData + "/" + n)) << n;
}

TEST(GeneratedData, ThePicturesLoadWithoutAMessageAndHoldEveryRectangleTheGameCopies) {
    Simulation sim(kData);
    sim.Start();
    struct Pic {
        int key;
        int minWidth, minHeight;
    };
    // Smallest sizes that hold every rectangle the screens copy from each picture.
    const Pic pics[] = {{0, 1024, 768}, {3, 512, 288},  {1, 1024, 1152}, {2, 1024, 1152}, {6, 512, 352},
                        {7, 512, 352},  {4, 512, 864},  {5, 192, 224},   {8, 512, 864}};
    for (const Pic& p : pics) {
        SCOPED_TRACE("picture key " + std::to_string(p.key));
        LoadSheet(WhiteSheet, p.key);
        const PictureSlot& slot = PictureSlots[G.CurrentSlot];
        EXPECT_TRUE(slot.hasBytes);
        EXPECT_GE(slot.width, p.minWidth);
        EXPECT_GE(slot.height, p.minHeight);
        EXPECT_LE(slot.width, 1024);
        EXPECT_LE(slot.height, 1152);
    }
    for (const std::string& line : sim.backend().log) EXPECT_EQ(line.find(" message "), std::string::npos) << line;
}

// Loads picture `key` into a fresh copy of a sheet.
plat::Surface Picture(int key) {
    plat::Surface s(1024, 1152, 0x123456);
    LoadSheet(s, key);
    return s;
}

void ExpectTwins(int whiteKey, int blackKey, int width, int height) {
    const plat::Surface w = Picture(whiteKey), b = Picture(blackKey);
    int mismatches = 0;
    for (int y = 0; y < height && mismatches < 5; ++y) {
        for (int x = 0; x < width && mismatches < 5; ++x) {
            const uint32_t pw = w.At(x, y), pb = b.At(x, y);
            const bool transparent = pw == 0xFFFFFF && pb == 0x000000;
            if (!transparent && pw != pb) {
                ADD_FAILURE() << "twins differ at (" << x << ", " << y << "): " << std::hex << pw << " / " << pb;
                ++mismatches;
            }
        }
    }
}

// Pictures the game copies plain, never masked, must not hold a transparent pixel.
void ExpectOpaque(const plat::Surface& w, const plat::Surface& b, int x0, int y0, int width, int height,
                  const char* what) {
    int found = 0;
    for (int y = y0; y < y0 + height; ++y) {
        for (int x = x0; x < x0 + width; ++x) {
            if (w.At(x, y) == 0xFFFFFF && b.At(x, y) == 0x000000) ++found;
        }
    }
    EXPECT_EQ(found, 0) << what << " has " << found << " transparent pixels";
}

TEST(GeneratedData, TwinSheetsAgreeAndPlainPicturesAreOpaque) {
    Simulation sim(kData);
    sim.Start();
    ExpectTwins(1, 2, 1024, 1152);
    ExpectTwins(6, 7, 512, 352);
    const plat::Surface cw = Picture(1), cb = Picture(2);
    ExpectOpaque(cw, cb, 0, 864, 1024, 288, "the two shop pictures");
    ExpectOpaque(cw, cb, 32, 32, 100, 22, "the status digits");
    ExpectOpaque(cw, cb, 142, 32, 10, 22, "the status minus sign");
    ExpectOpaque(cw, cb, 640, 80, 32, 16, "the unhappy marks");
    ExpectOpaque(cw, cb, 576, 32, 32, 32, "the used shelf");
    const plat::Surface dw = Picture(6), db = Picture(7);
    ExpectOpaque(dw, db, 0, 64, 512, 288, "the beach");
}

// The title copies the 220 x 60 menu from (660, 516) of "Demo.bmp" to (148, 228), so its last
// row is the window's last row: the frame must close above it, and the highlighted rows, copied
// over the menu, must keep what lies below the frame.
TEST(GeneratedData, TheTitleMenusFrameClosesInsideTheWindow) {
    Simulation sim(kData);
    sim.Start();
    const plat::Surface demo = Picture(0);
    constexpr int kX = 660, kY = 516, kW = 220, kH = 60;
    auto rowIsFrame = [&](const plat::Surface& s, int x, int y) {
        const uint32_t line = s.At(x, y);
        for (int i = 0; i < kW; ++i)
            if (s.At(x + i, y) != line) return false;
        return true;
    };
    // The frame's top row is one colour from side to side; so is its bottom, found above the
    // rectangle's last two rows, and those two rows are not the frame.
    const uint32_t frame = demo.At(kX, kY);
    ASSERT_TRUE(rowIsFrame(demo, kX, kY));
    int bottom = -1;
    for (int y = kH - 1; y > kH / 2 && bottom < 0; --y)
        if (rowIsFrame(demo, kX, kY + y) && demo.At(kX, kY + y) == frame) bottom = y;
    ASSERT_GE(bottom, 0) << "the frame has no bottom border";
    EXPECT_LE(bottom, kH - 3);
    for (int y = bottom + 1; y < kH; ++y) EXPECT_NE(demo.At(kX + kW / 2, kY + y), frame) << "row " << y;
    // The lit rows at (0, 580 + 20 i) share the menu's pixels outside the panel.
    for (int item = 0; item < 3; ++item)
        for (int y = 0; y < 20; ++y) {
            const int menuRow = 20 * item + y;
            if (menuRow <= bottom) continue;
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(demo.At(x, 580 + menuRow), demo.At(kX + x, kY + menuRow)) << x << ", " << menuRow;
        }
}

TEST(GeneratedData, TextsDecodeAndHaveTheirLineCounts) {
    struct Text {
        const char* name;
        size_t minLines, maxLines;
    };
    const Text texts[] = {{"Story.txt", 143, 250}, {"Ending1.txt", 225, 225}, {"Ending2.txt", 72, 72}};
    for (const Text& t : texts) {
        SCOPED_TRACE(t.name);
        const auto lines = testing_support::SplitLines(ReadFile(kData + "/" + t.name));
        EXPECT_GE(lines.size(), t.minLines);
        EXPECT_LE(lines.size(), t.maxLines);
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), 40u) << plat::Cp932ToUtf8(line);
            EXPECT_EQ(plat::Cp932ToUtf8(line).find("\xEF\xBF\xBD"), std::string::npos) << "not CP932: " << line;
        }
    }
    const auto save = testing_support::SplitLines(ReadFile(kData + "/SaveData.txt"));
    ASSERT_EQ(save.size(), 5u);
    EXPECT_EQ(save[0], "1");
    EXPECT_EQ(save[4].size(), 11u);
}

// The two-byte fields of a day file, read as the game reads them.
int Field(const std::string& bytes, size_t at) {
    return std::atoi(bytes.substr(at, 2).c_str());
}

TEST(GeneratedData, EveryDayFileHoldsValuesInRange) {
    int guests = 0;
    for (int d = 1; d <= 31; ++d) {
        SCOPED_TRACE("day " + std::to_string(d));
        const std::string bytes = ReadFile(kData + "/Dat" + std::to_string(d) + ".dat");
        ASSERT_EQ(bytes.size(), 266u);
        const int count = Field(bytes, 4);
        EXPECT_GE(count, 1);
        EXPECT_LE(count, 50);
        for (int i = 0; i < 50; ++i) {
            const int type = Field(bytes, 8 + 3 * size_t(i));
            EXPECT_GE(type, 0);
            EXPECT_LE(type, 17);
        }
        const int guest = Field(bytes, 160);
        EXPECT_GE(guest, 0);
        EXPECT_LE(guest, 4);
        if (guest > 0) {
            ++guests;
            EXPECT_GE(Field(bytes, 164), 0);
            EXPECT_LE(Field(bytes, 164), 3);
            EXPECT_GE(Field(bytes, 168), 1);
        }
        const std::string text = bytes.substr(180, 80);
        const std::string title = text.substr(0, text.find(' '));
        EXPECT_FALSE(title.empty());
        EXPECT_EQ(plat::Cp932ToUtf8(title).find("\xEF\xBF\xBD"), std::string::npos);
        EXPECT_GE(Field(bytes, 262), 0);
    }
    EXPECT_GE(guests, 1);
    EXPECT_GT(Field(ReadFile(kData + "/Dat31.dat"), 160), 0) << "the last day ends with a guest";
}

TEST(GeneratedData, SoundsAndTunesHaveTheirFileHeaders) {
    for (const auto& entry : fs::recursive_directory_iterator(kData)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        const std::string ext = entry.path().extension().string();
        const std::string head = ReadFile(entry.path().string()).substr(0, 12);
        if (ext == ".wav") {
            EXPECT_EQ(head.substr(0, 4), "RIFF") << name;
            EXPECT_EQ(head.substr(8, 4), "WAVE") << name;
        } else if (ext == ".mid") {
            EXPECT_EQ(head.substr(0, 4), "MThd") << name;
        }
    }
}

TEST(GeneratedData, TheGeneratorNeverOverwritesThePlayersSave) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "SaveData.txt", "12\n86500\n2\n5\n08/15 21:05\n");
    ASSERT_EQ(std::system((std::string(KELPO_ASSETGEN) + " " + dir.path()).c_str()), 0);
    EXPECT_EQ(ReadFile(dir / "SaveData.txt"), "12\n86500\n2\n5\n08/15 21:05\n");
    EXPECT_TRUE(fs::exists(dir / "Dat1.dat"));
}

TEST(GeneratedData, TheGeneratorWritesTheSameBytesOnEveryRun) {
    testing_support::TempDir a, b;
    ASSERT_EQ(std::system((std::string(KELPO_ASSETGEN) + " " + a.path()).c_str()), 0);
    ASSERT_EQ(std::system((std::string(KELPO_ASSETGEN) + " " + b.path()).c_str()), 0);
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(a.path())) {
        if (!entry.is_regular_file()) continue;  // the English folder: its files come in turn
        const std::string name = fs::relative(entry.path(), a.path()).string();
        EXPECT_EQ(ReadFile(a / name), ReadFile(b / name)) << name;
        // The save file of the build's data directory is the player's once they have played.
        if (name != "SaveData.txt") {
            EXPECT_EQ(ReadFile(a / name), ReadFile(kData + "/" + name)) << name << " differs from the build's data";
        }
        ++files;
    }
    EXPECT_GE(files, 73u);
}

// The same data under the numbered names, recognised by "Kelpo001.klp": the game finds every
// picture and sound there and shows no message.
TEST(GeneratedData, TheNumberedVariantOfTheDirectoryIsReadTheSameWay) {
    testing_support::TempDir numbered;
    const std::pair<const char*, const char*> names[] = {
        {"Demo.bmp", "Kelpo045.klp"},   {"Black.bmp", "Kelpo041.klp"},   {"CharsW.bmp", "Kelpo038.klp"},
        {"CharsB.bmp", "Kelpo040.klp"}, {"DCharW.bmp", "Kelpo044.klp"},  {"DCharB.bmp", "Kelpo043.klp"},
        {"Story.bmp", "Kelpo048.klp"},  {"GameOver.bmp", "Kelpo047.klp"}, {"Ending.bmp", "Kelpo046.klp"},
        {"Story.txt", "Kelpo037.klp"},  {"Pon.wav", "Kelpo071.klp"},     {"Zan.wav", "Kelpo070.klp"},
        {"Doon.wav", "Kelpo063.klp"},   {"Tyarin.wav", "Kelpo069.klp"},  {"Bi.wav", "Kelpo064.klp"},
        {"Pan.wav", "Kelpo066.klp"},    {"Pyun.wav", "Kelpo068.klp"},    {"Duon.wav", "Kelpo052.klp"},
        {"Zuru.wav", "Kelpo075.klp"},   {"GokiStar.wav", "Kelpo076.klp"}, {"GokiEnd.wav", "Kelpo077.klp"},
        {"Splay.wav", "Kelpo078.klp"},  {"Kelpo1.mid", "Kelpo055.klp"},  {"Dat1.dat", "Kelpo017.klp"},
    };
    for (auto [logical, number] : names) fs::copy_file(kData + "/" + logical, numbered / number);
    testing_support::WriteFile(numbered / "Kelpo001.klp", "");
    Simulation sim(numbered.path());
    sim.Start();
    for (int key : {0, 3, 1, 2, 6, 7, 4, 5, 8}) LoadSheet(WhiteSheet, key);
    for (const std::string& line : sim.backend().log) {
        EXPECT_EQ(line.find(" message "), std::string::npos) << line;
        EXPECT_EQ(line.find("close all"), std::string::npos) << "a sound was not found: " << line;
    }
    EXPECT_NE(std::find(sim.backend().log.begin(), sim.backend().log.end(),
                        "0 media open waveaudio!" + numbered.path() + "/Kelpo071.klp alias Pon"),
              sim.backend().log.end());
}

}  // namespace
