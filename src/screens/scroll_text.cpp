// The scrolling text of the story and the ending (see scroll_text.h).
#include "screens/scroll_text.h"

#include <cstring>
#include <string>

#include "media/data_files.h"
#include "media/pictures.h"
#include "platform/platform.h"

namespace {

constexpr int W = plat::kClientWidth, H = plat::kClientHeight;

// The story's two text layers share their first 313 rows: BackgroundSurface holds the text
// black on white, BlackSheet the same text white on black. Rows 288..312 are where the next
// line is written before it scrolls into view.
constexpr int LayerRows = 313;
constexpr int NewLineRow = 288;

// Row `k` of TextLines without its line end.
std::string TextLineWithoutEnd(int k) {
    std::string line(TextLines[k], strnlen(TextLines[k], TextLineSize));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace

// Scrolls both text layers, writes the next line when one is due, and composes the frame over
// `picture` (a 512 x 288 region of WhiteSheet at y = pictureY). The ending uses the same steps.
void ScrollTextFrame(int tick, int pictureY) {
    plat::Blit(BlackSheet, 0, 0, W, LayerRows - 1, BlackSheet, 0, 1, plat::Rop::Copy);
    plat::Blit(BackgroundSurface, 0, 0, W, LayerRows - 1, BackgroundSurface, 0, 1, plat::Rop::Copy);
    if (tick % 25 == 0) {
        const plat::Font font{plat::Face::Gothic, 25, 400, false};
        plat::Fill(BlackSheet, 0, NewLineRow, W, LayerRows - NewLineRow, 0x000000);
        plat::Fill(BackgroundSurface, 0, NewLineRow, W, LayerRows - NewLineRow, 0xFFFFFF);
        const int k = tick / 25;
        const std::string line = k < TextLineRows ? TextLineWithoutEnd(k) : std::string();
        plat::DrawText(BlackSheet, 0, NewLineRow, line, font, 0xFFFFFF, 0x000000);
        plat::DrawText(BackgroundSurface, 0, NewLineRow, line, font, 0x000000, 0xFFFFFF);
    }
    // The picture, then a black shadow one pixel right and down (AND of the black-on-white
    // layer), then the white text itself (OR of the white-on-black layer).
    CopyBlock(ComposeSurface, 0, 0, W, H, WhiteSheet, 0, pictureY);
    plat::Blit(ComposeSurface, 1, 1, W, H - 1, BackgroundSurface, 0, 0, plat::Rop::And);
    plat::Blit(ComposeSurface, 0, 0, W, H - 1, BlackSheet, 0, 0, plat::Rop::Or);
    CopyBlock(plat::Window(), 0, 0, W, H, ComposeSurface, 0, 0);
}

// Clears both text layers before a scrolling text starts.
void ClearTextLayers() {
    plat::Fill(BlackSheet, 0, 0, W, LayerRows, 0x000000);
    plat::Fill(BackgroundSurface, 0, 0, W, LayerRows, 0xFFFFFF);
}


void WriteBackTextLayers() {}
