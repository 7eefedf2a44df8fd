// Game over, the explosion screen and continue. The game-over screen counts down ten seconds
// (9.9 .. 0.0); Enter or space before it ends replays the same day with the score and the
// strikes reset; at 0.0 the screen is blown away and the title menu follows.
#include "screens/game_over.h"

#include <cstdio>
#include <string>

#include "counter/floor.h"
#include "media/game_strings.h"
#include "media/pictures.h"
#include "media/sound.h"
#include "platform/platform.h"
#include "screens/day.h"
#include "shell/game_state.h"
#include "shell/scene.h"

int32_t ExplosionCounter = 0;
int32_t GameOverCounter = 0;

namespace {

constexpr int W = plat::kClientWidth, H = plat::kClientHeight;
constexpr int CountdownEnd = 200;  // ten seconds of ticks
constexpr int BlastEnd = 219;      // one more second of blast before the title

const plat::Font kGameOverFont{plat::Face::Mincho, 20, 400, false};

// A line of this screen, centred on column 384 (each byte is 10 pixels wide at height 20).
void DrawLine(plat::Surface& dest, int y, const std::string& cp932, bool opaque) {
    const int x = 384 - 5 * int(cp932.size());
    if (opaque) {
        plat::DrawText(dest, x, y, cp932, kGameOverFont, 0xFFFFFF, 0x000000);
    } else {
        plat::DrawText(dest, x, y, cp932, kGameOverFont, 0xFFFFFF);
    }
}

// Covers BackgroundSurface with 16 x 9 blast tiles from the sheets as they are loaded now, and
// shows it.
void CoverWithBlast() {
    for (int x = 0; x < W; x += 32) {
        for (int y = 0; y < H; y += 32) MaskedBlit(BackgroundSurface, x, y, 32, 32, 224, 32);
    }
    CopyBlock(plat::Window(), 0, 0, W, H, BackgroundSurface, 0, 0);
}

}  // namespace

void EnterGameOver() {
    SetBusyCursor(true);
    G.InputEnabled = 0;
    ClearPhaseFlags();
    GameOverCounter = 0;
    PlayEffect(4, "P");
    SetScene(GameOver);
}

void ResetGame() {
    G.UnhappyLimit = 5;
    G.UnhappyCount = 0;
    G.Score = 0;
}

void ContinueGame() {
    ResetGame();
    StartDay(G.CurrentDay);
}

void SkipCountdown() {
    GameOverCounter = (GameOverCounter / 20) * 20 + 19;
    GameOverTick();
}

void ExplosionTick() {
    if (ExplosionCounter == 0) {
        PlayEffect(5, "P");
        CoverWithBlast();
    } else if (ExplosionCounter == 20) {
        EnterGameOver();
    }
    ExplosionCounter += 1;
}

void GameOverTick() {
    if (GameOverCounter == 0) {
        PlayMusic(5, "O");
        PlayMusic(5, "P");
        plat::Fill(BackgroundSurface, 0, 0, W, H, 0x000000);
        const GameStrings& text = Strings();
        DrawLine(BackgroundSurface, 57, text.gameOver, false);
        DrawLine(BackgroundSurface, 114, text.continueText, false);
        DrawLine(BackgroundSurface, 228, FormatText(text.gameOverScoreFormat, MoneyText(G.Score).c_str()), false);
        LoadSheet(WhiteSheet, 5);
        CopyBlock(BackgroundSurface, 48, 45, 192, 192, WhiteSheet, 0, 0);
        CopyBlock(plat::Window(), 0, 0, W, H, BackgroundSurface, 0, 0);
        SetBusyCursor(false);
        G.InputEnabled = 1;
    }
    GameOverCounter += 1;
    const int t = GameOverCounter;
    if (t <= CountdownEnd) {
        char text[16];
        if (t == CountdownEnd) {
            std::snprintf(text, sizeof text, "%d.%d", 0, 0);
        } else {
            std::snprintf(text, sizeof text, "%d.%d", 9 - t / 20, 9 - (t / 2) % 10);
        }
        DrawLine(plat::Window(), 171, text, true);
        CopyBlock(plat::Window(), 368, 139, 32, 32, WhiteSheet, 32 * (t % 2), 192);
    }
    if (t == CountdownEnd) {
        SetBusyCursor(true);
        G.InputEnabled = 0;
        PlayMusic(0, "S");
        PlayEffect(5, "P");
        CoverWithBlast();
    }
    if (t > BlastEnd) GoToTitle(0);
}
