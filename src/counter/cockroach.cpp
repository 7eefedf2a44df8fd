// The cockroach and the spray clouds (see cockroach.h). Both run in CockroachPhase, the clouds
// first: a cloud moves and tests itself against where the cockroach stood at the end of the
// previous tick, and only then does the cockroach move on or lie squashed.
#include "counter/cockroach.h"

#include "counter/cook.h"
#include "counter/floor.h"
#include "media/sound.h"
#include "shell/game_state.h"
#include "shell/random.h"

CockroachRecord Cockroach;
SprayCloudRecord SprayCloud[2];
int32_t SprayFrameCounter = 0;

namespace {

enum CockroachState : int32_t { NoCockroach = 0, Running = 1, Squashed = 2 };

constexpr int SpraySpeed = 8;      // pixels per tick, straight down
constexpr int SprayLastY = 224;    // a cloud below this is spent
constexpr int SpentX = -100;       // where a spent cloud is parked
constexpr int RunRow = 160;        // the cockroach's line across the floor
constexpr int EntryX = -32;        // it comes in just left of the window
constexpr int ExitX = 512;         // and is out once past this
constexpr int SquashedTicks = 6;   // ticks the squashed picture lies on the floor
constexpr int OddsScale = 10000;   // CockroachOdds is per 10000 ticks

// Sheet places, row 1 of the play sheet: three running frames from column 20, the two cloud
// frames from column 23, the squashed cockroach in column 25.
constexpr int SheetRowY = 32;
constexpr int RunningColumn = 20, CloudColumn = 23, SquashedX = 800;

// A cloud at (sx, sy) hits a cockroach at (cx, cy) that lies within 14 pixels before it and 15
// after it on both axes.
bool CloudHits(int sx, int sy, int cx, int cy) {
    return sx - 15 < cx && cx < sx + 16 && sy - 15 < cy && cy < sy + 16;
}

void MoveCloud(SprayCloudRecord& s) {
    plat::Surface& window = plat::Window();
    const int32_t oldY = s.y;
    s.y += SpraySpeed;
    EraseSpray(window, s.x, oldY);
    if (s.y > SprayLastY) {
        s.active = 0;
        s.x = SpentX;
        return;
    }
    SprayFrameCounter += 1;
    // Tested whatever the cockroach is doing: a squashed one is squashed again and its timer
    // starts over; one that is not out stands at x -100, where no cloud can reach.
    if (CloudHits(s.x, s.y, Cockroach.x, Cockroach.y)) {
        Cockroach.state = Squashed;
        Cockroach.timer = 0;
        s.active = 0;
        s.x = SpentX;
        return;
    }
    DrawSpray(window, s.x, s.y);
}

}  // namespace

void SprayTick() {
    for (SprayCloudRecord& s : SprayCloud) {
        if (s.active != 0) MoveCloud(s);
    }
}

void CockroachTick() {
    plat::Surface& window = plat::Window();
    CockroachRecord& c = Cockroach;
    switch (c.state) {
    case NoCockroach: {
        // The draw is made on every tick without a cockroach, so the odds are per tick. Nothing
        // is drawn yet: it first shows on its next tick, one step in from the left.
        const int r = Random() % OddsScale;
        if (r < G.CockroachOdds) {
            c.state = Running;
            c.x = EntryX;
            c.y = RunRow;
            PlayEffect(15, "P");
        }
        break;
    }
    case Running: {
        const int32_t oldX = c.x;
        c.x += c.speed;
        if (c.x > ExitX) {
            // Out at the right edge: the cook complains (and takes 500 yen if it is idle), and
            // the same cockroach comes in again from the left.
            c.x = EntryX;
            CookSignal(3);
        }
        c.timer += 1;
        EraseCockroach(window, oldX, c.y);
        DrawCockroach(window, c.x, c.y);
        break;
    }
    case Squashed:
        if (c.timer == 0) PlayEffect(16, "P");
        c.timer += 1;
        if (c.timer > SquashedTicks) {
            EraseCockroach(window, c.x, c.y);
            ResetCockroach();
        } else if (CellCrowded(c.x, c.y)) {
            // Erase and draw in place would rebuild the crowded cell twice with the same pixels.
            RecomposeCellWithPests(window, c.x, c.y);
        } else {
            EraseCockroach(window, c.x, c.y);
            DrawCockroach(window, c.x, c.y);
        }
        break;
    default:
        break;
    }
}

void LaunchSpray(int slot, int x, int y) {
    if (slot < 0 || slot > 1) return;
    SprayCloud[slot].active = 1;
    SprayCloud[slot].x = x;
    SprayCloud[slot].y = y;
}

void ResetCockroach() {
    Cockroach.x = -100;
    Cockroach.y = RunRow;
    Cockroach.speed = 8;
    Cockroach.state = NoCockroach;
    Cockroach.timer = 0;
}

void ClearSprays() {
    for (SprayCloudRecord& s : SprayCloud) s.active = 0;
}

void DrawCockroachSprite(plat::Surface& dest, int x, int y) {
    if (Cockroach.state == Running) {
        // A new frame every 3 ticks of running.
        const int frame = (Cockroach.timer / 3) % 3;
        MaskedBlit(dest, x, y, 32, 32, 32 * (RunningColumn + frame), SheetRowY);
    } else if (Cockroach.state == Squashed) {
        MaskedBlit(dest, x, y, 32, 32, SquashedX, SheetRowY);
    }
}

void DrawSpraySprite(plat::Surface& dest, int x, int y) {
    // All clouds share one frame counter, so two clouds in the air puff together.
    const int frame = (SprayFrameCounter / 5) % 2;
    MaskedBlit(dest, x, y, 32, 32, 32 * (CloudColumn + frame), SheetRowY);
}
