// The scrolling text of the story and the ending (see scroll_text.h).
//
// What the game does, tick by tick: scroll both text layers (rows 0..312 of BackgroundSurface
// and of BlackSheet) up one pixel, write a new line into rows 288..312 every 25 ticks, compose
// picture, shadow and text in ComposeSurface and copy that to the window. Done so, a tick is six
// passes over whole surfaces to change a few lines of the window.
//
// Here the layers are kept aside while the text scrolls, each row stored twice in a surface of
// twice 313 rows, so that the 313 rows that start at any `Top` lie one after the other and a
// scroll moves `Top` instead of the pixels. The window is composed from them in one pass, and
// only in the rows whose text changed since the window was last composed. The surfaces are
// owed the layers and ComposeSurface the last composed frame; WriteBackTextLayers pays them at
// the scene switch that ends the text, before anything else can read those surfaces, so they
// then hold exactly what the six passes would have left.
#include "screens/scroll_text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "media/data_files.h"
#include "media/game_strings.h"
#include "media/pictures.h"
#include "platform/platform.h"

namespace {

constexpr int W = plat::kClientWidth, H = plat::kClientHeight;

// The story's two text layers share their first 313 rows: BackgroundSurface holds the text
// black on white, BlackSheet the same text white on black. Rows 288..312 are where the next
// line is written before it scrolls into view.
constexpr int LayerRows = 313;
constexpr int NewLineRow = 288;
constexpr uint32_t White = 0xFFFFFF, Black = 0x000000;

// The columns [from, to) of a row that hold anything but the layer's empty colour.
struct Span {
    int from = 0, to = 0;
    bool Empty() const { return from >= to; }
};
Span Union(Span a, Span b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.from, b.from), std::max(a.to, b.to)};
}

// The layers while a text scrolls. Shadow is the black-on-white layer one column to the right:
// its column 0 is white, layer column c is stored at c + 1, so that the shadow under window
// column x is column x of Shadow. Text is the white-on-black layer as it is. Logical row r of
// either is stored at rows Top + r and, for r < 313 - Top, Top + r + 313 as well.
struct Layers {
    bool here = false;  // the layers are here; the surfaces' rows 0..312 are stale
    plat::Surface shadow, text;
    int top = 0;
    Span shadowInk[LayerRows], textInk[LayerRows];  // by stored row, 0..312
    // ComposeSurface is owed the frame last composed over the picture at (0, framePictureY).
    bool frameOwed = false;
    int framePictureY = 0;
    // The window holds the frame last composed over the picture at (0, windowPictureY), and
    // differs from the bare picture in each row only within windowInk.
    bool windowKnown = false;
    int windowPictureY = 0;
    Span windowInk[H];
};
Layers L;

int Stored(int logicalRow) { return (L.top + logicalRow) % LayerRows; }

