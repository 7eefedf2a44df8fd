// Picture slots and LoadSheet: bitmap decoding for every bit count and both header kinds, the
// messages and empty slots of broken files, and which file LoadSheet reads and paints when.
// Every bitmap is written by the test itself into a fresh temporary directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "media/data_files.h"
#include "media/pictures.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/warm_up.h"
#include "shell/game_state.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void Poke32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// What a test bitmap holds. `pixels` are top-down, row by row: colour-table indices for 1, 4 and
// 8 bits, raw 5-5-5 words for 16 bits, 0xRRGGBB for 24 and 32 bits.
struct TestBmp {
    bool core = false;  // 12-byte core header instead of the 40-byte one
    int bits = 24;
    int width = 1;
    int height = 1;
    std::vector<uint32_t> palette;  // 0xRRGGBB
    std::vector<uint32_t> pixels;
    uint32_t coloursUsed = 0;  // 40-byte header only
    uint32_t compression = 0;  // 40-byte header only
};

// Offsets of the information header's fields in a whole file.
constexpr size_t kWidthAt = 14 + 4, kHeightAt = 14 + 8, kBitsAt = 14 + 14, kColoursUsedAt = 14 + 32;

Bytes MakeBmp(const TestBmp& s) {
    Bytes info;
    if (s.core) {
        Put32(info, 12);
        Put16(info, uint32_t(s.width));
        Put16(info, uint32_t(s.height));
        Put16(info, 1);
        Put16(info, uint32_t(s.bits));
    } else {
        Put32(info, 40);
        Put32(info, uint32_t(s.width));
        Put32(info, uint32_t(s.height));
        Put16(info, 1);
        Put16(info, uint32_t(s.bits));
        Put32(info, s.compression);
        Put32(info, 0);
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, s.coloursUsed);
        Put32(info, 0);
    }
    for (uint32_t c : s.palette) {
        info.push_back(uint8_t(c));
        info.push_back(uint8_t(c >> 8));
        info.push_back(uint8_t(c >> 16));
        if (!s.core) info.push_back(0);
    }
    const size_t offBits = 14 + info.size();
    // Rows bottom-up, each padded with zeros to a multiple of 4 bytes.
    for (int y = s.height - 1; y >= 0; --y) {
        Bytes row;
        uint32_t acc = 0;
        int accBits = 0;
        for (int x = 0; x < s.width; ++x) {
            const uint32_t v = s.pixels[size_t(y) * size_t(s.width) + size_t(x)];
            if (s.bits < 8) {
                acc = (acc << s.bits) | v;
                accBits += s.bits;
                if (accBits == 8) {
                    row.push_back(uint8_t(acc));
                    acc = 0;
                    accBits = 0;
                }
            } else if (s.bits == 8) {
                row.push_back(uint8_t(v));
            } else if (s.bits == 16) {
                Put16(row, v);
            } else {
                row.push_back(uint8_t(v));
                row.push_back(uint8_t(v >> 8));
                row.push_back(uint8_t(v >> 16));
                if (s.bits == 32) row.push_back(0xAB);  // the unused fourth byte must not show
            }
        }
        if (accBits > 0) row.push_back(uint8_t(acc << (8 - accBits)));
        while (row.size() % 4 != 0) row.push_back(0);
        info.insert(info.end(), row.begin(), row.end());
    }
    Bytes file = {'B', 'M'};
    Put32(file, uint32_t(14 + info.size()));
    Put32(file, 0);
    Put32(file, uint32_t(offBits));
    file.insert(file.end(), info.begin(), info.end());
    return file;
}

// A width x height picture of one colour, 24 bits.
Bytes SolidBmp(int width, int height, uint32_t colour) {
    TestBmp s;
    s.width = width;
    s.height = height;
    s.pixels.assign(size_t(width) * size_t(height), colour);
    return MakeBmp(s);
}

