// Text drawing for both backends: the day cards, the menus, the status bar, the story and the
// ending all come through DrawText. The game lays its text out by byte count (a line centred on
// column c starts at c - h * n / 4), so every byte here is exactly h / 2 pixels wide whatever
// the font's own advances say: each character is put at x + k * h / 2, k being its byte offset.
//
// A font of height h is a cell of h pixels, leading included, as the platform the game was made
// for sized its fonts: the em square is h x em / (winAscent + winDescent) pixels, rounded to whole
// pixels, and the baseline lies h x winAscent / (winAscent + winDescent) below the cell's top. The
// IPA faces reserve more below the baseline (winDescent 455 and 401 of 2048) than their glyphs
// use (246), so at h = 25 the em is 23 pixels, the baseline 20 rows down, and even the status
// bar's date at y 265 keeps its lowest stroke inside the window's last row. Each glyph is centred
// in its h / 2-per-byte cell, so a line still centres where the game's arithmetic puts it.
//
// In the browser (__EMSCRIPTEN__) there is no fontconfig and the C library's iconv has no code
// page 932: the page's main names the faces' files in its data (UseFaceFiles), and code page
// 932 is decoded by a table that the web build writes with this machine's iconv
// (web/cp932-table), so both builds decode every byte alike.
//
// Glyphs are rendered one bit deep, never smoothed. The story builds its shadowed text by
// AND-ing a black-on-white layer and OR-ing a white-on-black one; grey edge pixels would leave
// tinted fringes where the game expects exactly two colours.
#include <SDL.h>
#include <SDL_ttf.h>
#include <strings.h>
#ifdef __EMSCRIPTEN__
#include "cp932_table.h"  // generated: kCp932Single[256], kCp932Pairs[][2]
#else
#include <fontconfig/fontconfig.h>
#include <iconv.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>
#include <tuple>
#include <unordered_map>

#include "platform/platform.h"
#include "platform/warm_up.h"

namespace plat {
namespace {

// One glyph as a 1-bit mask, positioned relative to the top-left corner of its character cell.
struct Glyph {
    int left = 0, top = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> mask;  // width * height, 1 where the glyph has ink
    int advance = 0;            // for a glyph set proportionally: how far the pen moves
};

// One height and style of a face, with the glyphs drawn with it so far. Every height and style
// of a face renders through that face's one TTF_Font (FaceInfo::opened), set to this em and style
// first (Bind): a face opened anew for each height would pay, at every new height, for the
// face's opening and for the hinter's look at the whole face (its character map and the
// standard glyphs of each script), which the day card's first text would wait for.
struct FaceInfo;
struct OpenFont {
    TTF_Font* font = nullptr;  // the face's TTF_Font; not this height's own
    FaceInfo* face = nullptr;
    int em = 0;        // the point size the face is set to for this height
    int style = 0;     // TTF_STYLE_* bits
    int height = 0;    // the cell's height h
    int baseline = 0;  // rows from the cell's top to the baseline
    std::unordered_map<char32_t, Glyph> glyphs;
};

// What a face's file says about its vertical metrics, in font units.
struct CellMetrics {
    int unitsPerEm = 0, winAscent = 0, winDescent = 0;
    bool Valid() const { return unitsPerEm > 0 && winAscent > 0 && winDescent >= 0; }
};

struct FaceInfo {
    explicit FaceInfo(const char* name) : family(name) {}
    const char* family;
    bool looked = false;
    bool missing = false;
    std::string chosenFile;  // UseFaceFiles's file, looked up instead of the family when set
    std::string file;
    CellMetrics metrics;
    TTF_Font* opened = nullptr;  // the face, opened once at its first use
    int boundEm = -1, boundStyle = -1;  // what `opened` is set to now
};

struct TextState {
    bool fontconfigReady = false;
#ifndef __EMSCRIPTEN__
    // fontconfig reads its configuration and caches when it starts, for milliseconds; the idle
    // warm-up has that done on a thread of its own (WarmTextStep), and a first text drawn before
    // it is done waits for it.
    std::thread fontconfigStarting;
    std::atomic<bool> fontconfigStarted{false};
    std::atomic<bool> fontconfigDone{false};
    bool fontconfigFailed = false;
#endif
    bool ttfReady = false;
    bool ttfFailed = false;
    TextCacheCounts counts;
    size_t warmStep = 0;  // the next step of WarmTextStep
    // The two fixed faces the game draws with, then their proportional twins (Face + 2), which
    // only DrawProportionalText uses.
    FaceInfo faces[4] = {FaceInfo("IPAMincho"), FaceInfo("IPAGothic"), FaceInfo("IPAPMincho"), FaceInfo("IPAPGothic")};
    std::map<std::tuple<int, int, int>, OpenFont> fonts;  // (face, height, style)
    // ExpectText's notes not yet warmed, and how far into the first the warm-up has come.
    struct Expected {
        Font font;
        std::string cp932;
    };
    std::vector<Expected> expected;
    size_t expectedDone = 0;
#ifndef __EMSCRIPTEN__
    iconv_t toUtf32 = iconv_t(-1);
    iconv_t toUtf8 = iconv_t(-1);
#endif

