// Text drawing: the box every string takes (the game centres its lines on it), the byte-position
// rule, the two-colour output, clipping, and the code page 932 conversion.
#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

using plat::Face;
using plat::Font;
using plat::Surface;

constexpr uint32_t kPaper = 0x123456;  // a colour no test draws with
constexpr uint32_t kInk = 0xFFFFFF;
constexpr uint32_t kBack = 0x0000FF;

// The game's texts are code page 932 bytes; the tests write them in UTF-8 and convert.
std::string Sjis(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    EXPECT_NE(cd, iconv_t(-1));
    std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
    char* ip = in.data();
    char* op = out.data();
    size_t il = in.size(), ol = out.size();
    EXPECT_NE(iconv(cd, &ip, &il, &op, &ol), size_t(-1)) << utf8;
    iconv_close(cd);
    out.resize(out.size() - ol);
    return out;
}

std::string Score(int yen) {
    char buf[64];
    std::snprintf(buf, sizeof buf, Sjis("ＳＣＯＲＥ   %8d 円").c_str(), yen);
    return buf;
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
    bool Empty() const { return right < 0; }
};

// The bounding box of the pixels that differ from `paper`.
Box Changed(const Surface& s, uint32_t paper) {
    Box b;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.At(x, y) != paper) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = {
        "SCORE 1500",           Sjis(" 8 月 12 日 "), Score(123456), Sjis("ＰＡＵＳＥ"),
        Sjis("ＧＡＭＥ ＯＶＥＲ"), Sjis("ｱｲｳｴｵ gjpqy"),  Sjis("月曜日、円。"),
    };
    return texts;
}

struct Style {
    int weight;
    bool italic;
};
constexpr Style kStyles[] = {{400, false}, {700, false}, {900, true}, {400, true}};
constexpr int kHeights[] = {14, 20, 25, 40};
constexpr Face kFaces[] = {Face::Mincho, Face::Gothic};

TEST(DrawText, OpaqueTextFillsExactlyItsBox) {
    for (Face face : kFaces)
        for (int h : kHeights)
            for (Style st : kStyles)
                for (const std::string& text : Texts()) {
                    SCOPED_TRACE("h=" + std::to_string(h) + " weight=" + std::to_string(st.weight) +
                                 " italic=" + std::to_string(st.italic) + " face=" + std::to_string(int(face)) +
                                 " text=" + plat::Cp932ToUtf8(text));
                    const int n = int(text.size());
                    Surface s(n * h / 2 + 20, h + 12, kPaper);
                    plat::DrawText(s, 7, 5, text, Font{face, h, st.weight, st.italic}, kInk, kBack);
                    const Box b = Changed(s, kPaper);
                    EXPECT_EQ(b.left, 7);
                    EXPECT_EQ(b.top, 5);
                    EXPECT_EQ(b.right - b.left + 1, n * h / 2);
                    EXPECT_EQ(b.bottom - b.top + 1, h);
                    int ink = 0;
                    for (int y = b.top; y <= b.bottom; ++y)
                        for (int x = b.left; x <= b.right; ++x) {
                            const uint32_t p = s.At(x, y);
                            ASSERT_TRUE(p == kInk || p == kBack) << std::hex << p << " at " << x << "," << y;
                            ink += p == kInk;
                        }
                    EXPECT_GT(ink, 0);
                }
}

TEST(DrawText, TransparentTextChangesOnlyGlyphPixelsInsideTheBox) {
    constexpr uint32_t red = 0xFF0000;
    for (Face face : kFaces)
        for (int h : kHeights)
            for (Style st : kStyles)
                for (const std::string& text : Texts()) {
                    SCOPED_TRACE("h=" + std::to_string(h) + " weight=" + std::to_string(st.weight) +
                                 " italic=" + std::to_string(st.italic) + " text=" + plat::Cp932ToUtf8(text));
                    const int n = int(text.size());
                    Surface s(n * h / 2 + 30, h + 20, kPaper);
                    plat::DrawText(s, 11, 9, text, Font{face, h, st.weight, st.italic}, red);
                    const Box b = Changed(s, kPaper);
                    ASSERT_FALSE(b.Empty());
                    EXPECT_GE(b.left, 11);
                    EXPECT_LT(b.right, 11 + n * h / 2);
                    EXPECT_GE(b.top, 9);
                    EXPECT_LT(b.bottom, 9 + h);
                    for (uint32_t p : s.pixels) ASSERT_TRUE(p == kPaper || p == red);
                }
}