void WriteFile(const std::string& name, const Bytes& bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousBackend_ = plat::CurrentBackend();
        plat::SetBackend(&backend_);
        previousDir_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "kelpo-pictures-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::current_path(dir_);
        ResetDataFiles();
        G = GameState{};
        FreePictureSlots();
        CreateSurfaces();
    }
    void TearDown() override {
        fs::current_path(previousDir_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
        FreePictureSlots();
        DeleteSurfaces();
        ResetDataFiles();
        G = GameState{};
        plat::SetBackend(previousBackend_);
    }

    // The texts of the message boxes shown so far.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const std::string& line : backend_.log) {
            const size_t at = line.find(" message ");
            if (at != std::string::npos) out.push_back(line.substr(at + 9));
        }
        return out;
    }

    static void ExpectEmpty(const PictureSlot& s) {
        EXPECT_FALSE(s.hasBytes);
        EXPECT_FALSE(s.fileBytes);
        EXPECT_FALSE(s.hasPalette);
        EXPECT_EQ(s.width, 1);
        EXPECT_EQ(s.height, 1);
    }

    headless::HeadlessBackend backend_;
    plat::Backend* previousBackend_ = nullptr;
    fs::path previousDir_;
    fs::path dir_;
};

// ---- Decoding --------------------------------------------------------------------------------
// These load "Story.bmp" (key 4), the one picture of its set, so each test reads a single file.

// A colour per colour-table index that differs in all three channels.
uint32_t PaletteColour(uint32_t i) { return plat::Rgb(int(i * 7 + 3), int(255 - i), int(i * 13 + 1)); }

// 5 bits widened to 8 the way a white pixel stays all ones: the top bits repeated below.
uint32_t Expand555(uint32_t v) {
    const auto wide = [](uint32_t c) { return int((c << 3) | (c >> 2)); };
    return plat::Rgb(wide((v >> 10) & 31), wide((v >> 5) & 31), wide(v & 31));
}

struct DecodeCase {
    bool core;
    int bits;
};

class PictureDecodeTest : public PicturesTest, public ::testing::WithParamInterface<DecodeCase> {};

// Nine columns cross a byte boundary at 1 bit and need row padding at every bit count but 32;
// two rows show that the first row of the file is the bottom row of the picture.
TEST_P(PictureDecodeTest, DecodesEveryPixelBottomUpWithPaddedRows) {
    const DecodeCase c = GetParam();
    TestBmp s;
    s.core = c.core;
    s.bits = c.bits;
    s.width = 9;
    s.height = 2;
    std::vector<uint32_t> expected;
    if (c.bits <= 8) {
        const uint32_t n = 1u << c.bits;
        for (uint32_t i = 0; i < n; ++i) s.palette.push_back(PaletteColour(i));
    }
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            uint32_t v = 0, want = 0;
            if (c.bits <= 8) {
                v = uint32_t(x * 3 + y * 5 + (c.bits == 8 ? 200 : 0)) % (1u << c.bits);
                want = PaletteColour(v);
            } else if (c.bits == 16) {
                v = uint32_t((x * 3 + 1) << 10 | (y * 9 + 2) << 5 | (x + y * 11)) & 0x7FFF;
                if (x == 8 && y == 1) v = 0x7FFF;
                want = Expand555(v);
            } else {
                v = want = plat::Rgb(x * 25 + 1, y * 100 + 7, x * 3 + y * 40 + 2);
            }
            s.pixels.push_back(v);
            expected.push_back(want);
        }
    }
    WriteFile("Story.bmp", MakeBmp(s));

    LoadSheet(WhiteSheet, 4);

    EXPECT_TRUE(Messages().empty());
    const PictureSlot& slot = PictureSlots[0];
    ASSERT_TRUE(slot.hasBytes);
    EXPECT_EQ(slot.width, 9);
    EXPECT_EQ(slot.height, 2);
    EXPECT_EQ(slot.hasPalette, c.bits <= 8);
    if (c.bits <= 8) {
        EXPECT_EQ(slot.palette, s.palette);
    }
    if (c.bits == 16) {
        EXPECT_EQ(WhiteSheet.At(8, 1), 0xFFFFFFu);  // 0x7FFF widens to white
    }
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            EXPECT_EQ(WhiteSheet.At(x, y), expected[size_t(y) * 9 + size_t(x)]) << "pixel " << x << "," << y;
    // Nothing outside the picture is touched.
    EXPECT_EQ(WhiteSheet.At(9, 0), 0u);
    EXPECT_EQ(WhiteSheet.At(0, 2), 0u);
}