    ~TextState() {
        for (FaceInfo& face : faces)
            if (face.opened) TTF_CloseFont(face.opened);
        if (ttfReady) TTF_Quit();
#ifndef __EMSCRIPTEN__
        if (fontconfigStarting.joinable()) fontconfigStarting.join();
        // fontconfig keeps parts of its configuration where a leak checker cannot see them
        // unless it is shut down.
        if (fontconfigReady || fontconfigStarted) FcFini();
        if (toUtf32 != iconv_t(-1)) iconv_close(toUtf32);
        if (toUtf8 != iconv_t(-1)) iconv_close(toUtf8);
#endif
    }
};

TextState& State() {
    static TextState state;
    return state;
}

#ifdef __EMSCRIPTEN__
// The page has no fontconfig: its main names the four faces' files (UseFaceFiles).
std::string FindFontFile(const char*) { return {}; }
#else
// fontconfig started, by the warm-up's thread when it has begun, else here and now. False when
// it cannot start.
bool FontconfigReady() {
    TextState& st = State();
    if (st.fontconfigReady) return true;
    if (st.fontconfigFailed) return false;
    if (st.fontconfigStarting.joinable()) {
        st.fontconfigStarting.join();
    } else {
        st.fontconfigStarted = FcInit() != 0;
    }
    st.fontconfigReady = st.fontconfigStarted;
    st.fontconfigFailed = !st.fontconfigReady;
    return st.fontconfigReady;
}

// Asks fontconfig for the family by name. fontconfig always answers with its best match, which
// may be any other font on the machine, so the answer only counts when it is that family.
std::string FindFontFile(const char* family) {
    if (!FontconfigReady()) return {};
    std::string result;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &res);
    if (match) {
        bool sameFamily = false;
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0) sameFamily = true;
        FcChar8* file = nullptr;
        if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            result = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
}
#endif

// Reads the em size ("head") and the platform's ascent and descent ("OS/2") from a TrueType
// file, or from the first font of a collection. Any file that does not hold them (short, not
// TrueType, tables out of the file) gives invalid metrics, and the caller falls back on an em
// of h pixels.
CellMetrics ReadCellMetrics(const std::string& file) {
    CellMetrics m;
    std::ifstream in(file, std::ios::binary);
    if (!in) return m;
    auto readAt = [&](uint64_t offset, size_t n, uint8_t* out) {
        in.clear();
        in.seekg(std::streamoff(offset));
        return bool(in.read(reinterpret_cast<char*>(out), std::streamsize(n)));
    };
    auto be16 = [](const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; };
    auto be32 = [](const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; };
    uint8_t hdr[12];
    uint64_t base = 0;
    if (!readAt(0, 12, hdr)) return m;
    if (std::equal(hdr, hdr + 4, "ttcf")) {
        uint8_t first[4];
        if (be32(hdr + 8) == 0 || !readAt(12, 4, first)) return m;
        base = be32(first);
        if (!readAt(base, 12, hdr)) return m;
    }
    const uint32_t tables = be16(hdr + 4);
    uint64_t headAt = 0, os2At = 0;
    for (uint32_t i = 0; i < tables && i < 256; ++i) {
        uint8_t rec[16];
        if (!readAt(base + 12 + 16 * uint64_t(i), 16, rec)) return m;
        if (std::equal(rec, rec + 4, "head")) headAt = be32(rec + 8);
        if (std::equal(rec, rec + 4, "OS/2")) os2At = be32(rec + 8);
    }
    uint8_t head[20], os2[78];
    if (!headAt || !os2At || !readAt(headAt, sizeof head, head) || !readAt(os2At, sizeof os2, os2)) return m;
    m.unitsPerEm = int(be16(head + 18));
    m.winAscent = int(be16(os2 + 74));
    m.winDescent = int(be16(os2 + 76));
    return m;
}

// The box's words (SetFontMissingTexts).
struct FontMissingTexts {
    std::string face, twin;
};
FontMissingTexts& MissingTexts() {
    static FontMissingTexts texts;
    return texts;
}

// Called by GetFont when a face is first found missing or cannot be opened, after it is marked
// missing, so that text drawn while the box stands does not ask for the face again.
void SayFaceMissing(const char* family, bool proportional) {
    std::string text = proportional ? MissingTexts().twin : MissingTexts().face;
    if (text.empty() || !CurrentBackend()) return;
    if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, family);
    ShowMessage(text);
}

