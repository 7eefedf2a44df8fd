// The two editions' lettering: the table of English words and the drawing that fits them into
// the Japanese words' rooms.
#include "lettering.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "assetgen.h"
#include "image.h"

namespace assetgen {
namespace {

// The generator runs on one thread and draws one picture at a time, so the edition being drawn
// is one value rather than a parameter of every drawing function between a writer and its words.
Edition current = Edition::Japanese;

struct English {
    const char* japanese;
    const char* english;
    int height = 0;  // the height it is drawn at, when not the Japanese word's own
};

// Every word on the pictures, keyed by the Japanese word the art draws. The English words are
// chosen for the room each has on the final art, so that they read at 1x.
const English kEnglish[] = {
    // "Demo.bmp": the captions of the opening pictures, the title's subtitle and its menu. The
    // captions are two pixels taller than the Japanese ones: below 20 pixels the bold face's
    // small m and w fill in ("summer" reads "sunner").
    {"八月。海辺の町に、夏が来た。", "August. Summer comes to the seaside.", 20},
    {"浜辺の小さなラーメン屋。", "A little ramen shop on the beach.", 20},
    {"湯気の向こうに、ひと夏の勝負。", "A steaming hot summer showdown.", 20},
    // The subtitle, set proportionally, would fill its banner end to end at the Japanese 20.
    {"〜 真夏のラーメン屋 〜", "Midsummer Ramen Shop", 18},
    {"ゲームスタート", "START GAME"},
    {"ヘルプ", "HELP"},
    {"おわる", "QUIT"},
    // The menu tags on the wall of the steaming bowl, read top to bottom.
    {"らーめん", "RAMEN"},
    {"チャーシュー", "CHASHU"},
    {"たまご", "EGG"},
    {"ねぎ", "LEEK"},
    // The shop on the beach, in the title, the story and the endings: its noren, its sign and the
    // shaved-ice flag beside it (on the play sheet's large shop too).
    {"かもめ屋", "SEAGULL"},
    {"氷", "ICE"},
    // "Story.bmp": the calendar in the hero's room.
    {"８月", "AUGUST"},
    // "Ending.bmp": the notice of a full house on the post, the paper on the shutter.
    {"大入満員", "FULL HOUSE"},
    {"閉店", "CLOSED"},
    // "GameOver.bmp": the day's takings on the paper: a figure, the same in both.
    {"０", "０"},
    // "DCharW.bmp": the onlookers' shouts.
    {"みぎ！", "RIGHT!"},
    {"ひだり！", "LEFT!"},
    // "CharsW.bmp": the reaction balloons of the customers.
    {"ちがう", "WRONG"},
    {"おそい", "SLOW"},
    {"ずるい", "UNFAIR"},
    {"ムカッ", "HMPH"},
    {"うまい", "YUM!"},
    // The cook's balloons and the shop keeper's call for bowls.
    {"いらっ\nしゃい!", "WELCOME!"},
    {"こらっ", "HEY!"},
    {"バカッ!", "FOOL!"},
    {"どんぶり!", "BOWLS!"},
    // The back wall: the calendar, the menu board, the stations (the help calls them A, B and
    // C), the lanterns; the curtain of the entrance; the large shop's board of cold noodles.
    // A lantern or a curtain has no room for an English word: it stays plain.
    {"8月", "AUG"},
    {"500円", "500 YEN"},
    {"肉", "A"},
    {"玉", "B"},
    {"葱", "C"},
    {"麺", ""},
    {"冷麺", "COLD"},
    // The status strip's label of the unhappy customers' marks. Between the strip's edge and the
    // first mark there are 30 columns; the Japanese label keeps four or five clear on either
    // side, which leaves the small letters room for three ("UPSET" took all 30).
    {"不満", "MAD"},
};

// The small letters: capitals, figures and a few marks of five by seven pixels with strokes one
// pixel wide, for words whose room is too small for the game's faces. At 12 pixels and less
// those faces' capitals smear (M, W and N fill in), and the balloons, signs and labels of the
// play sheet are that small; these stay crisp at 1x.
struct SmallLetter {
    char ch;
    const char* rows[7];
};
const SmallLetter kSmallLetters[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "#..#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".....", "..#.."}},
};
constexpr int kSmallLetterW = 5, kSmallLetterH = 7, kSmallBlankW = 2;

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}

// The ink of `text` drawn at the top-left corner of a cell of its own in `font`.
struct Ink {
    plat::Surface cell;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // the ink's box, inclusive; empty when x1 < x0
    int Width() const { return x1 - x0 + 1; }
    int Height() const { return y1 - y0 + 1; }
};

// Sets the ink's box from the cell's lit pixels.
void FindInk(Ink& ink) {
    ink.x0 = ink.cell.width;
    ink.y0 = ink.cell.height;
    for (int y = 0; y < ink.cell.height; ++y)
        for (int x = 0; x < ink.cell.width; ++x)
            if (ink.cell.At(x, y) != 0) {
                ink.x0 = std::min(ink.x0, x);
                ink.y0 = std::min(ink.y0, y);
                ink.x1 = std::max(ink.x1, x);
                ink.y1 = std::max(ink.y1, y);
            }
}

// Words with small letters (the captions, the subtitle) are set proportionally, as the English
// game sets its story: in the game's fixed half-width cells they read spaced out. Words in
// capitals (signs, menu items, balloons) keep the fixed cells, whose even capitals their rooms
// were measured for.
Ink InkOf(const std::string& cp932, const plat::Font& font) {
    const bool proportional =
        std::any_of(cp932.begin(), cp932.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
    Ink ink;
    const int width = proportional ? plat::ProportionalTextWidth(cp932, font) : int(cp932.size()) * font.height / 2;
    ink.cell = plat::Surface(std::max(1, width + font.height), font.height, 0);
    if (proportional) plat::DrawProportionalText(ink.cell, 0, 0, cp932, font, 0xFFFFFF);
    else plat::DrawText(ink.cell, 0, 0, cp932, font, 0xFFFFFF);
    FindInk(ink);
    return ink;
}

// The ink of `text` in the small letters, on a cell of its own.
Ink SmallInk(std::string_view english, std::string_view japanese) {
    int width = 0;
    for (char ch : english) width += (ch == ' ' ? kSmallBlankW : kSmallLetterW) + 1;
    Ink ink;
    ink.cell = plat::Surface(std::max(1, width), kSmallLetterH, 0);
    int x = 0;
    for (char ch : english) {
        if (ch == ' ') {
            x += kSmallBlankW + 1;
            continue;
        }
        const SmallLetter* letter = nullptr;
        for (const SmallLetter& l : kSmallLetters)
            if (l.ch == ch) letter = &l;
        if (!letter) {
            throw std::runtime_error("the English \"" + std::string(english) + "\" for \"" + std::string(japanese) +
                                     "\" needs a small letter '" + std::string(1, ch) + "' that lettering.cpp does not draw");
        }
        for (int r = 0; r < kSmallLetterH; ++r)
            for (int c = 0; c < kSmallLetterW; ++c)
                if (letter->rows[r][c] == '#') ink.cell.Row(r)[x + c] = 0xFFFFFF;
        x += kSmallLetterW + 1;
    }
    FindInk(ink);
    return ink;
}

// Copies the ink in colour c with its box centred in the room (turned a quarter clockwise when
// `upright`: the word's top row becomes its right-hand column). False when it does not fit.
bool PutInk(plat::Surface& s, const Ink& ink, uint32_t c, Room room, bool upright) {
    const int w = upright ? ink.Height() : ink.Width(), tall = upright ? ink.Width() : ink.Height();
    if (ink.x1 < ink.x0 || w > room.w || tall > room.h) return false;
    const int left = room.x + (room.w - w) / 2, top = room.y + (room.h - tall) / 2;
    for (int y = ink.y0; y <= ink.y1; ++y)
        for (int x = ink.x0; x <= ink.x1; ++x) {
            if (ink.cell.At(x, y) == 0) continue;
            if (upright) draw::Px(s, left + (ink.y1 - y), top + (x - ink.x0), c);
            else draw::Px(s, left + (x - ink.x0), top + (y - ink.y0), c);
        }
    return true;
}

// Draws the English word in the room: in the face and weight of `font` at the largest height
// from font.height down to kSmallestLettering whose ink fits, else in the small letters.
void FitEnglish(plat::Surface& s, std::string_view japanese, const std::string& english, const plat::Font& font,
                uint32_t c, Room room, bool upright) {
    if (english.empty()) return;
    const std::string cp932 = Utf8ToCp932(english);
    for (int h = font.height; h >= kSmallestLettering; --h) {
        plat::Font f = font;
        f.height = h;
        if (PutInk(s, InkOf(cp932, f), c, room, upright)) return;
    }
    if (PutInk(s, SmallInk(english, japanese), c, room, upright)) return;
    throw std::runtime_error("the English \"" + english + "\" for \"" + std::string(japanese) + "\" does not fit its " +
                             std::to_string(room.w) + " x " + std::to_string(room.h) + " room");
}

// Code points of a UTF-8 string, each as its own string.
std::vector<std::string_view> CodePoints(std::string_view utf8) {
    std::vector<std::string_view> out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(utf8.substr(i, n));
        i += n;
    }
    return out;
}

void WriteEditions(const std::string& dir, const std::function<plat::Surface()>& draw,
                   const std::function<void(const std::string&, const plat::Surface&)>& write,
                   std::initializer_list<std::string> names) {
    plat::Surface japanese, english;
    {
        EditionScope scope(Edition::Japanese);
        japanese = draw();
    }
    {
        EditionScope scope(Edition::English);
        english = draw();
    }
    write(dir, japanese);
    const std::string en = dir + "/" + kEnglishFolder;
    if (english.pixels != japanese.pixels || english.width != japanese.width) {
        write(en, english);
    } else {
        std::error_code ec;
        for (const std::string& name : names) std::filesystem::remove(en + "/" + name, ec);
    }
}

}  // namespace