INSTANTIATE_TEST_SUITE_P(BitCountsAndHeaders, PictureDecodeTest,
                         ::testing::Values(DecodeCase{false, 1}, DecodeCase{false, 4}, DecodeCase{false, 8},
                                           DecodeCase{false, 16}, DecodeCase{false, 24}, DecodeCase{false, 32},
                                           DecodeCase{true, 1}, DecodeCase{true, 4}, DecodeCase{true, 8},
                                           DecodeCase{true, 16}, DecodeCase{true, 24}, DecodeCase{true, 32}),
                         [](const ::testing::TestParamInfo<DecodeCase>& p) {
                             return std::string(p.param.core ? "Core" : "Info") + std::to_string(p.param.bits);
                         });

// Bytes laid out by hand, so the file order does not depend on the helper above: a 2 x 2 picture
// of 24 bits whose first stored row (blue, green) is the bottom one.
TEST_F(PicturesTest, HandWrittenFileShowsItsFirstRowAtTheBottom) {
    const Bytes file = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0, 0,   // bottom row: blue, green, padding
        0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0,   // top row: red, white, padding
    };
    WriteFile("Story.bmp", file);
    LoadSheet(WhiteSheet, 4);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(WhiteSheet.At(0, 0), 0xFF0000u);
    EXPECT_EQ(WhiteSheet.At(1, 0), 0xFFFFFFu);
    EXPECT_EQ(WhiteSheet.At(0, 1), 0x0000FFu);
    EXPECT_EQ(WhiteSheet.At(1, 1), 0x00FF00u);
}

// A colours-used count smaller than the bit count allows: indices past the table paint black.
TEST_F(PicturesTest, IndexPastTheColourTableIsBlack) {
    TestBmp s;
    s.bits = 8;
    s.width = 3;
    s.palette = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
    s.coloursUsed = 4;
    s.pixels = {3, 4, 200};
    WriteFile("Story.bmp", MakeBmp(s));
    WhiteSheet = plat::Surface(1024, 1152, 0x777777);
    LoadSheet(WhiteSheet, 4);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(PictureSlots[0].palette.size(), 4u);
    EXPECT_EQ(WhiteSheet.At(0, 0), 0xA0B0C0u);
    EXPECT_EQ(WhiteSheet.At(1, 0), 0u);
    EXPECT_EQ(WhiteSheet.At(2, 0), 0u);
}

// A picture larger than the surface is cut at its right and bottom edges: the top-left part shows.
TEST_F(PicturesTest, PictureLargerThanTheSurfaceIsCut) {
    TestBmp s;
    s.width = 10;
    s.height = 10;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) s.pixels.push_back(plat::Rgb(x * 20, y * 20, 5));
    WriteFile("Story.bmp", MakeBmp(s));
    plat::Surface small(8, 6, 0x123456);
    LoadSheet(small, 4);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(small.At(0, 0), plat::Rgb(0, 0, 5));
    EXPECT_EQ(small.At(7, 5), plat::Rgb(140, 100, 5));
}

// ---- Broken files ---------------------------------------------------------------------------

struct BrokenCase {
    const char* name;
    Bytes bytes;
    std::vector<std::string> messages;
};

const char* const kDib = "Dib Initialize Error";