// Sets the face's one TTF_Font to this height's em and style, when it is set to another. False
// when the face cannot take that size.
bool Bind(OpenFont& f) {
    FaceInfo& face = *f.face;
    if (face.boundEm != f.em) {
        if (TTF_SetFontSize(face.opened, f.em) != 0) return false;
        face.boundEm = f.em;
    }
    if (face.boundStyle != f.style) {
        TTF_SetFontStyle(face.opened, f.style);
        face.boundStyle = f.style;
    }
    return true;
}

// Looks the face up (UseFaceFiles's file, else fontconfig's answer) and reads its metrics, once;
// says on stderr and in a box when it is missing.
void LookUpFace(FaceInfo& face, bool proportional) {
    if (face.looked) return;
    face.looked = true;
    face.file = face.chosenFile.empty() ? FindFontFile(face.family) : face.chosenFile;
    if (!face.file.empty()) face.metrics = ReadCellMetrics(face.file);
    if (face.file.empty()) {
        face.missing = true;
        std::fprintf(stderr,
                     proportional ? "kelpo: font %s not found; Latin text is set in the fixed face\n"
                                  : "kelpo: font %s not found; text will not be drawn\n",
                     face.family);
        SayFaceMissing(face.family, proportional);
    }
}

// The font renderer started, once. False when it cannot start (said once on stderr).
bool TtfReady() {
    TextState& st = State();
    if (st.ttfReady) return true;
    if (st.ttfFailed) return false;
    if (TTF_Init() != 0) {
        st.ttfFailed = true;
        std::fprintf(stderr, "kelpo: cannot start the font renderer (%s); text will not be drawn\n", TTF_GetError());
        return false;
    }
    st.ttfReady = true;
    return true;
}

// The face's one TTF_Font, opened at its first use at `em` with light hinting. Null when the
// face is missing or cannot be opened; that is said once on stderr and in a box.
TTF_Font* OpenFace(FaceInfo& face, int em, bool proportional) {
    if (face.missing) return nullptr;
    if (face.opened) return face.opened;
    face.opened = TTF_OpenFont(face.file.c_str(), em);
    if (!face.opened) {
        face.missing = true;
        std::fprintf(stderr, "kelpo: font %s cannot be opened from %s (%s); text will not be drawn\n", face.family,
                     face.file.c_str(), TTF_GetError());
        SayFaceMissing(face.family, proportional);
        return nullptr;
    }
    State().counts.facesOpened += 1;
    TTF_SetFontHinting(face.opened, TTF_HINTING_LIGHT);
    face.boundEm = em;
    face.boundStyle = TTF_STYLE_NORMAL;
    return face.opened;
}

// The font for one face, height and style, made on first use and kept for the process's life:
// the fixed face, or with `proportional` its twin. Null when the face is missing or cannot be
// opened; that is said once on stderr and in a box (SayFaceMissing).
OpenFont* GetFont(const Font& font, bool proportional = false) {
    TextState& st = State();
    const int faceIndex = (proportional ? 2 : 0) + (font.face == Face::Gothic ? 1 : 0);
    FaceInfo& face = st.faces[faceIndex];
    LookUpFace(face, proportional);
    if (face.missing || !TtfReady()) return nullptr;

    int style = TTF_STYLE_NORMAL;
    if (font.weight >= 700) style |= TTF_STYLE_BOLD;
    if (font.italic) style |= TTF_STYLE_ITALIC;
    const auto key = std::make_tuple(faceIndex, font.height, style);
    auto it = st.fonts.find(key);
    if (it == st.fonts.end()) {
        OpenFont opened;
        // The em square in pixels is the point size at SDL_ttf's 72 dpi. Without the file's
        // metrics the em is the whole cell, baseline at the face's own ascent.
        const CellMetrics& m = face.metrics;
        const int64_t cell = int64_t(m.winAscent) + m.winDescent;
        int em = font.height;
        opened.height = font.height;
        opened.baseline = -1;
        if (m.Valid() && cell > 0) {
            em = int(std::max<int64_t>(1, (int64_t(font.height) * m.unitsPerEm * 2 + cell) / (2 * cell)));
            opened.baseline = int((int64_t(font.height) * m.winAscent * 2 + cell) / (2 * cell));
        }
        opened.font = OpenFace(face, em, proportional);
        if (!opened.font) return nullptr;
        opened.face = &face;
        opened.em = em;
        opened.style = style;
        if (!Bind(opened)) {
            std::fprintf(stderr, "kelpo: font %s cannot be set to %d pixels (%s); text at that size will not be drawn\n",
                         face.family, em, TTF_GetError());
            return nullptr;
        }
        if (opened.baseline < 0) opened.baseline = TTF_FontAscent(opened.font);
        it = st.fonts.emplace(key, std::move(opened)).first;
    }
    return &it->second;
}

