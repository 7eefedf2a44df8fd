// The game view's lifecycle (see view.h).
#include "shell/view.h"

#include <filesystem>
#include <system_error>

#include "counter/cook.h"
#include "counter/floor.h"
#include "counter/player.h"
#include "customers/seating.h"
#include "media/data_files.h"
#include "media/pictures.h"
#include "media/sound.h"
#include "platform/platform.h"
#include "screens/pause_menu.h"
#include "screens/scroll_text.h"
#include "screens/title.h"
#include "shell/game_state.h"
#include "shell/random.h"
#include "shell/scene.h"

void FrameCreationHook() {
    // The frame hook asks for the menu-button height; this platform's window has no menu bar
    // metrics to report, so the frame takes the plain client size and the tick runs at 50 ms.
    G.SlowTick = 1;
}

void ConstructView() {
    SetFatalShutdown(FatalShutdown);
    FreePictureSlots();
    G.FirstPaint = 1;
    std::error_code ec;
    std::string dir = std::filesystem::current_path(ec).string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    G.DataDirectory = dir;
}

void PaintView() {
    WriteBackAtSceneSwitch writeBack;
    SeedRandom(10000);
    if (G.FirstPaint == 1) {
        CreateSurfaces();
        PrepareTextLayers();
        GoToTitle(1);
        OpenEffects();
        G.FirstPaint = 0;
    } else {
        RepaintScene();
    }
}

void ActivateView(bool active) { RealizePicturePalette(!active, G.CurrentSlot); }

namespace {

void CopyWhole(plat::Surface& dst, const plat::Surface& src) {
    CopyBlock(dst, 0, 0, plat::kClientWidth, plat::kClientHeight, src, 0, 0);
}

// The topping marks of the held dish: A for dishes 0, 3, 4, 6; B for 1, 3, 5, 6; C for 2, 4, 5, 6.
void DrawHeldToppingMarks() {
    const int t = PlayerState.dishType;
    const bool a = t == 0 || t == 3 || t == 4 || t == 6;
    const bool b = t == 1 || t == 3 || t == 5 || t == 6;
    const bool c = t == 2 || t == 4 || t == 5 || t == 6;
    if (a) MaskedBlit(plat::Window(), 312, 11, 16, 16, 640, 64);
    if (b) MaskedBlit(plat::Window(), 376, 11, 16, 16, 640, 64);
    if (c) MaskedBlit(plat::Window(), 440, 11, 16, 16, 640, 64);
}

}  // namespace

void RepaintScene() {
    plat::Surface& window = plat::Window();
    switch (G.CurrentScene) {
    case ShopPlay:
        CopyWhole(window, BackgroundSurface);
        DrawUsedShelf(window);
        DrawStatusBar(window);
        DrawPlayer(window, PlayerState.x, PlayerState.y);
        for (int k = 0; k < 4; ++k) {
            if (KitchenSlot[k] != 0) DrawDish(window, 96 + 32 * k, 32);
        }
        if (PlayerState.carrying != 0) DrawHeldToppingMarks();
        break;
    case TitleMenu:
        CopyWhole(window, BackgroundSurface);
        if (G.TitleTimer >= 60 && G.TitleTimer < 500) DrawTitleMenu();
        break;
    case DayIntro:
    case DayTally:
    case GameOver:
    case ShutterOpen:
    case ShutterClose:
    case Explosion:
    case MelonGame:
    case MelonTitle:
        CopyWhole(window, BackgroundSurface);
        break;
    case PauseMenu:
        DrawPauseMenu();
        break;
    default:
        break;  // the story and the ending redraw themselves on their next tick
    }
}

void FatalShutdown() {
    SendMediaCommand("close all");
    ClearPhaseFlags();
    DeleteSurfaces();
    FreePictureSlots();
    plat::ExitProcess(0);
}