Bytes Valid8Bit() {
    TestBmp s;
    s.bits = 8;
    s.width = 4;
    s.height = 3;
    s.palette.assign(256, 0x445566);
    s.pixels.assign(12, 1);
    return MakeBmp(s);
}
Bytes With32(Bytes b, size_t at, uint32_t v) {
    Poke32(b, at, v);
    return b;
}
Bytes With16(Bytes b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
    return b;
}
Bytes Cut(Bytes b, size_t size) {
    b.resize(size);
    return b;
}
Bytes CoreHeaderOnly(uint16_t w, uint16_t h, uint16_t bits) {
    Bytes b = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0};
    Put32(b, 12);
    Put16(b, w);
    Put16(b, h);
    Put16(b, 1);
    Put16(b, bits);
    return b;
}
Bytes Wide24(int width) {
    TestBmp s;
    s.width = width;
    s.pixels.assign(size_t(width), 0xFFFFFF);
    return MakeBmp(s);
}

std::vector<BrokenCase> BrokenCases() {
    const Bytes good = Valid8Bit();
    TestBmp bitfields;
    bitfields.bits = 16;
    bitfields.width = 2;
    bitfields.pixels = {1, 2};
    bitfields.compression = 3;
    TestBmp rle;
    rle.bits = 8;
    rle.width = 2;
    rle.palette.assign(256, 0);
    rle.pixels = {1, 2};
    rle.compression = 1;
    Bytes notBm = good;
    notBm[0] = 'P';
    notBm[1] = 'K';
    return {
        {"EmptyFile", {}, {kDib}},
        {"ShorterThanFileHeader", {'B', 'M', 1, 2, 3, 4, 5}, {kDib}},
        {"NotBM", notBm, {kDib}},
        {"FileHeaderOnly", Cut(good, 14), {kDib}},
        {"InfoHeaderCut", Cut(good, 14 + 20), {kDib}},
        {"CoreHeaderCut", Cut(CoreHeaderOnly(2, 2, 24), 14 + 8), {kDib}},
        {"ColourTableCut", Cut(good, 14 + 40 + 100), {kDib}},
        {"PixelRowsCut", Cut(good, good.size() - 1), {kDib}},
        {"NegativeHeight", With32(good, kHeightAt, uint32_t(-3)), {kDib, kDib}},
        {"NegativeWidth", With32(good, kWidthAt, 0x80000000u), {kDib, kDib}},
        {"HugeSizeFewBytes", With32(With32(good, kWidthAt, 100000), kHeightAt, 100000), {kDib}},
        {"CoreHugeSizeNoRows", CoreHeaderOnly(65535, 65535, 24), {kDib}},
        {"SideOver16384WithAllItsBytes", Wide24(16385), {kDib}},
        {"ColoursUsedPastTheFile", With32(good, kColoursUsedAt, 0xFFFFFFFFu), {kDib}},
        {"BitCount2", With16(good, kBitsAt, 2), {kDib}},
        {"BitCount0", With16(good, kBitsAt, 0), {kDib}},
        {"Run-length", MakeBmp(rle), {kDib}},
        {"BitFields", MakeBmp(bitfields), {kDib}},
    };
}

class BrokenPictureTest : public PicturesTest, public ::testing::WithParamInterface<BrokenCase> {};

// A broken file shows its messages, leaves the slot empty and the sheet as it was.
TEST_P(BrokenPictureTest, ShowsItsMessagesAndLeavesTheSlotEmpty) {
    WriteFile("Story.bmp", GetParam().bytes);
    WhiteSheet = plat::Surface(1024, 1152, 0x777777);
    LoadSheet(WhiteSheet, 4);
    EXPECT_EQ(Messages(), GetParam().messages);
    ExpectEmpty(PictureSlots[0]);
    EXPECT_EQ(WhiteSheet.At(0, 0), 0x777777u);
    EXPECT_EQ(WhiteSheet.At(3, 2), 0x777777u);
    EXPECT_FALSE(backend_.waitCursor);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenPictureTest, ::testing::ValuesIn(BrokenCases()),
                         [](const ::testing::TestParamInfo<BrokenCase>& p) {
                             std::string n = p.param.name;
                             std::erase(n, '-');
                             return n;
                         });