// The rendered glyph's one-bit pixels as the glyph's mask, with its size. Called by both glyph
// renderers below, with an 8-bit surface SDL_ttf rendered.
void TakeMask(SDL_Surface& s, Glyph& g) {
    g.width = s.w;
    g.height = s.h;
    g.mask.assign(size_t(s.w) * size_t(s.h), 0);
    if (SDL_MUSTLOCK(&s)) SDL_LockSurface(&s);
    for (int r = 0; r < s.h; ++r) {
        const uint8_t* row = static_cast<const uint8_t*>(s.pixels) + size_t(r) * size_t(s.pitch);
        for (int c = 0; c < s.w; ++c) g.mask[size_t(r) * size_t(s.w) + size_t(c)] = row[c] != 0;
    }
    if (SDL_MUSTLOCK(&s)) SDL_UnlockSurface(&s);
}

// Renders one character and keeps its mask, placed in a cell of `bytes` x h / 2 pixels. A
// character the face has no glyph for stays blank rather than showing the face's empty-box glyph.
// A glyph's key in its font's cache: a double-byte character is kept apart from a single byte
// of the same code, as its cell is twice as wide.
char32_t GlyphKey(char32_t ch, size_t bytes) { return ch | (bytes > 1 ? char32_t(0x80000000u) : char32_t(0)); }

const Glyph& GetGlyph(OpenFont& f, char32_t ch, size_t bytes) {
    const char32_t key = GlyphKey(ch, bytes);
    auto it = f.glyphs.find(key);
    if (it != f.glyphs.end()) return it->second;
    Glyph g;
    State().counts.glyphsRendered += 1;
    if (Bind(f) && TTF_GlyphIsProvided32(f.font, ch)) {
        SDL_Surface* s = TTF_RenderGlyph32_Solid(f.font, ch, SDL_Color{255, 255, 255, 255});
        if (s && s->format->BytesPerPixel == 1) {
            // The rendered surface starts at the pen position and at the face's ascent line,
            // unless the glyph reaches left of the pen or above the ascent, in which case the
            // surface grows that way. The pen goes where the glyph's advance is centred in its
            // cell, and the ascent line where it puts the baseline at the cell's.
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            TTF_GlyphMetrics32(f.font, ch, &minx, &maxx, &miny, &maxy, &advance);
            const int ascent = TTF_FontAscent(f.font);
            const int cellWidth = int(bytes) * f.height / 2;
            g.left = std::max(0, (cellWidth - advance) / 2) - std::max(0, -minx);
            g.top = f.baseline - ascent - std::max(0, maxy - ascent);
            TakeMask(*s, g);
        }
        if (s) SDL_FreeSurface(s);
    }
    return f.glyphs.emplace(key, std::move(g)).first->second;
}

// Renders one character for proportional setting and keeps its mask, placed relative to the
// pen (the rendered surface starts at the pen, or left of it for a glyph that reaches back), with
// the face's own advance. Kept apart from the same font's cell glyphs by a bit of the key.
const Glyph& GetPenGlyph(OpenFont& f, char32_t ch) {
    const char32_t key = ch | char32_t(0x40000000u);
    auto it = f.glyphs.find(key);
    if (it != f.glyphs.end()) return it->second;
    Glyph g;
    State().counts.glyphsRendered += 1;
    if (Bind(f) && TTF_GlyphIsProvided32(f.font, ch)) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(f.font, ch, &minx, &maxx, &miny, &maxy, &advance);
        g.advance = advance;
        SDL_Surface* s = TTF_RenderGlyph32_Solid(f.font, ch, SDL_Color{255, 255, 255, 255});
        if (s && s->format->BytesPerPixel == 1) {
            const int ascent = TTF_FontAscent(f.font);
            g.left = -std::max(0, -minx);
            g.top = f.baseline - ascent - std::max(0, maxy - ascent);
            TakeMask(*s, g);
        }
        if (s) SDL_FreeSurface(s);
    } else {
        g.advance = f.height / 2;  // a character the face lacks keeps a half cell, blank
    }
    return f.glyphs.emplace(key, std::move(g)).first->second;
}