// Row `k` of TextLines without its line end.
std::string TextLineWithoutEnd(int k) {
    std::string line(TextLines[k], strnlen(TextLines[k], TextLineSize));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

Span InkOf(const uint32_t* row, uint32_t empty) {
    int from = 0, to = W;
    while (from < W && row[from] == empty) ++from;
    while (to > from && row[to - 1] == empty) --to;
    return {from, to};
}

// Logical row `row` of both layers from row `surfaceRow` of the surfaces, into both copies.
void TakeRow(int row, int surfaceRow) {
    const int s = Stored(row);
    const uint32_t* shade = BackgroundSurface.Row(surfaceRow);
    const uint32_t* text = BlackSheet.Row(surfaceRow);
    for (int copy : {s, s + LayerRows}) {
        std::memcpy(L.shadow.Row(copy) + 1, shade, W * sizeof(uint32_t));
        std::memcpy(L.text.Row(copy), text, W * sizeof(uint32_t));
    }
    const Span shadowInk = InkOf(shade, White);
    L.shadow.MarkWritten();
    L.text.MarkWritten();
    L.shadowInk[s] = shadowInk.Empty() ? Span{} : Span{shadowInk.from + 1, shadowInk.to + 1};
    L.textInk[s] = InkOf(text, Black);
}

// Takes the layers out of the surfaces, as they are there now. Every stored row is written but
// the shadow's column 0, which is white (no shadow falls on the window's column 0) and which the
// scroll copies along with the rows.
void TakeLayers() {
    PrepareTextLayers();
    L.top = 0;
    for (int r = 0; r < 2 * LayerRows; ++r) L.shadow.Row(r)[0] = White;
    for (int r = 0; r < LayerRows; ++r) TakeRow(r, r);
    L.here = true;
    L.windowKnown = false;
}

// Scrolls both layers up one pixel: rows 1..312 become rows 0..311 and row 312 stays as it was.
void ScrollLayers() {
    const int last = Stored(LayerRows - 1), freed = L.top;  // old row 312, old row 0
    for (int copy : {freed, freed + LayerRows}) {
        std::memcpy(L.shadow.Row(copy), L.shadow.Row(last), (W + 1) * sizeof(uint32_t));
        std::memcpy(L.text.Row(copy), L.text.Row(last), W * sizeof(uint32_t));
    }
    L.shadow.MarkWritten();
    L.text.MarkWritten();
    L.shadowInk[freed] = L.shadowInk[last];
    L.textInk[freed] = L.textInk[last];
    L.top = (L.top + 1) % LayerRows;
}

// Where window row y (1..286) differs from the bare picture: the shadow of layer row y - 1 and
// the text of layer row y.
Span InkOfWindowRow(int y) { return Union(L.shadowInk[Stored(y - 1)], L.textInk[Stored(y)]); }

// The frame of the story: the picture, a black shadow one pixel right and down (AND of the
// black-on-white layer at (1, 1)), then the white text (OR of the white-on-black layer), rows
// 0..286 of both layers. Drawn straight onto the window, in the rows and columns that change.
void ComposeOntoWindow(int pictureY) {
    plat::Surface& window = plat::Window();
    const bool whole = !L.windowKnown || L.windowPictureY != pictureY;
    // Row 0 has no shadow over it, and row 287 no text.
    plat::BlitAndOr(window, 0, 0, W, 1, WhiteSheet, 0, pictureY, WhiteSheet, 0, pictureY, L.text, 0, L.top);
    CopyBlock(window, 0, H - 1, W, 1, WhiteSheet, 0, pictureY + H - 1);
    plat::Blit(window, 1, H - 1, W - 1, 1, L.shadow, 1, L.top + H - 2, plat::Rop::And);
    // Rows 1..286, in bands of rows that change, each as wide as its widest change.
    int y = 1;
    while (y < H - 1) {
        Span now = InkOfWindowRow(y);
        Span change = whole ? Span{0, W} : Union(now, L.windowInk[y]);
        L.windowInk[y] = now;
        if (change.Empty()) {
            ++y;
            continue;
        }
        const int first = y;
        for (++y; y < H - 1; ++y) {
            now = InkOfWindowRow(y);
            const Span next = whole ? Span{0, W} : Union(now, L.windowInk[y]);
            if (next.Empty()) break;
            L.windowInk[y] = now;
            change = Union(change, next);
        }
        const int x = change.from, w = change.to - change.from;
        plat::BlitAndOr(window, x, first, w, y - first, WhiteSheet, x, pictureY + first, L.shadow, x, L.top + first - 1,
                        L.text, x, L.top + first);
    }
    L.windowKnown = true;
    L.windowPictureY = pictureY;
}

// The same frame as the game has always composed it, in ComposeSurface, from the surfaces.
void ComposeInComposeSurface(int pictureY) {
    CopyBlock(ComposeSurface, 0, 0, W, H, WhiteSheet, 0, pictureY);
    plat::Blit(ComposeSurface, 1, 1, W, H - 1, BackgroundSurface, 0, 0, plat::Rop::And);
    plat::Blit(ComposeSurface, 0, 0, W, H - 1, BlackSheet, 0, 0, plat::Rop::Or);
}

// Rows 288..312 of both layers: emptied, then line `k` of TextLines (none past the last row)
// written at their top.
void WriteNewLine(int k) {
    plat::Fill(BlackSheet, 0, NewLineRow, W, LayerRows - NewLineRow, Black);
    plat::Fill(BackgroundSurface, 0, NewLineRow, W, LayerRows - NewLineRow, White);
    const std::string line = k < TextLineRows ? TextLineWithoutEnd(k) : std::string();
    DrawScrollLine(BlackSheet, NewLineRow, line, White, Black);
    DrawScrollLine(BackgroundSurface, NewLineRow, line, Black, White);
}

bool SurfacesAsCreated() {
    return BackgroundSurface.width == W && BackgroundSurface.height >= LayerRows && BlackSheet.width >= W &&
           BlackSheet.height >= LayerRows && WhiteSheet.width >= W && ComposeSurface.width == W &&
           ComposeSurface.height == H;
}

}  // namespace