TEST_F(PicturesTest, MissingFileNamesTheResolvedFile) {
    WhiteSheet = plat::Surface(1024, 1152, 0x777777);
    LoadSheet(WhiteSheet, 4);
    EXPECT_EQ(Messages(), std::vector<std::string>{"FileOpenError[STORY.BMP]"});
    ExpectEmpty(PictureSlots[0]);
    EXPECT_EQ(WhiteSheet.At(0, 0), 0x777777u);
    EXPECT_EQ(G.LoadedSet, 3);
}

// The file opens but cannot be read: the file layer's own message, without a name, and nothing
// more. The process's own memory file is a regular file whose first bytes give a read error,
// which is the way to get there on this system.
TEST_F(PicturesTest, ReadErrorOfTheFileLayerShowsFileOpenError) {
    fs::create_symlink("/proc/self/mem", "Story.bmp");
    LoadSheet(WhiteSheet, 4);
    EXPECT_EQ(Messages(), std::vector<std::string>{"FileOpenError"});
    ExpectEmpty(PictureSlots[0]);
}

// A directory under the picture's name is no file to read: it is refused as one that cannot be
// opened, with the name.
TEST_F(PicturesTest, ADirectoryInPlaceOfThePictureCannotBeOpened) {
    fs::create_directory("Story.bmp");
    LoadSheet(WhiteSheet, 4);
    EXPECT_EQ(Messages(), std::vector<std::string>{"FileOpenError[STORY.BMP]"});
    ExpectEmpty(PictureSlots[0]);
}

// ---- LoadSheet ------------------------------------------------------------------------------

constexpr uint32_t kDemo = 0x3366CC, kBlack = 0x010203, kStory = 0xC0FFEE;

TEST_F(PicturesTest, TitlePairReadsBothFilesOnceAndPaintsEachIntoItsSheet) {
    WriteFile("Demo.bmp", SolidBmp(4, 3, kDemo));
    WriteFile("Black.bmp", SolidBmp(5, 2, kBlack));
    BlackSheet = plat::Surface(1024, 1152, 0x777777);
    WhiteSheet = plat::Surface(1024, 1152, 0x777777);

    LoadSheet(BlackSheet, 3);
    EXPECT_EQ(G.LoadedSet, 0);
    EXPECT_EQ(G.CurrentSlot, 1);
    // Both files are in memory now: the second call of the pair must not need them.
    fs::remove("Demo.bmp");
    fs::remove("Black.bmp");
    LoadSheet(WhiteSheet, 0);

    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(G.CurrentSlot, 0);
    EXPECT_EQ(BlackSheet.At(4, 1), kBlack);
    EXPECT_EQ(WhiteSheet.At(3, 2), kDemo);
    // A smaller picture leaves the rest of its sheet as it was.
    EXPECT_EQ(BlackSheet.At(5, 0), 0x777777u);
    EXPECT_EQ(BlackSheet.At(0, 2), 0x777777u);
    EXPECT_EQ(WhiteSheet.At(4, 0), 0x777777u);
    EXPECT_EQ(WhiteSheet.At(0, 3), 0x777777u);
    EXPECT_EQ(PictureSlots[0].width, 4);
    EXPECT_EQ(PictureSlots[1].width, 5);
}