// Decodes one or two bytes of code page 932 with iconv. Returns the number of bytes the
// character takes, 0 when the bytes do not begin a valid character, or -1 when the first byte
// asks for a second one that `len` does not give.
#ifdef __EMSCRIPTEN__
// The generated table in place of iconv: kCp932Single gives each single byte's character,
// 0xFFFFFFFE for a byte that is no character and 0xFFFFFFFF for a lead byte; kCp932Pairs lists every valid
// pair (lead << 8 | trail) with its character, in ascending order of the pair.
int ConvertOne(const char* bytes, size_t len, char32_t& ch) {
    const uint8_t first = static_cast<uint8_t>(bytes[0]);
    const uint32_t single = kCp932Single[first];
    if (single == 0xFFFFFFFFu) {
        if (len < 2) return -1;
        const uint32_t pair = uint32_t(first) << 8 | static_cast<uint8_t>(bytes[1]);
        const auto* end = std::end(kCp932Pairs);
        const auto* it = std::lower_bound(std::begin(kCp932Pairs), end, pair,
                                          [](const uint32_t(&entry)[2], uint32_t key) { return entry[0] < key; });
        if (it == end || (*it)[0] != pair) return 0;
        ch = char32_t((*it)[1]);
        return 2;
    }
    if (len != 1 || single == 0xFFFFFFFEu) return 0;
    ch = char32_t(single);
    return 1;
}
#else
int ConvertOne(const char* bytes, size_t len, char32_t& ch) {
    TextState& st = State();
    if (st.toUtf32 == iconv_t(-1)) {
        st.toUtf32 = iconv_open("UTF-32LE", "CP932");
        if (st.toUtf32 == iconv_t(-1)) return 0;
    }
    iconv(st.toUtf32, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {bytes[0], len > 1 ? bytes[1] : '\0'};
    unsigned char out[8] = {};
    char* inp = in;
    char* outp = reinterpret_cast<char*>(out);
    size_t inLeft = len, outLeft = sizeof out;
    if (iconv(st.toUtf32, &inp, &inLeft, &outp, &outLeft) != size_t(-1)) {
        if (inLeft != 0 || outLeft != sizeof out - 4) return 0;
        ch = char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 | char32_t(out[3]) << 24;
        return int(len);
    }
    return errno == EINVAL ? -1 : 0;  // EINVAL asks for more; anything else is not a character
}
#endif

// What one byte, or one pair of bytes, decodes to: the character, kNotACharacter, or (for a
// single byte) kLeadByte when a second byte is needed. Filled as characters are first met.
constexpr uint32_t kUnknown = 0xFFFFFFFFu, kNotACharacter = 0xFFFFFFFEu, kLeadByte = 0xFFFFFFFDu;
struct DecodeCache {
    uint32_t single[256];
    std::unordered_map<uint16_t, uint32_t> pairs;
    DecodeCache() { std::fill(std::begin(single), std::end(single), kUnknown); }
};

// Decodes the character at the start of `bytes` (one or two bytes of code page 932). Returns
// the number of bytes it takes, or 0 when the first byte does not begin a valid character.
//
// The status bar, the cards and the menus draw their text anew many times a second, so each
// byte and pair is converted once and remembered: a conversion depends on its bytes alone.
size_t DecodeOne(std::string_view bytes, char32_t& ch) {
    static DecodeCache cache;
    if (bytes.empty()) return 0;
    const uint8_t first = static_cast<uint8_t>(bytes[0]);
    uint32_t& single = cache.single[first];
    if (single == kUnknown) {
        char32_t c = 0;
        const int got = ConvertOne(bytes.data(), 1, c);
        single = got == 1 ? uint32_t(c) : got < 0 ? kLeadByte : kNotACharacter;
    }
    if (single == kNotACharacter) return 0;
    if (single != kLeadByte) {
        ch = char32_t(single);
        return 1;
    }
    if (bytes.size() < 2) return 0;
    const uint16_t key = uint16_t(first << 8 | static_cast<uint8_t>(bytes[1]));
    auto it = cache.pairs.find(key);
    if (it == cache.pairs.end()) {
        char32_t c = 0;
        const int got = ConvertOne(bytes.data(), 2, c);
        it = cache.pairs.emplace(key, got == 2 ? uint32_t(c) : kNotACharacter).first;
    }
    if (it->second == kNotACharacter) return 0;
    ch = char32_t(it->second);
    return 2;
}

}  // namespace

TextCacheCounts TextCacheCountsNow() { return State().counts; }

bool TextWarmUpWaiting() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    const TextState& st = State();
    return st.fontconfigStarting.joinable() && !st.fontconfigDone;
#endif
}

