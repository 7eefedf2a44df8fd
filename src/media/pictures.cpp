// Bitmaps, picture slots and the four off-screen surfaces (see pictures.h).
//
// A picture file is read whole into a slot once per set change and checked there (InitPicture),
// so that painting it into a sheet later can trust every size and offset it finds in the bytes.
#include "media/pictures.h"

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <new>
#include <string>

#include "media/data_files.h"
#include "media/sound.h"
#include "shell/game_state.h"

plat::Surface BackgroundSurface;
plat::Surface WhiteSheet;
plat::Surface BlackSheet;
plat::Surface ComposeSurface;

plat::SpriteTiles& SheetTiles() {
    static plat::SpriteTiles tiles(BlackSheet, WhiteSheet);
    return tiles;
}

PictureSlot PictureSlots[2];

// Entries 2k and 2k + 1 form set k. 999 marks the second entry of a set that has one picture.
const int PictureKeys[PictureEntries] = {0, 3, 1, 2, 6, 7, 4, 999, 5, 999, 8, 999};

// Writable on purpose: ResolveDataFileName upper-cases each name in place when it is loaded.
char PictureFiles[PictureEntries][16] = {
    "Demo.bmp",   "Black.bmp",  "CharsW.bmp", "CharsB.bmp",   "DCharW.bmp", "DCharB.bmp",
    "Story.bmp",  "NO",         "GameOver.bmp", "NO",        "Ending.bmp", "NO",
};

namespace {

constexpr int NoKey = 999;
constexpr size_t FileHeaderSize = 14;
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint32_t CoreHeaderSize = 12;

using Bytes = plat::ByteStore;

uint16_t U16(const Bytes& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }
uint32_t U32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}

// Where everything lies in a slot's bytes, as the information header describes it.
struct PictureLayout {
    bool info = false;      // the 40-byte header (else the 12-byte core header)
    int64_t width = 0;
    int64_t height = 0;
    int bitCount = 0;
    uint32_t compression = 0;
    int64_t colours = 0;    // entries in the colour table
    size_t tableAt = 0;
    size_t entrySize = 0;   // 4 after the 40-byte header, 3 after the core header
    size_t pixelsAt = 0;
    size_t stride = 0;      // bytes of one pixel row, padded to a multiple of 4
};

// Reads the information header. False when the bytes are too short to hold it.
bool ReadHeader(const Bytes& b, PictureLayout& p) {
    if (b.size() < 4) return false;
    p.info = U32(b, 0) == InfoHeaderSize;
    const size_t headerSize = p.info ? InfoHeaderSize : CoreHeaderSize;
    if (b.size() < headerSize) return false;
    if (p.info) {
        p.width = int32_t(U32(b, 4));
        p.height = int32_t(U32(b, 8));
        p.bitCount = U16(b, 14);
        p.compression = U32(b, 16);
        p.colours = U32(b, 32);
    } else {
        p.width = U16(b, 4);
        p.height = U16(b, 6);
        p.bitCount = U16(b, 10);
    }
    if (p.colours == 0) p.colours = p.bitCount == 1 ? 2 : p.bitCount == 4 ? 16 : p.bitCount == 8 ? 256 : 0;
    p.tableAt = headerSize;
    p.entrySize = p.info ? 4 : 3;
    return true;
}

// The rest of the checks, once the size is known to be non-negative: a bit count and a
// compression this painter decodes, a sane size, and a colour table and pixel rows that are all
// inside the bytes. The sums are done in 64 bits so a huge count cannot wrap round.
bool CheckLayout(const Bytes& b, PictureLayout& p) {
    const int bits = p.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (p.compression != 0) return false;  // plain rows only
    if (p.width > MaxPictureSide || p.height > MaxPictureSide) return false;
    const uint64_t tableEnd = uint64_t(p.tableAt) + uint64_t(p.colours) * p.entrySize;
    if (tableEnd > b.size()) return false;
    p.pixelsAt = size_t(tableEnd);
    p.stride = size_t((uint64_t(p.width) * uint64_t(bits) + 31) / 32 * 4);
    if (uint64_t(p.stride) * uint64_t(p.height) > b.size() - p.pixelsAt) return false;
    return true;
}

