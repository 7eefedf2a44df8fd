// The watermelon-splitting bonus game (see melon.h). The title card is scene MelonTitle, the game
// itself scene MelonGame; both draw straight into the window. The game runs 289 ticks on its
// counter T: the walk up (1..127), raising the stick (128..147), the swing (148..167), the split
// (168..187) and the walk back (188..288); on tick 289 the prize is paid and the day ends.
#include "screens/melon.h"

#include <cstring>

#include "counter/floor.h"
#include "media/game_strings.h"
#include "media/pictures.h"
#include "media/sound.h"
#include "platform/platform.h"
#include "screens/day.h"
#include "shell/game_state.h"
#include "shell/random.h"
#include "shell/scene.h"

int32_t MelonTitleCounter = 0;
int32_t MelonClock = 0;
int32_t MelonPrizes[3] = {};
int32_t MelonResult = 999;
SplitterRecord Splitter;
int32_t MelonOnlooker = 0;

namespace {

constexpr int Width = plat::kClientWidth;
constexpr int Height = plat::kClientHeight;
constexpr int NoMelon = 999;

// The ends of the spans of T.
constexpr int WalkEnd = 127, RaiseEnd = 147, SwingStart = 148, SwingEnd = 167;
constexpr int SplitStart = 168, SplitEnd = 187, BackStart = 188, BackEnd = 288;
// The animation tests each span by its end alone, so each must begin where the one before ends.
static_assert(SwingStart == RaiseEnd + 1 && SplitStart == SwingEnd + 1 && BackStart == SplitEnd + 1);
constexpr int WahTick = 20, FanfareTick = 193, RevealTick = 268;

// Frames of the bonus-game sheets.
constexpr int WholeMelon = 7, SplitMelon = 8;  // split melon: 8 + prize code
constexpr int WalkBackWon = 4, WalkBackLost = 11;
constexpr int Raising = 13, Swinging = 14;
constexpr int Onlookers = 16;  // 16..21, and 22..27 in the second pose
constexpr int RightShout = 28, LeftShout = 30;

// The onlookers: 0..2 the left group, 3..5 the right group.
constexpr int OnlookerX[6] = {128, 96, 64, 384, 416, 448};
constexpr int OnlookerY[6] = {82, 123, 148, 82, 123, 148};

constexpr int MelonY = 80;
int MelonX(int j) { return 170 + 85 * j; }

// The dissolve's grid of 6 x 6 blocks. It reaches 4 pixels past the right edge and 6 past the
// bottom; those parts of the last blocks are clipped away.
constexpr int Block = 6, BlockColumns = 86, BlockRows = 49;

// Frame k is the 32 x 32 cell at (32 (k mod 16), 32 (k div 16)) of the sheets.
void DrawFrame(int k, int x, int y) { MaskedBlit(plat::Window(), x, y, 32, 32, 32 * (k % 16), 32 * (k / 16)); }

void RestoreCell(int x, int y) { RestoreFromBackground(plat::Window(), x, y, 32, 32); }

// The six onlookers in the pose of counter value t; they change pose every 5 ticks.
void DrawOnlookers(int t) {
    for (int i = 0; i < 6; ++i) {
        RestoreCell(OnlookerX[i], OnlookerY[i]);
        DrawFrame((t / 5 % 2) * 6 + Onlookers + i, OnlookerX[i], OnlookerY[i]);
    }
}

void DrawWholeMelons() {
    for (int j = 0; j < 3; ++j) DrawFrame(WholeMelon, MelonX(j), MelonY);
}

void DrawSplitMelon(int j) {
    RestoreCell(MelonX(j), MelonY);
    DrawFrame(SplitMelon + MelonPrizes[j], MelonX(j), MelonY);
}

// The melon whose range holds the stick, or -1 between and beside them.
int MelonUnderStick(int x) {
    for (int j = 0; j < 3; ++j) {
        if (154 + 85 * j <= x && x <= 186 + 85 * j) return j;
    }
    return -1;
}

// One step of the walk up: the random drift, or the player's steering with a shout from the
// crowd. Both arrows held steer right, since Right is looked at first.
void WalkUp(int32_t t) {
    SplitterRecord& s = Splitter;
    s.y -= 1;
    if (t % 20 == 0) MelonOnlooker = Random() % 3;
    const int first = Random() % 6;  // two draws, in this order
    const int d = first + Random() % 6;
    if (d <= 1) {
        s.x += 2;
    } else if (d <= 8) {
        if (G.RightHeld != 0) {
            s.x += 2;
            const int i = 3 + MelonOnlooker;
            DrawOnlookers(t);
            DrawFrame(RightShout, OnlookerX[i], OnlookerY[i] - 32);
            DrawFrame(RightShout + 1, OnlookerX[i] + 32, OnlookerY[i] - 32);
        } else if (G.LeftHeld != 0) {
            s.x -= 2;
            const int i = MelonOnlooker;
            DrawOnlookers(t);
            DrawFrame(LeftShout, OnlookerX[i] - 32, OnlookerY[i] - 32);
            DrawFrame(LeftShout + 1, OnlookerX[i], OnlookerY[i] - 32);
        }
    } else {
        s.x -= 2;
    }
}

// The prize of the melon hit goes to the player; then the day closes as any other.
void FinishMelonGame() {
    if (MelonResult == 0) {
        for (int k = 0; k < 3; ++k) {
            if (G.UnhappyCount > 0) G.UnhappyCount -= 1;
        }
    } else if (MelonResult == 1) {
        G.Score += 10000;
        G.BonusAmount = 10000;  // the tally counts it into the score it shows
    }
    EndDay();
}

}  // namespace