void ForgetTextCaches() {
    TextState& st = State();
    st.fonts.clear();
    for (FaceInfo& face : st.faces) {
        if (face.opened) TTF_CloseFont(face.opened);
        face.opened = nullptr;
        face.boundEm = face.boundStyle = -1;
    }
    st.warmStep = 0;
    st.expected.clear();
    st.expectedDone = 0;
}

void UseFaceFiles(const std::string& minchoFile, const std::string& gothicFile,
                  const std::string& proportionalMinchoFile, const std::string& proportionalGothicFile) {
    TextState& st = State();
    ForgetTextCaches();
    const std::string* files[4] = {&minchoFile, &gothicFile, &proportionalMinchoFile, &proportionalGothicFile};
    for (int i = 0; i < 4; ++i) {
        FaceInfo& face = st.faces[i];
        face.chosenFile = *files[i];
        face.looked = false;
        face.missing = false;
        face.file.clear();
        face.metrics = {};
    }
}

void SetFontMissingTexts(std::string face, std::string twin) {
    MissingTexts() = FontMissingTexts{std::move(face), std::move(twin)};
}

// The warm-up, a step a call, in this order: fontconfig started on its own thread (the one
// step that takes milliseconds, and it is not the game's thread that waits for it); each face
// looked up, then opened; at each face, a character of each script its text uses rendered once
// (Latin, kana, ideographs: the hinter looks at the face's character map and at standard glyphs
// of a script the first time it meets the script, for half a millisecond and more); then the
// printable single-byte characters at every height and style drawn so far, sixteen a step. The
// proportional twins only serve Latin prose, so they are warmed only in English.
bool WarmTextStep() {
    TextState& st = State();
    const bool twins = CurrentLanguage() == Language::English;
    const size_t faceCount = twins ? 4 : 2;
    size_t step = st.warmStep;
#ifndef __EMSCRIPTEN__
    if (step == 0) {
        if (!st.fontconfigReady && !st.fontconfigFailed && !st.fontconfigStarting.joinable())
            st.fontconfigStarting = std::thread([&st] {
                st.fontconfigStarted = FcInit() != 0;
                st.fontconfigDone = true;
            });
        st.warmStep = 1;
        return true;
    }
    if (step == 1) {
        if (st.fontconfigStarting.joinable() && !st.fontconfigDone) return false;  // nothing to do until it has started
        st.warmStep = 2;
        return true;
    }
#else
    if (step < 2) {
        st.warmStep = 2;
        return true;
    }
#endif
    step -= 2;
    if (step < faceCount) {  // look each face up
        LookUpFace(st.faces[step], step >= 2);
        ++st.warmStep;
        return true;
    }
    step -= faceCount;
    if (step < faceCount) {  // open it
        FaceInfo& face = st.faces[step];
        if (!face.missing && TtfReady()) OpenFace(face, 16, step >= 2);
        ++st.warmStep;
        return true;
    }
    step -= faceCount;
    static const char32_t kScripts[] = {U'A', U'\u3042', U'\u30A2', U'\u65E5', U'\uFF21'};  // A, hiragana a, katakana a, sun, fullwidth A
    constexpr size_t kScriptCount = sizeof kScripts / sizeof kScripts[0];
    if (step < faceCount * kScriptCount) {
        FaceInfo& face = st.faces[step / kScriptCount];
        if (face.opened && TTF_GlyphIsProvided32(face.opened, kScripts[step % kScriptCount])) {
            SDL_Surface* s = TTF_RenderGlyph32_Solid(face.opened, kScripts[step % kScriptCount], SDL_Color{255, 255, 255, 255});
            if (s) SDL_FreeSurface(s);
        }
        ++st.warmStep;
        return true;
    }
    // The texts the game said it would draw soon, eight characters a step; each one's font is
    // then among those the next pass takes the single bytes at.
    while (!st.expected.empty()) {
        TextState::Expected& e = st.expected.front();
        OpenFont* f = GetFont(e.font);
        const std::string_view text = e.cp932;
        int rendered = 0;
        while (f && st.expectedDone < text.size() && rendered < 8) {
            char32_t ch = 0;
            const size_t len = DecodeOne(text.substr(st.expectedDone), ch);
            if (len == 0) {
                ++st.expectedDone;
                continue;
            }
            if (!f->glyphs.count(GlyphKey(ch, len))) {
                GetGlyph(*f, ch, len);
                ++rendered;
            }
            st.expectedDone += len;
        }
        if (!f || st.expectedDone >= text.size()) {
            st.expected.erase(st.expected.begin());
            st.expectedDone = 0;
        }
        if (rendered > 0) return true;
    }
    // The printable single-byte characters at the heights drawn so far: a font made since the
    // last pass is taken on the next one.
    for (auto& [key, f] : st.fonts) {
        if (std::get<0>(key) >= 2) continue;  // the twins set single bytes by their pens, not in cells
        int rendered = 0;
        for (char32_t ch = 0x20; ch < 0x7F && rendered < 16; ++ch) {
            if (f.glyphs.count(ch)) continue;
            GetGlyph(f, ch, 1);
            ++rendered;
        }
        if (rendered > 0) return true;
    }
    return false;
}