TEST_F(PicturesTest, KeyNotInTheTablePaintsSlotZero) {
    WriteFile("Demo.bmp", SolidBmp(2, 2, kDemo));
    WriteFile("Black.bmp", SolidBmp(2, 2, kBlack));
    LoadSheet(BlackSheet, 3);
    plat::Surface target(4, 4, 0x777777);
    LoadSheet(target, 42);
    EXPECT_EQ(target.At(1, 1), kDemo);
    EXPECT_EQ(target.At(2, 2), 0x777777u);
    EXPECT_EQ(G.LoadedSet, 0);
    EXPECT_EQ(G.CurrentSlot, 0);
    EXPECT_TRUE(Messages().empty());
}

// Changing set frees both slots, loads the new set (one picture here), and going back reads the
// old set's files again from disk.
TEST_F(PicturesTest, SetChangeFreesAndReloads) {
    WriteFile("Demo.bmp", SolidBmp(2, 2, kDemo));
    WriteFile("Black.bmp", SolidBmp(2, 2, kBlack));
    WriteFile("Story.bmp", SolidBmp(3, 3, kStory));
    LoadSheet(BlackSheet, 3);
    LoadSheet(WhiteSheet, 0);

    LoadSheet(WhiteSheet, 4);
    EXPECT_EQ(G.LoadedSet, 3);
    EXPECT_EQ(WhiteSheet.At(2, 2), kStory);
    EXPECT_EQ(PictureSlots[0].width, 3);
    ExpectEmpty(PictureSlots[1]);

    WriteFile("Demo.bmp", SolidBmp(2, 2, 0x00FF00));
    LoadSheet(WhiteSheet, 0);
    EXPECT_EQ(G.LoadedSet, 0);
    EXPECT_EQ(WhiteSheet.At(1, 1), 0x00FF00u);
    EXPECT_EQ(WhiteSheet.At(2, 2), kStory);  // outside the new, smaller picture
    EXPECT_TRUE(PictureSlots[1].hasBytes);
    EXPECT_TRUE(Messages().empty());
}

// The set's names are upper-cased before they are opened; the files on disk keep their spelling.
TEST_F(PicturesTest, UpperCasedNamesFindMixedCaseFiles) {
    WriteFile("DCharW.bmp", SolidBmp(1, 1, kDemo));
    WriteFile("dcharb.BMP", SolidBmp(1, 1, kBlack));
    LoadSheet(WhiteSheet, 6);
    LoadSheet(BlackSheet, 7);
    EXPECT_STREQ(PictureFiles[4], "DCHARW.BMP");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(WhiteSheet.At(0, 0), kDemo);
    EXPECT_EQ(BlackSheet.At(0, 0), kBlack);
}


// A picture file of a megabyte or more is read into a store kept for the next one: a slot loaded
// again with a picture no larger takes the store its last picture gave back, and what it holds
// is the new file alone, whatever the store held before.
TEST_F(PicturesTest, ALargePictureIsReadIntoTheStoreTheLastOneGaveBack) {
    plat::ForgetReadyFileBuffers();
    constexpr uint32_t kFirst = 0x102030, kSecond = 0x405060;
    WriteFile("Story.bmp", SolidBmp(700, 600, kFirst));  // 1.26 MB: above the megabyte
    LoadPictureFile("Story.bmp", 0);
    ASSERT_TRUE(PictureSlots[0].hasBytes);
    const plat::FileBufferCounts first = plat::FileBufferCountsNow();

    // The same size again, then a smaller one: neither takes new memory.
    WriteFile("Story.bmp", SolidBmp(700, 600, kSecond));
    LoadPictureFile("Story.bmp", 0);
    EXPECT_EQ(plat::FileBufferCountsNow().made, first.made);
    EXPECT_EQ(plat::FileBufferCountsNow().reused, first.reused + 1);
    const Bytes smaller = SolidBmp(650, 580, kFirst);
    WriteFile("Story.bmp", smaller);
    LoadPictureFile("Story.bmp", 0);
    EXPECT_EQ(plat::FileBufferCountsNow().made, first.made);
    EXPECT_EQ(plat::FileBufferCountsNow().reused, first.reused + 2);

    const PictureSlot& s = PictureSlots[0];
    ASSERT_TRUE(s.hasBytes);
    EXPECT_EQ(s.width, 650);
    EXPECT_EQ(s.height, 580);
    ASSERT_EQ(s.fileBytes->size(), smaller.size() - 14);
    EXPECT_TRUE(std::equal(s.fileBytes->begin(), s.fileBytes->end(), smaller.begin() + 14));
    G.LoadedSet = 3;  // the story's set is the one loaded: LoadSheet paints the slot as it is
    LoadSheet(WhiteSheet, 4);
    EXPECT_EQ(WhiteSheet.At(649, 579), kFirst);
    EXPECT_EQ(WhiteSheet.At(650, 0), 0u);
    EXPECT_TRUE(Messages().empty());
    plat::ForgetReadyFileBuffers();
}

