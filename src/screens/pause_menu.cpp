// The pause menu: a black screen headed "ＰＡＵＳＥ" with five items, drawn straight onto the
// window over the frozen shop. The shop picture stays in BackgroundSurface and is redrawn when
// play resumes.
#include "screens/pause_menu.h"

#include <string>

#include "media/game_strings.h"
#include "platform/platform.h"
#include "screens/save_file.h"
#include "shell/game_state.h"

namespace {

const plat::Font kTitleFont{plat::Face::Mincho, 40, 400, false};
const plat::Font kItemFont{plat::Face::Mincho, 20, 400, false};

void DrawItem(int item, int y, const std::string& cp932) {
    const uint32_t colour = G.MenuCursor == item ? 0xFF0000 : 0xFFFFFF;
    plat::DrawText(plat::Window(), 256 - 5 * int(cp932.size()), y, cp932, kItemFont, colour, 0x000000);
}

}  // namespace

void DrawPauseMenu() {
    plat::Surface& window = plat::Window();
    plat::Fill(window, 0, 0, plat::kClientWidth, plat::kClientHeight, 0x000000);
    const GameStrings& text = Strings();
    const std::string pause = text.pauseTitle;
    plat::DrawText(window, 256 - 10 * int(pause.size()), 28, pause, kTitleFont, 0xFFFFFF, 0x000000);
    DrawItem(0, 84, text.returnToGame);
    // The LOAD DATA line shows the file's latest contents, so the file is read on every draw.
    ReadSaveFile();
    DrawItem(1, 112, FormatText(text.loadDataFormat, int(SavedGame.day), SavedGame.stamp));
    DrawItem(2, 140, text.saveData);
    DrawItem(3, 168, text.information);
    DrawItem(4, 196, text.exitGame);
}