namespace {

// Copies a glyph's ink with its corner at (gx, gy), inside the clip box.
void PutGlyph(Surface& dst, const Glyph& g, int gx, int gy, int clipL, int clipT, int clipR, int clipB,
              uint32_t colour) {
    const int c0 = std::max(0, clipL - gx), c1 = std::min(g.width, clipR - gx);
    const int r0 = std::max(0, clipT - gy), r1 = std::min(g.height, clipB - gy);
    for (int r = r0; r < r1; ++r) {
        const uint8_t* m = g.mask.data() + size_t(r) * size_t(g.width);
        uint32_t* d = dst.Row(gy + r) + gx;
        for (int c = c0; c < c1; ++c)
            if (m[c]) d[c] = colour;
    }
}

}  // namespace

void ExpectText(const Font& font, std::string_view cp932) {
    TextState& st = State();
    if (st.expected.size() >= 16) return;  // the warm-up has not come to them yet; enough is noted
    st.expected.push_back({font, std::string(cp932.substr(0, cp932.find('\0')))});
}

void DrawText(Surface& dst, int x, int y, std::string_view cp932, const Font& font, uint32_t textColour,
              std::optional<uint32_t> background) {
    const int h = font.height;
    if (h <= 0 || dst.Empty()) return;
    const size_t nul = cp932.find('\0');
    if (nul != std::string_view::npos) cp932 = cp932.substr(0, nul);
    const int n = int(std::min<size_t>(cp932.size(), 1u << 20));
    const int boxW = int(int64_t(n) * h / 2);
    if (background) Fill(dst, x, y, boxW, h, *background);
    if (n == 0) return;
    OpenFont* f = GetFont(font);
    if (!f) return;

    // Glyph pixels stay inside the text box (and the surface): bold and italic glyphs may
    // reach into the next cell, never out of the box the game measured.
    const int clipL = std::max(0, x), clipR = std::min(dst.width, x + boxW);
    const int clipT = std::max(0, y), clipB = std::min(dst.height, y + h);
    const uint32_t colour = textColour & 0xFFFFFFu;
    dst.MarkWritten();
    if (&dst == &Window()) NoteWindowChanged(clipL, clipT, clipR - clipL, clipB - clipT);
    for (int k = 0; k < n;) {
        char32_t ch = 0;
        const size_t len = DecodeOne(cp932.substr(size_t(k)), ch);
        if (len == 0) {  // undecodable: its cell stays blank and drawing goes on
            ++k;
            continue;
        }
        const Glyph& g = GetGlyph(*f, ch, len);
        PutGlyph(dst, g, x + int(int64_t(k) * h / 2) + g.left, y + g.top, clipL, clipT, clipR, clipB, colour);
        k += int(len);
    }
}

namespace {

// Sets `cp932` proportionally from x = 0: calls put(glyph, x) for every glyph with x its cell's
// or its pen's place, and returns the width the text takes. A double-byte character takes its
// cell of h pixels as DrawText gives it, a single-byte one its advance in `latin` (the twin, or
// the fixed face when the twin is missing) kerned against the single-byte character before it,
// an undecodable byte a blank half cell.
template <class Put> int SetProportionally(std::string_view cp932, OpenFont& fixed, OpenFont& latin, Put put) {
    const int h = fixed.height;
    int x = 0;
    char32_t previous = 0;  // the single-byte character just set, for kerning; 0: none
    for (size_t k = 0; k < cp932.size();) {
        char32_t ch = 0;
        const size_t len = DecodeOne(cp932.substr(k), ch);
        if (len == 0) {
            x += h / 2;
            previous = 0;
            ++k;
            continue;
        }
        if (len == 2) {
            put(GetGlyph(fixed, ch, 2), x);
            x += h;
            previous = 0;
        } else {
            if (previous != 0 && Bind(latin)) x += TTF_GetFontKerningSizeGlyphs32(latin.font, previous, ch);
            const Glyph& g = GetPenGlyph(latin, ch);
            put(g, x);
            x += g.advance;
            previous = ch;
        }
        k += len;
    }
    return x;
}

std::string_view UpToNul(std::string_view cp932) {
    const size_t nul = cp932.find('\0');
    return nul == std::string_view::npos ? cp932 : cp932.substr(0, nul);
}

}  // namespace