// The warm-up keeps file buffers ready, so that the first large picture read needs no new memory.
TEST_F(PicturesTest, TheFirstLargePictureTakesAFileBufferTheWarmUpMadeReady) {
    plat::ForgetReadyFileBuffers();
    size_t made = 0;
    while (plat::WarmFileBuffersStep()) ++made;
    EXPECT_EQ(made, plat::kReadyFileBuffers);
    while (plat::WarmStoresStep()) {
    }
    WriteFile("CharsW.bmp", SolidBmp(700, 600, kDemo));
    WriteFile("CharsB.bmp", SolidBmp(700, 600, kBlack));
    const plat::FileBufferCounts before = plat::FileBufferCountsNow();
    LoadSheet(WhiteSheet, 1);
    LoadSheet(BlackSheet, 2);
    EXPECT_EQ(plat::FileBufferCountsNow().made, before.made);
    EXPECT_EQ(plat::FileBufferCountsNow().reused, before.reused + 2);
    EXPECT_EQ(WhiteSheet.At(699, 599), kDemo);
    EXPECT_EQ(BlackSheet.At(699, 599), kBlack);
    EXPECT_TRUE(Messages().empty());
    plat::ForgetReadyFileBuffers();
}

// A sheet keeps the bytes of the picture it holds, shared with the slot: when the same file is
// read again, the slot takes the sheet's bytes and the store just read goes back, ready for the
// next large file.
TEST_F(PicturesTest, APictureReadAgainUnchangedGivesItsNewStoreBack) {
    plat::ForgetReadyFileBuffers();
    WriteFile("Story.bmp", SolidBmp(700, 600, kStory));
    WriteFile("Demo.bmp", SolidBmp(2, 2, kDemo));
    WriteFile("Black.bmp", SolidBmp(2, 2, kBlack));
    LoadSheet(WhiteSheet, 4);
    LoadSheet(WhiteSheet, 0);  // another set: the story's bytes stay with the sheet alone
    const plat::FileBufferCounts before = plat::FileBufferCountsNow();
    LoadSheet(WhiteSheet, 4);  // read again into new memory, then given back
    EXPECT_EQ(plat::FileBufferCountsNow().made, before.made + 1);
    EXPECT_EQ(WhiteSheet.At(699, 599), kStory);
    EXPECT_EQ(WhiteSheet.At(1, 1), kStory);
    LoadPictureFile("Story.bmp", 1);  // the store given back serves the next read
    EXPECT_EQ(plat::FileBufferCountsNow().made, before.made + 1);
    EXPECT_EQ(plat::FileBufferCountsNow().reused, before.reused + 1);
    EXPECT_TRUE(Messages().empty());
    FreePictureSlots();
    plat::ForgetReadyFileBuffers();
}

// A sheet that still holds a picture is painted again only where something was drawn over it;
// whether it still holds it is decided by the bytes of the file as read now. Demo.bmp (8 x 8)
// is painted into WhiteSheet, something happens, another set is loaded (GameOver.bmp, into
// BlackSheet only), and Demo.bmp is loaded again.
enum class Between { DrawnOver, SmallerPicture, FileChanged, FileRemoved };
struct ReloadCase {
    const char* name;
    Between between;
};