void EmptySlot(PictureSlot& s) { s = PictureSlot{}; }

// Checks the slot's bytes and takes its size and palette from them. The old palette goes first.
// A negative size shows its own message here, and LoadPictureFile shows another one because the
// slot is then empty; that double message is how the game has always reported it.
void InitPicture(PictureSlot& s) {
    s.hasPalette = false;
    s.palette.clear();
    if (!s.hasBytes) return;
    const Bytes& b = *s.fileBytes;
    PictureLayout p;
    if (!ReadHeader(b, p)) {
        EmptySlot(s);
        return;
    }
    if (p.width < 0 || p.height < 0) {
        EmptySlot(s);
        plat::ShowMessage("Dib Initialize Error");
        return;
    }
    if (!CheckLayout(b, p)) {
        EmptySlot(s);
        return;
    }
    s.width = int32_t(p.width);
    s.height = int32_t(p.height);
    for (int64_t i = 0; i < p.colours; ++i) {
        const size_t at = p.tableAt + size_t(i) * p.entrySize;
        s.palette.push_back(plat::Rgb(b[at + 2], b[at + 1], b[at]));
    }
    s.hasPalette = !s.palette.empty();
}

// Shares a store just read into: when the last slot or sheet lets go of it, it goes back to
// the platform's ready file buffers.
std::shared_ptr<Bytes> SharedPictureBytes(Bytes&& store) {
    // Should the share's own record find no memory, the deleter runs at once and bad_alloc goes on.
    return std::shared_ptr<Bytes>(new Bytes(std::move(store)), [](Bytes* b) {
        plat::ReturnFileBuffer(std::move(*b));
        delete b;
    });
}

enum class ReadResult { Read, NotAPicture, FileError };

// Reads the file into the slot's bytes: its length, the file header, which must be complete and
// start with "BM", then everything after the header, which must all arrive. Only an error of the
// file layer itself has a message of its own here.
ReadResult ReadPictureFile(std::FILE* f, PictureSlot& s) {
    if (std::fseek(f, 0, SEEK_END) != 0) return ReadResult::FileError;
    const long length = std::ftell(f);
    if (length < 0 || std::fseek(f, 0, SEEK_SET) != 0) return ReadResult::FileError;
    uint8_t header[FileHeaderSize];
    const size_t got = std::fread(header, 1, FileHeaderSize, f);
    if (std::ferror(f)) return ReadResult::FileError;
    if (got != FileHeaderSize || size_t(length) < FileHeaderSize || length > MaxPictureFileBytes || header[0] != 'B' ||
        header[1] != 'M')
        return ReadResult::NotAPicture;
    std::shared_ptr<Bytes> bytes;
    try {
        bytes = SharedPictureBytes(plat::TakeFileBuffer(size_t(length) - FileHeaderSize));
    } catch (const std::bad_alloc&) {
        return ReadResult::FileError;  // no room for it: the read fails as the file layer's would
    }
    // One read of everything after the header, straight into the store.
    const size_t rest = std::fread(bytes->data(), 1, bytes->size(), f);
    if (std::ferror(f)) return ReadResult::FileError;
    if (rest != bytes->size()) return ReadResult::NotAPicture;
    s.fileBytes = std::move(bytes);
    s.hasBytes = true;
    return ReadResult::Read;
}