Edition CurrentEdition() { return current; }

EditionScope::EditionScope(Edition edition) : before_(current) { current = edition; }
EditionScope::~EditionScope() { current = before_; }

// The table's entry for a word, in the English edition; throws when there is none.
const English& EnglishEntry(std::string_view japanese) {
    for (const English& e : kEnglish)
        if (japanese == e.japanese) return e;
    throw std::runtime_error("no English lettering for \"" + std::string(japanese) + "\": add it to the table in lettering.cpp");
}

std::string Lettering(std::string_view japanese) {
    if (current == Edition::Japanese || IsAscii(japanese)) return std::string(japanese);
    return EnglishEntry(japanese).english;
}

plat::Font LetteringFont(std::string_view japanese, const plat::Font& font) {
    if (current == Edition::Japanese || IsAscii(japanese)) return font;
    plat::Font f = font;
    if (EnglishEntry(japanese).height > 0) f.height = EnglishEntry(japanese).height;
    return f;
}

void WritePictureEditions(const std::string& dir, const std::string& name, const std::function<plat::Surface()>& draw) {
    WriteEditions(
        dir, draw, [&](const std::string& d, const plat::Surface& s) { WriteBmp(d + "/" + name, s); }, {name});
}

void WriteTwinSheetEditions(const std::string& dir, const std::string& whiteName, const std::string& blackName,
                            const std::function<plat::Surface()>& draw) {
    WriteEditions(
        dir, draw,
        [&](const std::string& d, const plat::Surface& s) { WriteTwinSheets(d + "/" + whiteName, d + "/" + blackName, s); },
        {whiteName, blackName});
}