class SheetReloadTest : public PicturesTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(SheetReloadTest, APictureLoadedAgainLeavesTheSheetAsPaintingItWholeWould) {
    constexpr uint32_t kOver = 0x123456, kNew = 0x00FF00, kGameOver = 0x0A0B0C, kAround = 0x777777;
    WriteFile("Demo.bmp", SolidBmp(8, 8, kDemo));
    WriteFile("Black.bmp", SolidBmp(2, 2, kBlack));
    WriteFile("Story.bmp", SolidBmp(3, 3, kStory));
    WriteFile("GameOver.bmp", SolidBmp(2, 2, kGameOver));
    WhiteSheet = plat::Surface(1024, 1152, kAround);
    LoadSheet(BlackSheet, 3);
    LoadSheet(WhiteSheet, 0);
    ASSERT_EQ(WhiteSheet.At(7, 7), kDemo);

    switch (GetParam().between) {
    case Between::DrawnOver:
    case Between::FileRemoved:
        // The story's text layer is drawn into a sheet this way: marked, then drawn.
        MarkSheetChanged(WhiteSheet, 2, 2, 20, 3);
        plat::Fill(WhiteSheet, 2, 2, 20, 3, kOver);
        if (GetParam().between == Between::FileRemoved) fs::remove("Demo.bmp");
        break;
    case Between::SmallerPicture:
        LoadSheet(WhiteSheet, 4);
        ASSERT_EQ(WhiteSheet.At(2, 2), kStory);
        break;
    case Between::FileChanged:
        WriteFile("Demo.bmp", SolidBmp(8, 8, kNew));
        break;
    }
    LoadSheet(BlackSheet, 5);  // another set: Demo.bmp is read again below
    ASSERT_EQ(BlackSheet.At(1, 1), kGameOver);
    LoadSheet(WhiteSheet, 0);

    switch (GetParam().between) {
    case Between::DrawnOver:
    case Between::SmallerPicture:
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) ASSERT_EQ(WhiteSheet.At(x, y), kDemo) << x << ", " << y;
        // Beyond the picture nothing is painted: what was drawn there stays.
        EXPECT_EQ(WhiteSheet.At(8, 2), GetParam().between == Between::DrawnOver ? kOver : kAround);
        EXPECT_TRUE(Messages().empty());
        break;
    case Between::FileChanged:
        EXPECT_EQ(WhiteSheet.At(0, 0), kNew);
        EXPECT_EQ(WhiteSheet.At(7, 7), kNew);
        EXPECT_TRUE(Messages().empty());
        break;
    case Between::FileRemoved:
        EXPECT_EQ(Messages(), std::vector<std::string>{"FileOpenError[DEMO.BMP]"});
        EXPECT_EQ(WhiteSheet.At(2, 2), kOver) << "the sheet keeps the pixels it had";
        EXPECT_EQ(WhiteSheet.At(7, 7), kDemo);
        break;
    }
    if (GetParam().between != Between::FileRemoved) {
        // The sheet still holds Demo.bmp whole: painted again without a change, nothing moves.
        const plat::PixelStore before = WhiteSheet.pixels;
        LoadSheet(WhiteSheet, 0);
        EXPECT_EQ(WhiteSheet.pixels, before);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, SheetReloadTest,
                         ::testing::Values(ReloadCase{"DrawnOver", Between::DrawnOver},
                                           ReloadCase{"SmallerPicture", Between::SmallerPicture},
                                           ReloadCase{"FileChanged", Between::FileChanged},
                                           ReloadCase{"FileRemoved", Between::FileRemoved}),
                         [](const ::testing::TestParamInfo<ReloadCase>& p) { return std::string(p.param.name); });

}  // namespace