int ProportionalTextWidth(std::string_view cp932, const Font& font) {
    cp932 = UpToNul(cp932);
    if (font.height <= 0 || cp932.empty()) return 0;
    cp932 = cp932.substr(0, std::min<size_t>(cp932.size(), 1u << 20));
    OpenFont* fixed = GetFont(font);
    if (!fixed) return int(int64_t(cp932.size()) * font.height / 2);  // nothing to measure with
    OpenFont* twin = GetFont(font, true);
    return SetProportionally(cp932, *fixed, twin ? *twin : *fixed, [](const Glyph&, int) {});
}

void DrawProportionalText(Surface& dst, int x, int y, std::string_view cp932, const Font& font, uint32_t textColour,
                          std::optional<uint32_t> background) {
    const int h = font.height;
    if (h <= 0 || dst.Empty()) return;
    cp932 = UpToNul(cp932);
    cp932 = cp932.substr(0, std::min<size_t>(cp932.size(), 1u << 20));
    const int boxW = ProportionalTextWidth(cp932, font);
    if (background) Fill(dst, x, y, boxW, h, *background);
    if (cp932.empty()) return;
    OpenFont* fixed = GetFont(font);
    if (!fixed) return;
    OpenFont* twin = GetFont(font, true);
    // As in DrawText, glyph pixels stay inside the text box and the surface.
    const int clipL = std::max(0, x), clipR = std::min(dst.width, x + boxW);
    const int clipT = std::max(0, y), clipB = std::min(dst.height, y + h);
    const uint32_t colour = textColour & 0xFFFFFFu;
    dst.MarkWritten();
    if (&dst == &Window()) NoteWindowChanged(clipL, clipT, clipR - clipL, clipB - clipT);
    SetProportionally(cp932, *fixed, twin ? *twin : *fixed, [&](const Glyph& g, int at) {
        PutGlyph(dst, g, x + at + g.left, y + g.top, clipL, clipT, clipR, clipB, colour);
    });
}

#ifdef __EMSCRIPTEN__
std::string Cp932ToUtf8(std::string_view cp932) {
    const size_t nul = cp932.find('\0');
    if (nul != std::string_view::npos) cp932 = cp932.substr(0, nul);
    std::string out;
    while (!cp932.empty()) {
        char32_t ch = 0;
        size_t len = DecodeOne(cp932, ch);
        if (len == 0) {  // not a character, or a lead byte cut off at the end
            out += "\xEF\xBF\xBD";
            len = 1;
        } else if (ch < 0x80) {
            out += char(ch);
        } else if (ch < 0x800) {
            out += char(0xC0 | (ch >> 6));
            out += char(0x80 | (ch & 0x3F));
        } else if (ch < 0x10000) {
            out += char(0xE0 | (ch >> 12));
            out += char(0x80 | ((ch >> 6) & 0x3F));
            out += char(0x80 | (ch & 0x3F));
        } else {
            out += char(0xF0 | (ch >> 18));
            out += char(0x80 | ((ch >> 12) & 0x3F));
            out += char(0x80 | ((ch >> 6) & 0x3F));
            out += char(0x80 | (ch & 0x3F));
        }
        cp932.remove_prefix(len);
    }
    return out;
}
#else
std::string Cp932ToUtf8(std::string_view cp932) {
    const size_t nul = cp932.find('\0');
    if (nul != std::string_view::npos) cp932 = cp932.substr(0, nul);
    TextState& st = State();
    if (st.toUtf8 == iconv_t(-1)) st.toUtf8 = iconv_open("UTF-8", "CP932");
    std::string out;
    if (st.toUtf8 == iconv_t(-1)) {  // no converter at all: keep ASCII, mark the rest
        for (char c : cp932) out += (static_cast<unsigned char>(c) < 0x80) ? std::string(1, c) : "\xEF\xBF\xBD";
        return out;
    }
    iconv(st.toUtf8, nullptr, nullptr, nullptr, nullptr);
    std::string in(cp932);
    char* inp = in.data();
    size_t inLeft = in.size();
    char buf[256];
    while (inLeft > 0) {
        char* outp = buf;
        size_t outLeft = sizeof buf;
        const size_t r = iconv(st.toUtf8, &inp, &inLeft, &outp, &outLeft);
        out.append(buf, size_t(outp - buf));
        if (r != size_t(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ (not a character) or EINVAL (a lead byte cut off at the end): mark the one
        // byte and go on with the next.
        out += "\xEF\xBF\xBD";
        ++inp;
        --inLeft;
        iconv(st.toUtf8, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

#endif

}  // namespace plat