void EnterMelonTitle() {
    SetBusyCursor(true);
    G.InputEnabled = 0;
    ClearPhaseFlags();
    MelonTitleCounter = 0;
    SetScene(MelonTitle);  // stops the guest's tune
    SetBusyCursor(false);
    G.InputEnabled = 1;
}

void MelonTitleTick() {
    if (MelonTitleCounter == 0) {
        PlayMusic(6, "O");
        PlayMusic(6, "P");
        plat::Fill(BackgroundSurface, 0, 0, Width, Height, 0x000000);
        const plat::Font font{plat::Face::Mincho, 30, 400, false};
        for (const MelonTitleWord& w : Strings().melonTitle) plat::DrawText(BackgroundSurface, w.x, w.y, w.text, font, w.colour, 0x000000);
        CopyBlock(plat::Window(), 0, 0, Width, Height, BackgroundSurface, 0, 0);
    }
    MelonTitleCounter += 1;
    if (MelonTitleCounter > 99) StartMelonGame();
}

void StartMelonGame() {
    PlayEffect(2, "P");
    SetBusyCursor(true);
    G.InputEnabled = 0;
    ClearPhaseFlags();
    const int a = Random() % 3;
    for (int j = 0; j < 3; ++j) MelonPrizes[j] = (a + j) % 3;
    MelonClock = 0;
    MelonResult = NoMelon;
    Splitter.x = 256;
    Splitter.y = 224;
    LoadSheet(WhiteSheet, 6);  // DCharW.bmp
    LoadSheet(BlackSheet, 7);  // DCharB.bmp
    // The beach stands below the sprites in the black sheet.
    CopyBlock(BackgroundSurface, 0, 0, Width, Height, BlackSheet, 0, 64);
    DissolveIn();
    SetScene(MelonGame);  // opens and plays the beach tune
    SetBusyCursor(false);
    G.InputEnabled = 1;
}

void DissolveIn() {
    bool copied[BlockColumns][BlockRows];
    std::memset(copied, 0, sizeof copied);
    plat::Surface& window = plat::Window();
    for (int pass = 0; pass < BlockColumns; ++pass) {
        for (int k = 0; k < BlockRows; ++k) {
            int c = 0, r = 0;
            // A block already copied is drawn again, both coordinates anew, until a fresh one
            // comes up: every block is copied exactly once, in the order the draws give. This
            // always ends: whatever the generator's state, every block comes up again within
            // 100000 picks.
            do {
                c = Random() % BlockColumns;
                r = Random() % BlockRows;
            } while (copied[c][r]);
            CopyBlock(window, Block * c, Block * r, Block, Block, BackgroundSurface, Block * c, Block * r);
            copied[c][r] = true;
        }
    }
}

void MelonGameTick() {
    SplitterRecord& s = Splitter;
    const int32_t px = s.x;
    int32_t py = s.y;
    DrawOnlookers(MelonClock);
    MelonClock += 1;
    const int32_t t = MelonClock;
    if (t == WahTick) PlayEffect(10, "P");

    if (t <= WalkEnd) {
        WalkUp(t);
        RestoreCell(px, py);
        DrawWholeMelons();
        DrawFrame(t / 5 % 4, s.x, s.y);
    } else if (t <= RaiseEnd) {
        RestoreCell(px, py);
        DrawWholeMelons();
        DrawFrame(Raising, s.x, s.y);
    } else if (t <= SwingEnd) {
        if (t == SwingStart) PlayEffect(2, "P");
        RestoreCell(px, py);
        DrawWholeMelons();
        DrawFrame(Swinging, s.x, s.y);
    } else if (t <= SplitEnd) {
        // Looked for again on every tick of the split; the splitter stands still meanwhile.
        const int j = MelonUnderStick(s.x);
        if (j >= 0) {
            MelonResult = MelonPrizes[j];
            G.BonusKind = MelonPrizes[j];
        }
        RestoreCell(px, py);  // the splitter is not drawn while the melon splits
        if (MelonResult == NoMelon) {
            G.BonusKind = 2;
        } else if (j >= 0) {
            DrawSplitMelon(j);
        }
    } else if (t <= BackEnd) {
        if (t == BackStart) {
            // Step back a cell first: the old place was cleared during the split, so the
            // remembered place moves along and only the new one is restored.
            s.y += 32;
            py = s.y;
        }
        s.y += 1;
        RestoreCell(px, py);
        if (MelonResult == 0 || MelonResult == 1) {
            DrawFrame(WalkBackWon + t / 5 % 3, s.x, s.y);
        } else {
            DrawFrame(WalkBackLost + t / 5 % 2, s.x, s.y);
        }
        if (t == FanfareTick) {
            PlayEffect(MelonResult == 0 ? 11 : MelonResult == 1 ? 6 : 13, "P");
        }
        if (t == RevealTick) {
            for (int j = 0; j < 3; ++j) DrawSplitMelon(j);
        }
    } else {
        FinishMelonGame();
    }
}