// A line as the files give it, leading blanks and all. In fixed cells it is drawn from column 0
// as it is: its leading full-width blanks place it. Set proportionally its words are narrower
// than their cells, so the blanks' rule is kept by measure instead: one blank is the margin
// every line keeps, and the words follow it (a full-width blank keeps its whole cell); a line
// led by two blanks or more is one the files centre, and its words, without the blanks, are
// centred on the window's middle column by their measured width.
void DrawScrollLine(plat::Surface& dst, int y, std::string_view line, uint32_t textColour, uint32_t background) {
    const plat::Font font{plat::Face::Gothic, 25, 400, false};
    if (!Strings().proportionalScroll) {
        plat::DrawText(dst, 0, y, line, font, textColour, background);
        return;
    }
    constexpr std::string_view FullWidthBlank = "\x81\x40";
    size_t blanks = 0, lead = 0;
    for (;;) {
        if (line.substr(lead, 2) == FullWidthBlank) {
            ++blanks;
            lead += 2;
        } else if (line.substr(lead, 1) == " ") {
            ++lead;
        } else {
            break;
        }
    }
    if (blanks < 2) {
        plat::DrawProportionalText(dst, 0, y, line, font, textColour, background);
        return;
    }
    const std::string_view words = line.substr(lead);
    plat::DrawProportionalText(dst, W / 2 - plat::ProportionalTextWidth(words, font) / 2, y, words, font, textColour,
                               background);
}

// Scrolls both text layers, writes the next line when one is due, and composes the frame over
// `picture` (a 512 x 288 region of WhiteSheet at y = pictureY). The ending uses the same steps.
void ScrollTextFrame(int tick, int pictureY) {
    MarkSheetChanged(BlackSheet, 0, 0, BlackSheet.width, LayerRows);  // the text layer lives there
    if (!SurfacesAsCreated() || pictureY < 0 || pictureY > WhiteSheet.height - H) {
        // Not the surfaces the layers are kept for: the steps as they are, on the surfaces.
        WriteBackTextLayers();
        plat::Blit(BlackSheet, 0, 0, W, LayerRows - 1, BlackSheet, 0, 1, plat::Rop::Copy);
        plat::Blit(BackgroundSurface, 0, 0, W, LayerRows - 1, BackgroundSurface, 0, 1, plat::Rop::Copy);
        if (tick % 25 == 0) {
            WriteNewLine(tick / 25);
        }
        ComposeInComposeSurface(pictureY);
        CopyBlock(plat::Window(), 0, 0, W, H, ComposeSurface, 0, 0);
        return;
    }
    if (!L.here) TakeLayers();
    ScrollLayers();
    if (tick % 25 == 0) {
        // The new line is written into the surfaces themselves, as it always was (in BlackSheet
        // a long line goes on past column 511, where the layers do not reach), and taken from
        // there into the layers.
        WriteNewLine(tick / 25);
        for (int r = NewLineRow; r < LayerRows; ++r) TakeRow(r, r);
    }
    ComposeOntoWindow(pictureY);
    L.frameOwed = true;
    L.framePictureY = pictureY;
}

void PrepareTextLayers() {
    if (L.shadow.width == W + 1) return;
    L.shadow = plat::Surface(W + 1, 2 * LayerRows);
    L.text = plat::Surface(W, 2 * LayerRows);
}

// Clears both text layers before a scrolling text starts.
void ClearTextLayers() {
    L.here = false;  // the fills below are the layers now
    L.frameOwed = false;
    L.windowKnown = false;
    MarkSheetChanged(BlackSheet, 0, 0, BlackSheet.width, LayerRows);
    plat::Fill(BlackSheet, 0, 0, W, LayerRows, Black);
    plat::Fill(BackgroundSurface, 0, 0, W, LayerRows, White);
}

void WriteBackTextLayers() {
    L.windowKnown = false;
    if (!SurfacesAsCreated()) {
        L.here = L.frameOwed = false;
        return;
    }
    if (L.here) {
        for (int r = 0; r < LayerRows; ++r) {
            std::memcpy(BackgroundSurface.Row(r), L.shadow.Row(L.top + r) + 1, W * sizeof(uint32_t));
            std::memcpy(BlackSheet.Row(r), L.text.Row(L.top + r), W * sizeof(uint32_t));
        }
        BackgroundSurface.MarkWritten();
        BlackSheet.MarkWritten();
        L.here = false;
    }
    if (L.frameOwed) {
        ComposeInComposeSurface(L.framePictureY);
        L.frameOwed = false;
    }
}

void ForgetTextLayers() { L.here = L.frameOwed = L.windowKnown = false; }