// Paints the slot's picture 1:1 with its top-left corner at (0, 0) of `surface`, cut at the
// surface's edges, or only its part inside columns [x0, x1) and rows [y0, y1). Rows are stored
// bottom-up, each padded to 4 bytes.
//
// Every day start paints both play sheets, over two million pixels: the decoding is chosen once
// per row, not once per pixel, and an indexed picture takes its colours from a table of every
// possible index, black past the end of its colour table as an index past it has always been.
void PaintPicture(plat::Surface& surface, const PictureSlot& s, int x0 = 0, int y0 = 0, int x1 = 1 << 30,
                  int y1 = 1 << 30) {
    PictureLayout p;
    // InitPicture has checked these bytes; the tests here only keep a bad slot from painting.
    if (!s.hasBytes || !ReadHeader(*s.fileBytes, p) || p.width < 0 || p.height < 0 || !CheckLayout(*s.fileBytes, p))
        return;
    surface.MarkWritten();
    const int w = int(std::min<int64_t>({p.width, surface.width, x1}));
    const int h = int(std::min<int64_t>({p.height, surface.height, y1}));
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    uint32_t colours[256] = {};
    for (size_t i = 0; i < 256 && i < s.palette.size(); ++i) colours[i] = s.palette[i];
    for (int y = y0; y < h; ++y) {
        const uint8_t* row = s.fileBytes->data() + p.pixelsAt + size_t(p.height - 1 - y) * p.stride;
        uint32_t* out = surface.Row(y);
        switch (p.bitCount) {
        case 1:
            for (int x = x0; x < w; ++x) out[x] = colours[(row[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (int x = x0; x < w; ++x) out[x] = colours[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
            break;
        case 8: {
            // Four pixels looked up, then stored in one piece: the play sheets are 8-bit, and
            // one store per pixel took a third longer.
            int x = x0;
            for (; x + 4 <= w; x += 4) {
                const uint32_t four[4] = {colours[row[x]], colours[row[x + 1]], colours[row[x + 2]], colours[row[x + 3]]};
                std::memcpy(out + x, four, sizeof four);
            }
            for (; x < w; ++x) out[x] = colours[row[x]];
            break;
        }
        case 16:
            for (int x = x0; x < w; ++x) {
                // 5-5-5; each channel's top bits are repeated below it so 31 becomes 255 and a
                // white pixel stays all ones, which the sprite masks depend on.
                const uint32_t v = uint32_t(row[2 * x] | (row[2 * x + 1] << 8));
                const auto wide = [](uint32_t c) { return int((c << 3) | (c >> 2)); };
                out[x] = plat::Rgb(wide((v >> 10) & 31), wide((v >> 5) & 31), wide(v & 31));
            }
            break;
        case 24:
            for (int x = x0; x < w; ++x) out[x] = plat::Rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            break;
        case 32:
            for (int x = x0; x < w; ++x) out[x] = plat::Rgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
            break;
        }
    }
}

// What a sheet holds, as far as LoadSheet knows: the picture last painted into it whole (its
// file bytes, which decide every pixel it paints, shared with the slot it was painted from) and the rectangle [x0, x1) x [y0, y1) that
// anything else may have drawn over since. Inside the picture's own rectangle and outside the
// changed one the sheet holds exactly that picture's pixels.
struct SheetContent {
    bool known = false;
    uint64_t load = 0;  // the slot load (SlotLoads) whose picture it is
    PictureBytes bytes;
    int width = 0, height = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const uint32_t* pixels = nullptr;  // the sheet's pixel store then: a sheet made anew holds nothing known
    bool Changed() const { return x0 < x1 && y0 < y1; }
};
SheetContent WhiteContent, BlackContent;

SheetContent* ContentOf(const plat::Surface& sheet) {
    if (&sheet == &WhiteSheet) return &WhiteContent;
    if (&sheet == &BlackSheet) return &BlackContent;
    return nullptr;
}

// Counts the loads into each slot, so that a sheet painted from a slot knows without comparing
// bytes that the slot still holds the same load.
uint64_t SlotLoads[2] = {1, 1};
uint64_t NextLoad = 2;

void ForgetSheetContents() {
    WhiteContent = SheetContent{};
    BlackContent = SheetContent{};
}

// Paints slot `slot`'s picture into `surface` as LoadSheet does, and what a sheet holds is kept
// up to date. A sheet that still holds the very picture (the same bytes, loaded now or read
// again from an unchanged file) has only its changed rectangle painted again: the game paints
// both play sheets at every day start, and after a day they hold them already.
void PaintIntoSheet(plat::Surface& surface, int slot) {
    PictureSlot& s = PictureSlots[slot];
    SheetContent* c = ContentOf(surface);
    if (!c || !s.hasBytes) {
        PaintPicture(surface, s);  // paints nothing without bytes
        return;
    }
    if (c->known && c->pixels != surface.pixels.data()) *c = SheetContent{};
    if (c->known && (c->load == SlotLoads[slot] || c->bytes == s.fileBytes || *c->bytes == *s.fileBytes)) {
        // The same bytes read again: the slot takes the sheet's, and its own copy goes back to
        // the ready file buffers for the next file.
        s.fileBytes = c->bytes;
        if (c->Changed()) PaintPicture(surface, s, c->x0, c->y0, c->x1, c->y1);
        c->load = SlotLoads[slot];
        c->x0 = c->y0 = c->x1 = c->y1 = 0;
        return;
    }
    PaintPicture(surface, s);
    const int w = std::min(s.width, surface.width), h = std::min(s.height, surface.height);
    if (c->known && w <= c->width && h <= c->height) {
        // A smaller picture over the one the sheet holds (the game over picture over the shop
        // sheet): that picture comes back by painting this rectangle again.
        MarkSheetChanged(surface, 0, 0, w, h);
        return;
    }
    c->known = true;
    c->pixels = surface.pixels.data();
    c->load = SlotLoads[slot];
    c->bytes = s.fileBytes;
    c->width = w;
    c->height = h;
    c->x0 = c->y0 = c->x1 = c->y1 = 0;
}

// A draw of the sprite rule onto ComposeSurface that has not been made yet (see pictures.h).
struct DeferredDraw {
    int x, y, w, h, sx, sy;
};
std::vector<DeferredDraw> DeferredDraws;
constexpr size_t MaxDeferredDraws = 32;

bool Overlap(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh) {
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

// The rectangle of `dst` that a copy from `src` really writes, clipped as plat::Blit clips it:
// against the source first, moving the destination with it, then against the destination.
bool CopiedRectangle(const plat::Surface& dst, const plat::Surface& src, int& x, int& y, int& w, int& h, int sx,
                     int sy) {
    if (w <= 0 || h <= 0 || dst.Empty() || src.Empty()) return false;
    if (sx < 0) { x -= sx; w += sx; sx = 0; }
    if (sy < 0) { y -= sy; h += sy; sy = 0; }
    if (x < 0) { sx -= x; w += x; x = 0; }
    if (y < 0) { sy -= y; h += y; y = 0; }
    w = std::min({w, src.width - sx, dst.width - x});
    h = std::min({h, src.height - sy, dst.height - y});
    return w > 0 && h > 0;
}

// A copy from `src` into ComposeSurface replaces every pixel it writes, so what a deferred draw
// would have drawn there no longer matters: each deferred draw keeps only its parts outside
// the copied rectangle (up to four bands), in its place in the order.
void DropDeferredUnderCopy(const plat::Surface& src, int x, int y, int w, int h, int sx, int sy) {
    if (DeferredDraws.empty() || !CopiedRectangle(ComposeSurface, src, x, y, w, h, sx, sy)) return;
    if (!ComposeDrawsDeferredIn(x, y, w, h)) return;
    static std::vector<DeferredDraw> kept;
    kept.clear();
    for (const DeferredDraw& d : DeferredDraws) {
        if (!Overlap(d.x, d.y, d.w, d.h, x, y, w, h)) {
            kept.push_back(d);
            continue;
        }
        auto part = [&](int px, int py, int pw, int ph) {
            if (pw > 0 && ph > 0) kept.push_back({px, py, pw, ph, d.sx + (px - d.x), d.sy + (py - d.y)});
        };
        const int top = std::max(d.y, y), bottom = std::min(d.y + d.h, y + h);
        part(d.x, d.y, d.w, top - d.y);                               // above the copy
        part(d.x, bottom, d.w, d.y + d.h - bottom);                   // below it
        part(d.x, top, std::max(d.x, x) - d.x, bottom - top);         // to its left
        const int right = std::min(d.x + d.w, x + w);
        part(right, top, d.x + d.w - right, bottom - top);            // to its right
    }
    DeferredDraws.swap(kept);
}

// What NoteComposeWritten keeps: the count, the number of the last write to each 32 x 32 cell
// of ComposeSurface, and the content id ComposeSurface had after the last noted write.
constexpr int ComposeColumns = 16, ComposeRows = 9;
uint64_t ComposeSerial = 0;
uint64_t ComposeCellWritten[ComposeRows][ComposeColumns] = {};
uint64_t ComposeIdNoted = 0;

// Calls f(row, column) for every cell of the grid that the rectangle touches.
template <typename F>
void ForCells(int x, int y, int w, int h, F f) {
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(x) + w, 32 * ComposeColumns);
    const int64_t y1 = std::min<int64_t>(int64_t(y) + h, 32 * ComposeRows);
    if (x0 >= x1 || y0 >= y1) return;
    for (int64_t row = y0 / 32; row <= (y1 - 1) / 32; ++row)
        for (int64_t column = x0 / 32; column <= (x1 - 1) / 32; ++column)
            if (f(int(row), int(column))) return;
}

}  // namespace

void NoteComposeWritten(uint64_t contentIdBefore, int x, int y, int w, int h) {
    ++ComposeSerial;
    if (contentIdBefore != ComposeIdNoted) {
        // Written since the last note by something that does not note: anything may have changed.
        for (auto& row : ComposeCellWritten)
            for (uint64_t& cell : row) cell = ComposeSerial;
    } else {
        ForCells(x, y, w, h, [](int row, int column) {
            ComposeCellWritten[row][column] = ComposeSerial;
            return false;
        });
    }
    ComposeIdNoted = ComposeSurface.contentId;
}

uint64_t ComposeWriteSerial() { return ComposeSerial; }

bool ComposeWrittenSince(uint64_t serial, int x, int y, int w, int h) {
    if (ComposeSurface.contentId != ComposeIdNoted) return true;
    bool written = false;
    ForCells(x, y, w, h, [&](int row, int column) { return written = ComposeCellWritten[row][column] > serial; });
    return written;
}

void CreateSurfaces() {
    DeferredDraws.clear();
    ForgetSheetContents();
    BackgroundSurface = plat::Surface(512, 321, 0);
    WhiteSheet = plat::Surface(1024, 1152, 0);
    BlackSheet = plat::Surface(1024, 1152, 0);
    ComposeSurface = plat::Surface(512, 288, 0);
}

void DeleteSurfaces() {
    DeferredDraws.clear();
    ForgetSheetContents();
    BackgroundSurface = plat::Surface();
    BlackSheet = plat::Surface();
    WhiteSheet = plat::Surface();
    ComposeSurface = plat::Surface();
}

void LoadSheet(plat::Surface& surface, int key) {
    // The deferred draws read the sheets as they are now.
    WriteBackComposeSurface();
    int i = 0;
    while (i < PictureEntries && PictureKeys[i] != key) ++i;
    if (i < PictureEntries) {
        const int set = i / 2;
        if (set != G.LoadedSet) {
            G.LoadedSet = set;
            FreePictureSlots();
            ResolveDataFileName(PictureFiles[2 * set]);
            LoadPictureFile(ResolvedFileName, 0);
            if (PictureKeys[2 * set + 1] != NoKey) {
                ResolveDataFileName(PictureFiles[2 * set + 1]);
                LoadPictureFile(ResolvedFileName, 1);
            }
        }
    }
    // An unknown key ends up here with i = 12, so it paints whatever slot 0 holds.
    const int slot = i % 2;
    RealizePicturePalette(false, slot);
    PaintIntoSheet(surface, slot);
}

void MarkSheetChanged(const plat::Surface& sheet, int x, int y, int w, int h) {
    SheetContent* c = ContentOf(sheet);
    if (!c || !c->known) return;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, sheet.width), y1 = std::min(y + h, sheet.height);
    if (x0 >= x1 || y0 >= y1) return;
    if (!c->Changed()) {
        c->x0 = x0, c->y0 = y0, c->x1 = x1, c->y1 = y1;
        return;
    }
    c->x0 = std::min(c->x0, x0), c->y0 = std::min(c->y0, y0);
    c->x1 = std::max(c->x1, x1), c->y1 = std::max(c->y1, y1);
}

void LoadPictureFile(const char* name, int slot) {
    SetBusyCursor(true);
    PictureSlot& s = PictureSlots[slot];
    EmptySlot(s);
    SlotLoads[slot] = NextLoad++;
    // The game upper-cases its names; the files keep their own spelling on disk. A file too
    // large to be a picture is not read at all and ends as one that is no picture.
    const plat::ReadableFile opened = plat::OpenForReading(plat::FindDataFile(name), MaxPictureFileBytes);
    if (opened.refusal == plat::ReadRefusal::TooLarge) {
        plat::ShowMessage("Dib Initialize Error");
        SetBusyCursor(false);
        return;
    }
    std::FILE* f = opened.file;
    if (!f) {
        const std::string message = std::string("FileOpenError[") + name + "]";
        plat::ShowMessage(message);
        SetBusyCursor(false);
        return;
    }
    const ReadResult read = ReadPictureFile(f, s);
    std::fclose(f);
    if (read == ReadResult::FileError) {
        // The file layer failed part-way: its own message ends the load, the slot stays empty.
        plat::ShowMessage("FileOpenError");
        SetBusyCursor(false);
        return;
    }
    InitPicture(s);
    if (!s.hasBytes) plat::ShowMessage("Dib Initialize Error");
    SetBusyCursor(false);
}

void RealizePicturePalette(bool background, int slot) {
    // Every surface here holds true colours, so there is no palette to select or realise; only
    // the slot is remembered, for the view's activation handler.
    G.CurrentSlot = slot;
}

void FreePictureSlots() {
    EmptySlot(PictureSlots[0]);
    EmptySlot(PictureSlots[1]);
    SlotLoads[0] = NextLoad++;
    SlotLoads[1] = NextLoad++;
}

void CopyBlock(plat::Surface& dst, int x, int y, int w, int h, const plat::Surface& src, int sx, int sy) {
    if (&dst == &ComposeSurface || &src == &ComposeSurface) {
        if (&dst == &src && x == sx && y == sy) return;  // onto itself: nothing moves
        if (&src == &ComposeSurface) {
            if (ComposeDrawsDeferredIn(sx, sy, w, h)) WriteBackComposeSurface();
        } else {
            DropDeferredUnderCopy(src, x, y, w, h, sx, sy);
        }
    }
    const uint64_t before = dst.contentId;
    plat::Blit(dst, x, y, w, h, src, sx, sy, plat::Rop::Copy);
    if (&dst == &ComposeSurface) NoteComposeWritten(before, x, y, w, h);
}

void DropComposeDrawsUnder(int x, int y, int w, int h) { DropDeferredUnderCopy(ComposeSurface, x, y, w, h, x, y); }

void DeferComposeDraw(int x, int y, int w, int h, int sx, int sy) {
    if (w <= 0 || h <= 0) return;
    const DeferredDraw d{x, y, w, h, sx, sy};
    for (auto it = DeferredDraws.begin(); it != DeferredDraws.end(); ++it) {
        if (it->x == x && it->y == y && it->w == w && it->h == h && it->sx == sx && it->sy == sy) {
            DeferredDraws.erase(it);
            break;
        }
    }
    DeferredDraws.push_back(d);
    // A long list only means that many sprites stood in many places, and every copy into
    // ComposeSurface looks through it: the older half is drawn now. That is exact, because no
    // draw made since touched what a deferred draw covers, and the newer ones still follow.
    if (DeferredDraws.size() > MaxDeferredDraws) {
        const uint64_t before = ComposeSurface.contentId;
        const size_t older = DeferredDraws.size() / 2;
        for (size_t i = 0; i < older; ++i) {
            const DeferredDraw& o = DeferredDraws[i];
            plat::BlitOrThenAnd(ComposeSurface, o.x, o.y, o.w, o.h, SheetTiles(), o.sx, o.sy);
        }
        DeferredDraws.erase(DeferredDraws.begin(), DeferredDraws.begin() + std::ptrdiff_t(older));
        NoteComposeWritten(before, 0, 0, 0, 0);
    }
}

void WriteBackComposeSurface() {
    if (DeferredDraws.empty()) return;
    const uint64_t before = ComposeSurface.contentId;
    for (const DeferredDraw& d : DeferredDraws)
        plat::BlitOrThenAnd(ComposeSurface, d.x, d.y, d.w, d.h, SheetTiles(), d.sx, d.sy);
    DeferredDraws.clear();
    NoteComposeWritten(before, 0, 0, 0, 0);
}

bool ComposeDrawsDeferredIn(int x, int y, int w, int h) {
    for (const DeferredDraw& d : DeferredDraws)
        if (Overlap(d.x, d.y, d.w, d.h, x, y, w, h)) return true;
    return false;
}