// A glyph placed at the wrong height would be cut by the box and could go unnoticed: full-width
// capitals must show ink in the top third and the bottom half of the cell, and each character
// must have ink in its own cell.
TEST(DrawText, GlyphsSitInTheirOwnCells) {
    const std::string text = Sjis("ＰＡＵＳＥ");
    for (Face face : kFaces)
        for (int h : kHeights) {
            SCOPED_TRACE("h=" + std::to_string(h));
            Surface s(5 * h + 10, h, 0);
            plat::DrawText(s, 0, 0, text, Font{face, h, 400, false}, kInk);
            for (int c = 0; c < 5; ++c) {
                Surface cell(h, h, 0);
                plat::Blit(cell, 0, 0, h, h, s, c * h, 0, plat::Rop::Copy);
                const Box b = Changed(cell, 0);
                ASSERT_FALSE(b.Empty()) << "cell " << c;
                EXPECT_LT(b.top, h / 3) << "cell " << c;
                EXPECT_GT(b.bottom, h / 2) << "cell " << c;
            }
        }
}

// Each character goes at x + floor(k * h / 2), k its byte offset, whatever the font's advance:
// a string drawn whole and the same string drawn in two pieces give the same pixels.
TEST(DrawText, CharactersArePlacedByByteOffset) {
    struct Case {
        std::string first, second;
        int h, weight;
    };
    const std::vector<Case> cases = {
        {Sjis("Ａ"), Sjis("Ｂ"), 20, 400},       {Sjis("Ａ"), Sjis("Ｂ"), 25, 400},
        {Sjis("Ａ"), Sjis("Ｂ"), 40, 700},       {Sjis("ＳＣＯＲＥ"), "   123", 25, 400},
        {"12", Sjis("日"), 25, 400},              {"1", "2345", 20, 400},
        {Sjis(" 8 月"), Sjis(" 12 日 "), 14, 400}, {"AB", "CD", 25, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(plat::Cp932ToUtf8(c.first + c.second) + " h=" + std::to_string(c.h));
        const Font font{Face::Mincho, c.h, c.weight, false};
        const int n = int(c.first.size() + c.second.size());
        Surface whole(n * c.h / 2 + 8, c.h + 4, 0), pieces = whole;
        plat::DrawText(whole, 3, 2, c.first + c.second, font, kInk);
        plat::DrawText(pieces, 3, 2, c.first, font, kInk);
        plat::DrawText(pieces, 3 + int(c.first.size()) * c.h / 2, 2, c.second, font, kInk);
        EXPECT_EQ(whole.pixels, pieces.pixels);
        EXPECT_FALSE(Changed(whole, 0).Empty());
    }
}

// A cell of height h holds the face's leading as well as its glyphs: the deepest strokes (the
// descenders, the foot of 日, the bottom stroke of a bold italic date) end above the cell's last
// row, so nothing is lost where the cell's box cuts the glyph.
TEST(DrawText, GlyphsLeaveTheCellsLeadingBlank) {
    const std::string text = Sjis("日gjpqy_月曜（）");
    for (Face face : kFaces)
        for (int h : {14, 16, 20, 25, 30, 40})
            for (Style st : kStyles) {
                SCOPED_TRACE("h=" + std::to_string(h) + " weight=" + std::to_string(st.weight) +
                             " italic=" + std::to_string(st.italic) + " face=" + std::to_string(int(face)));
                Surface s(int(text.size()) * h / 2, h, 0);
                plat::DrawText(s, 0, 0, text, Font{face, h, st.weight, st.italic}, kInk);
                const Box b = Changed(s, 0);
                ASSERT_FALSE(b.Empty());
                EXPECT_LT(b.bottom, h - 1);
                EXPECT_GT(b.bottom, h * 3 / 4);
            }
}

// The lowest texts the game draws: each must come out whole in the 512 x 288 window, the same
// pixels as on a taller surface, and clear of the window's last row, where the frame of the
// status bar's date plate runs.
TEST(DrawText, TheLowestTextsStayInsideTheWindow) {
    struct Case {
        const char* what;
        int x, y;
        std::string text;
        Font font;
    };
    const std::vector<Case> cases = {
        {"status bar date", 149, 265, Sjis(" 8 月 31 日 "), Font{Face::Mincho, 25, 900, true}},
        {"status bar date, one digit", 155, 265, Sjis(" 8 月 9 日 "), Font{Face::Mincho, 25, 900, true}},
        {"tally score", 256 - 14 * 24 / 4, 256, Score(-123500), Font{Face::Mincho, 14, 400, false}},
        {"game over score", 384 - 5 * 11, 228, "SCORE -5000", Font{Face::Mincho, 20, 400, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface window(512, 288, kPaper), tall(512, 288 + 64, kPaper);
        plat::DrawText(window, c.x, c.y, c.text, c.font, kInk);
        plat::DrawText(tall, c.x, c.y, c.text, c.font, kInk);
        Surface top(512, 288, kPaper);
        plat::Blit(top, 0, 0, 512, 288, tall, 0, 0, plat::Rop::Copy);
        EXPECT_EQ(window.pixels, top.pixels);
        const Box ink = Changed(window, kPaper);
        ASSERT_FALSE(ink.Empty());
        EXPECT_LT(ink.bottom, 287);
    }
}

TEST(DrawText, StopsAtNul) {
    const Font font{Face::Mincho, 20, 400, false};
    const std::string text = Sjis("ＡＢ") + std::string(1, '\0') + Sjis("ＣＤ");
    Surface cut(100, 24, kPaper), expected(100, 24, kPaper);
    plat::DrawText(cut, 0, 0, text, font, kInk, kBack);
    plat::DrawText(expected, 0, 0, Sjis("ＡＢ"), font, kInk, kBack);
    EXPECT_EQ(cut.pixels, expected.pixels);
}

TEST(DrawText, UndecodableByteLeavesItsCellBlank) {
    const Font font{Face::Gothic, 20, 400, false};
    struct Case {
        std::string text;
        std::string first, second;
        int secondAt;  // byte offset of the second piece
    };
    const std::vector<Case> cases = {
        {Sjis("Ａ") + "\x80" + Sjis("Ｂ"), Sjis("Ａ"), Sjis("Ｂ"), 3},
        {"A\x82" "B", "A", "B", 2},         // a lead byte with a trail that makes no character
        {Sjis("Ａ") + "\xFD\xFE", Sjis("Ａ"), "", 4},
        {"AB\x82", "AB", "", 3},            // a lead byte cut off at the end
    };
    for (const Case& c : cases) {
        Surface got(80, 20, kPaper), expected(80, 20, kPaper);
        plat::DrawText(got, 0, 0, c.text, font, kInk, kBack);
        plat::Fill(expected, 0, 0, int(c.text.size()) * 10, 20, kBack);
        plat::DrawText(expected, 0, 0, c.first, font, kInk);
        plat::DrawText(expected, c.secondAt * 10, 0, c.second, font, kInk);
        EXPECT_EQ(got.pixels, expected.pixels) << plat::Cp932ToUtf8(c.text);
    }
}

TEST(DrawText, ClipsToTheSurface) {
    const Font font{Face::Mincho, 25, 900, true};
    const std::string text = Sjis(" 8 月 12 日 ");
    Surface big(200, 80, kPaper);
    plat::DrawText(big, 40, 30, text, font, kInk, kBack);
    struct Case {
        int x, y;
    };
    for (Case c : {Case{-10, -7}, Case{30, 20}, Case{-200, 0}, Case{0, 40}, Case{-3, -24}}) {
        Surface small(48, 32, kPaper);
        plat::DrawText(small, c.x, c.y, text, font, kInk, kBack);
        Surface crop(48, 32, kPaper);
        plat::Blit(crop, 0, 0, 48, 32, big, 40 - c.x, 30 - c.y, plat::Rop::Copy);
        EXPECT_EQ(small.pixels, crop.pixels) << c.x << "," << c.y;
    }
}

TEST(DrawText, FaceWeightAndSlantChangeTheGlyphs) {
    const std::string text = Sjis("月曜日ABC");
    auto draw = [&](Font f) {
        Surface s(120, 30, 0);
        plat::DrawText(s, 0, 0, text, f, kInk);
        return s.pixels;
    };
    const auto plain = draw({Face::Mincho, 25, 400, false});
    EXPECT_NE(plain, draw({Face::Gothic, 25, 400, false}));
    EXPECT_NE(plain, draw({Face::Mincho, 25, 700, false}));
    EXPECT_EQ(plain, draw({Face::Mincho, 25, 699, false}));
    EXPECT_NE(plain, draw({Face::Mincho, 25, 400, true}));
}

TEST(DrawText, EmptyTextAndZeroHeightDrawNothing) {
    Surface s(40, 40, kPaper);
    plat::DrawText(s, 0, 0, "", Font{Face::Mincho, 20, 400, false}, kInk, kBack);
    plat::DrawText(s, 0, 0, "ABC", Font{Face::Mincho, 0, 400, false}, kInk, kBack);
    plat::DrawText(s, 0, 0, "ABC", Font{Face::Mincho, -5, 400, false}, kInk, kBack);
    EXPECT_TRUE(Changed(s, kPaper).Empty());
}

// Without the faces the game still runs: one line on stderr, opaque boxes still filled, no
// glyphs. fontconfig always offers its nearest font, so the configuration here holds only the
// proportional IPAPMincho, which must not stand in for the fixed-width IPAMincho. Each case runs
// in a fresh process so fontconfig starts from that configuration.
TEST(DrawTextDeathTest, MissingFontIsReportedOnceAndDrawsNoGlyphs) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string dir = ::testing::TempDir() + "kelpo_fonts_" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    std::error_code ec;
    std::filesystem::create_symlink("/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf", dir + "/ipamp.ttf", ec);
    const std::string conf = dir + "/fonts.conf";
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << dir << "</dir><cachedir>" << dir
                        << "/cache</cachedir></fontconfig>\n";
    EXPECT_EXIT(
        {
            setenv("FONTCONFIG_FILE", conf.c_str(), 1);
            Surface s(100, 30, kPaper);
            plat::DrawText(s, 0, 0, "ABCD", Font{Face::Mincho, 20, 400, false}, kInk, kBack);
            plat::DrawText(s, 0, 0, "ABCD", Font{Face::Mincho, 25, 700, false}, kInk);
            const Box b = Changed(s, kPaper);
            bool onlyBack = true;
            for (uint32_t p : s.pixels) onlyBack = onlyBack && (p == kPaper || p == kBack);
            std::exit(onlyBack && b.left == 0 && b.right == 39 && b.bottom == 19 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^kelpo: font IPAMincho not found; text will not be drawn\n$");
    std::filesystem::remove_all(dir, ec);
}

// Proportional setting, for the English edition's prose: the box is the measured width (the
// background fills exactly it, the ink stays inside it), narrow letters take less room than
// wide ones, and a double-byte character keeps its whole h-pixel cell, drawn as DrawText draws it.
TEST(DrawProportionalText, OpaqueTextFillsExactlyItsMeasuredBox) {
    const std::vector<std::string> texts = {"The city sky was grey.", Sjis("　\"How are you?\""), "ii", "WW",
                                            Sjis("８月 August")};
    for (Face face : kFaces)
        for (int h : kHeights)
            for (const std::string& text : texts) {
                SCOPED_TRACE("h=" + std::to_string(h) + " text=" + plat::Cp932ToUtf8(text));
                const Font font{face, h, 400, false};
                const int w = plat::ProportionalTextWidth(text, font);
                Surface s(int(text.size()) * h + 20, h + 12, kPaper);
                plat::DrawProportionalText(s, 7, 5, text, font, kInk, kBack);
                const Box b = Changed(s, kPaper);
                EXPECT_EQ(b.left, 7);
                EXPECT_EQ(b.right - b.left + 1, w);
                EXPECT_EQ(b.bottom - b.top + 1, h);
                bool ink = false;
                for (uint32_t p : s.pixels) {
                    ASSERT_TRUE(p == kPaper || p == kBack || p == kInk);
                    ink = ink || p == kInk;
                }
                EXPECT_TRUE(ink);
            }
    const Font gothic{Face::Gothic, 25, 400, false};
    EXPECT_LT(plat::ProportionalTextWidth("iiii", gothic), plat::ProportionalTextWidth("WWWW", gothic));
    EXPECT_LT(plat::ProportionalTextWidth("The city sky was grey.", gothic), 22 * 25 / 2) << "narrower than the cells";
    EXPECT_EQ(plat::ProportionalTextWidth("", gothic), 0);
    EXPECT_EQ(plat::ProportionalTextWidth(std::string("AB\0CD", 5), gothic), plat::ProportionalTextWidth("AB", gothic));
}

TEST(DrawProportionalText, DoubleByteCharactersKeepTheirCells) {
    for (int h : kHeights) {
        SCOPED_TRACE("h=" + std::to_string(h));
        const Font font{Face::Gothic, h, 400, false};
        // A full-width blank is h pixels: the words after it are the words alone, h further on.
        Surface led(8 * h, h, 0), alone = led;
        plat::DrawProportionalText(led, 0, 0, Sjis("　Summer"), font, kInk);
        plat::DrawProportionalText(alone, h, 0, "Summer", font, kInk);
        EXPECT_EQ(led.pixels, alone.pixels);
        EXPECT_EQ(plat::ProportionalTextWidth(Sjis("　Summer"), font), h + plat::ProportionalTextWidth("Summer", font));
        // Japanese characters are drawn exactly as in the fixed cells.
        Surface fixed(4 * h, h, 0), set = fixed;
        plat::DrawText(fixed, 0, 0, Sjis("月曜日"), font, kInk);
        plat::DrawProportionalText(set, 0, 0, Sjis("月曜日"), font, kInk);
        EXPECT_EQ(fixed.pixels, set.pixels);
    }
}

// Without the proportional twin the Latin is set in the fixed face at its own advances, said
// once on stderr; the game's fixed-cell text is not affected.
TEST(DrawProportionalTextDeathTest, AMissingTwinFallsBackOnTheFixedFace) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string dir = ::testing::TempDir() + "kelpo_fixed_fonts_" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    std::error_code ec;
    std::filesystem::create_symlink("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", dir + "/ipag.ttf", ec);
    const std::string conf = dir + "/fonts.conf";
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << dir << "</dir><cachedir>" << dir
                        << "/cache</cachedir></fontconfig>\n";
    EXPECT_EXIT(
        {
            setenv("FONTCONFIG_FILE", conf.c_str(), 1);
            Font font;  // (no braces with commas inside the macro)
            font.face = Face::Gothic;
            font.height = 25;
            Surface s(300, 25, 0);
            plat::DrawProportionalText(s, 0, 0, "iiii WWWW", font, kInk);
            plat::DrawProportionalText(s, 0, 0, "more", font, kInk);
            const bool even = plat::ProportionalTextWidth("iiii", font) == plat::ProportionalTextWidth("WWWW", font);
            std::exit(even && !Changed(s, 0).Empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^kelpo: font IPAPGothic not found; Latin text is set in the fixed face\n$");
    std::filesystem::remove_all(dir, ec);
}

TEST(Cp932ToUtf8, ConvertsJapaneseText) {
    struct Case {
        std::string cp932, utf8;
    };
    const std::vector<Case> cases = {
        {"\x82\x6F\x82\x60\x82\x74\x82\x72\x82\x64", "ＰＡＵＳＥ"},
        {" 8 \x8C\x8E 12 \x93\xFA ", " 8 月 12 日 "},
        {"\xB1\xB2\xB3", "ｱｲｳ"},
        {"C:\\Kelpo~", "C:\\Kelpo~"},  // 0x5C and 0x7E stay ASCII in this code page
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::Cp932ToUtf8(c.cp932), c.utf8);
    for (const char* text : {"八月の売り上げは２００万円。", "ＳＣＯＲＥ   1500 円", "ゴシック、明朝、ｶﾀｶﾅ"})
        EXPECT_EQ(plat::Cp932ToUtf8(Sjis(text)), text);
}

TEST(Cp932ToUtf8, UndecodableBytesBecomeReplacementCharacters) {
    struct Case {
        std::string cp932, utf8;
    };
    const std::vector<Case> cases = {
        {"\x82", "\xEF\xBF\xBD"},                        // a lone lead byte
        {"ab\x82", "ab\xEF\xBF\xBD"},                    // cut off at the end
        {"\x82" "A", "\xEF\xBF\xBD" "A"},                // a trail that makes no character
        {"ab\x80" "cd\xFF", "ab\xEF\xBF\xBD" "cd\xEF\xBF\xBD"},
        {"\x82\x6F\xA0\x82\x60", "Ｐ\xEF\xBF\xBDＡ"},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::Cp932ToUtf8(c.cp932), c.utf8);
}

TEST(Cp932ToUtf8, StopsAtNul) {
    EXPECT_EQ(plat::Cp932ToUtf8(std::string("OK\0junk", 7)), "OK");
}

}  // namespace
