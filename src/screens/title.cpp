// The title menu and the story. The title starts on three opening pictures a second apart, then
// shows the menu on the fourth; left alone for 22 seconds it plays the attract animation and
// comes back. The story scrolls the lines of "Story.txt" up over three pictures.
#include "screens/title.h"

#include "media/data_files.h"
#include "media/pictures.h"
#include "media/sound.h"
#include "platform/platform.h"
#include "screens/day.h"
#include "screens/game_over.h"
#include "screens/scroll_text.h"
#include "shell/game_state.h"
#include "shell/scene.h"

AttractSpriteRecord AttractSprite;
int32_t StoryCounter = 0;

namespace {

constexpr int W = plat::kClientWidth, H = plat::kClientHeight;

// A full-screen step of the title: the picture goes into BackgroundSurface (so that a repaint
// shows it) and from there to the window.
void ShowTitlePicture(const plat::Surface& sheet, int sx, int sy) {
    CopyBlock(BackgroundSurface, 0, 0, W, H, sheet, sx, sy);
    CopyBlock(plat::Window(), 0, 0, W, H, BackgroundSurface, 0, 0);
}

constexpr int StoryScrollTicks = 3575;  // 143 lines of 25 pixels
constexpr int StoryEndTick = 3715;      // after 14 seconds on the last frame

}  // namespace

void TitleTick() {
    const int t = G.TitleTimer;
    if (t == 0) {
        ShowTitlePicture(WhiteSheet, 0, 0);
        ExpectDayCard();
    }
    if (t == 20) ShowTitlePicture(WhiteSheet, 512, 0);
    if (t == 40) ShowTitlePicture(WhiteSheet, 0, 288);
    if (t == 60) {
        G.TitleCursor = 0;
        PlayMusic(0, "O");
        PlayMusic(0, "P");
        ShowTitlePicture(WhiteSheet, 512, 288);
        G.InputEnabled = 1;
        DrawTitleMenu();
    }
    if (t == 500) {
        ShowTitlePicture(BlackSheet, 0, 0);  // the black attract background
        AttractSprite = AttractSpriteRecord{};
    }
    if (t >= 500 && t % 8 == 0) {
        AttractSpriteRecord& a = AttractSprite;
        const int oldX = a.x;
        a.x += a.dx;
        if (a.x >= 511 || a.x < -96) {
            a.dx = -a.dx;
            a.passes += 1;
            if (a.passes == 8) {
                G.TitleTimer = 60;  // the next tick shows the menu again
                return;
            }
        }
        CopyBlock(plat::Window(), oldX, a.y, 96, 96, BackgroundSurface, oldX, a.y);
        CopyBlock(plat::Window(), a.x, a.y, 96, 96, WhiteSheet, 96 * a.passes, 672);
    }
    G.TitleTimer += 1;
}

void DrawTitleMenu() {
    CopyBlock(plat::Window(), 148, 228, 220, 60, WhiteSheet, 660, 516);
    if (G.TitleCursor >= 0 && G.TitleCursor <= 2) {
        CopyBlock(plat::Window(), 148, 228 + 20 * G.TitleCursor, 220, 20, WhiteSheet, 0, 580 + 20 * G.TitleCursor);
    }
}

void NewGame() {
    ResetGame();
    SetBusyCursor(true);
    G.InputEnabled = 0;
    ClearPhaseFlags();
    LoadSheet(WhiteSheet, 4);
    CopyBlock(plat::Window(), 0, 0, W, H, WhiteSheet, 0, 0);
    StoryCounter = 0;
    G.CurrentDay = 1;
    SetScene(StoryScreen);
    G.InputEnabled = 1;
    SetBusyCursor(false);
}

void StoryTick() {
    const int t = StoryCounter;
    if (t < StoryScrollTicks) {
        if (t == 0) {
            ReadTextLines("Story.txt", TextLineSize);
            ClearTextLayers();
        }
        const int frame = t / 1175 < 2 ? t / 1175 : 2;  // the picture changes at lines 47 and 94
        ScrollTextFrame(t, 288 * frame);
        // The last line has scrolled, and the frame stands until the day card: the surfaces are
        // paid their layers now, in a tick that does little, rather than at the card's start.
        if (t == StoryScrollTicks - 1) WriteBackTextLayers();
    } else if (t >= StoryEndTick) {
        StartDay(1);
    }
    StoryCounter += 1;
}