int LineWidth(std::string_view utf8, const plat::Font& font) {
    const std::string cp932 = Utf8ToCp932(utf8);
    if (current == Edition::Japanese) return int(cp932.size()) * font.height / 2;
    return plat::ProportionalTextWidth(cp932, font);
}

namespace draw {

void Line(plat::Surface& s, int x, int y, std::string_view utf8, const plat::Font& font, uint32_t c) {
    if (current == Edition::Japanese) {
        Text(s, x, y, utf8, font, c);
        return;
    }
    plat::DrawProportionalText(s, x, y, Utf8ToCp932(utf8), font, c);
}

void Word(plat::Surface& s, int x, int y, std::string_view japanese, const plat::Font& font, uint32_t c, Room room) {
    const std::string word = Lettering(japanese);
    if (current == Edition::Japanese || word == japanese) {
        // The lines one under the other; a word of one line is exactly what draw::Text draws.
        size_t start = 0;
        for (int line = 0;; ++line) {
            const size_t end = japanese.find('\n', start);
            plat::DrawText(s, x, y + line * (font.height + 1), Utf8ToCp932(japanese.substr(start, end - start)), font, c);
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        return;
    }
    FitEnglish(s, japanese, word, LetteringFont(japanese, font), c, room, false);
}

void Characters(plat::Surface& s, std::string_view japanese, const std::function<Place(int)>& at, const plat::Font& font,
                uint32_t c, Room room, bool upright) {
    const std::string word = Lettering(japanese);
    if (current == Edition::English && word != japanese) {
        FitEnglish(s, japanese, word, LetteringFont(japanese, font), c, room, upright);
        return;
    }
    const std::vector<std::string_view> chars = CodePoints(japanese);
    for (int k = 0; k < int(chars.size()); ++k) {
        const Place p = at(k);
        if (upright && chars[size_t(k)] == "ー") {
            // The long-vowel bar of writing from top to bottom: a stroke down the cell's middle.
            Rect(s, p.x + font.height / 2 - 1, p.y + 2, 2, font.height - 3, c);
        } else {
            plat::DrawText(s, p.x, p.y, Utf8ToCp932(chars[size_t(k)]), font, c);
        }
    }
}

}  // namespace draw
}  // namespace assetgen
