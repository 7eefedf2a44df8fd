// The player's character behind the counter (see player.h): turning through in-between poses,
// walking the counter row on a 32-pixel grid, and the space bar's actions at the kitchen counter,
// the topping stations, the shelf and toward the floor. PlayerTick is the first phase of every
// tick of play, so the held-key flags it reads are those the input handlers left since the last
// tick.
#include "counter/player.h"

#include "counter/cockroach.h"
#include "counter/cook.h"
#include "counter/floor.h"
#include "counter/throwing.h"
#include "customers/customer_slots.h"
#include "customers/seating.h"
#include "media/pictures.h"
#include "media/sound.h"
#include "shell/game_state.h"

PlayerStateRecord PlayerState;
int32_t ShelfItemAvailable = 0;

namespace {

// Direction codes: 0 up (toward the kitchen counter), 1 right, 2 down (toward the tables), 3 left.
constexpr int Up = 0, Right = 1, Down = 2, Left = 3;
constexpr int EndOfTurn = -9;

// Each row turns from one direction to another through the poses listed; the last pose before
// -9 is the target direction. Poses 4..7 are the diagonals between the four directions.
constexpr int TurnTable[12][6] = {
    {0, 4, 1, -9, -9, -9},  // up -> right
    {0, 7, 3, -9, -9, -9},  // up -> left
    {0, 4, 1, 5, 2, -9},    // up -> down
    {1, 4, 0, -9, -9, -9},  // right -> up
    {1, 5, 2, -9, -9, -9},  // right -> down
    {1, 5, 2, 6, 3, -9},    // right -> left
    {2, 5, 1, -9, -9, -9},  // down -> right
    {2, 6, 3, -9, -9, -9},  // down -> left
    {2, 6, 3, 7, 0, -9},    // down -> up
    {3, 7, 0, -9, -9, -9},  // left -> up
    {3, 6, 2, -9, -9, -9},  // left -> down
    {3, 7, 0, 4, 1, -9},    // left -> right
};
// The TurnTable row for (from, to); -1 on the diagonal, which never starts a turn.
constexpr int TurnRowOf[4][4] = {
    {-1, 0, 2, 1},
    {3, -1, 4, 5},
    {8, 6, -1, 7},
    {9, 11, 10, -1},
};

// Entry `step` of TurnTable row `row`; a position outside the table reads as the row's end.
int TurnEntry(int row, int step) {
    if (row < 0 || row >= 12 || step < 0 || step >= 6) return EndOfTurn;
    return TurnTable[row][step];
}

constexpr int WalkFramesRight[6] = {1, 8, 9, 1, 10, 11};
constexpr int WalkFramesLeft[6] = {3, 12, 13, 3, 14, 15};

// The three topping stations: the two player positions (facing up) of each, where its mark goes,
// and what it makes of each DishType (column 0 for the plain bowl 9, then 0..6).
struct Station {
    int left, right;
    int markX, markY;
    int result[8];
};
constexpr Station Stations[3] = {
    {288, 320, 312, 11, {0, 0, 3, 4, 3, 4, 6, 6}},  // A
    {352, 384, 376, 11, {1, 3, 1, 5, 3, 6, 5, 6}},  // B
    {416, 448, 440, 11, {2, 4, 5, 2, 6, 4, 5, 6}},  // C
};
// The topping mark, 16 x 16.
constexpr int MarkSheetX = 640, MarkSheetY = 64;

int FacingCode() {
    const PlayerStateRecord& p = PlayerState;
    if (p.facingY < 0) return Up;
    if (p.facingX > 0) return Right;
    if (p.facingY > 0) return Down;
    return Left;
}

void Face(int direction) {
    static constexpr int dx[4] = {0, 1, 0, -1};
    static constexpr int dy[4] = {-1, 0, 1, 0};
    if (direction < 0 || direction > 3) return;
    PlayerState.facingX = dx[direction];
    PlayerState.facingY = dy[direction];
}

bool FacingUp() { return PlayerState.facingX == 0 && PlayerState.facingY == -1; }
bool FacingDown() { return PlayerState.facingX == 0 && PlayerState.facingY == 1; }

// The player stands above one of the six table columns of the day's floor plan.
bool AtTableColumn(int x) {
    for (int32_t column : TableColumns) {
        if (column != -9 && 32 * column == x) return true;
    }
    return false;
}

// ErasePlayer at the old position, then DrawPlayer where the player stands now. In place in a
// crowded cell the erase has already rebuilt the cell with the player as it is now; the draw's
// rebuild would give the same pixels.
void RedrawPlayer(int oldX, int oldY) {
    ErasePlayer(plat::Window(), oldX, oldY);
    if (oldX == PlayerState.x && oldY == PlayerState.y && CellCrowded(oldX, oldY)) return;
    DrawPlayer(plat::Window(), PlayerState.x, PlayerState.y);
}

void RedrawInPlace() { RedrawPlayer(PlayerState.x, PlayerState.y); }

// Column of a station's result row for the held dish; -1 for a DishType no station knows.
int ToppingColumn(int dishType) {
    if (dishType == 9) return 0;
    if (dishType >= 0 && dishType <= 6) return dishType + 1;
    return -1;
}

// Step 5a: the first held arrow (left, right, up, down) that points elsewhere starts a turn.
bool StartTurn() {
    const int held[4] = {G.LeftHeld, G.RightHeld, G.UpHeld, G.DownHeld};
    const int wanted[4] = {Left, Right, Up, Down};
    const int present = FacingCode();
    for (int k = 0; k < 4; ++k) {
        if (held[k] == 0 || wanted[k] == present) continue;
        PlayerState.turnRow = TurnRowOf[present][wanted[k]];
        PlayerState.turnStep = 0;
        PlayerState.turning = 1;
        return true;
    }
    return false;
}

// Step 5c.
void Walk() {
    PlayerStateRecord& p = PlayerState;
    if (G.LeftHeld != 0) {
        p.x -= 8;
        if (p.x < -32) p.x = 512;
        Face(Left);
    }
    if (G.RightHeld != 0) {
        p.x += 8;
        if (p.x > 512) p.x = -32;
        Face(Right);
    }
    if (G.UpHeld != 0) Face(Up);
    if (G.DownHeld != 0) Face(Down);
}

void Spray() {
    PlayerStateRecord& p = PlayerState;
    G.SpaceHeld = 0;  // one cloud per press: the next needs another key-down
    p.sprayStep = 0;
    p.spraying = 1;
    PlayEffect(17, "P");
    LaunchSpray(SprayCloud[0].active != 0 ? 1 : 0, p.x, p.y + 32);
}

void UseShelfItem() {
    ShelfItemAvailable = 0;
    DrawUsedShelf(plat::Window());
    PlayEffect(18, "W");
    CookSignal(4);
    // Everybody who is still owed a dish leaves at once, paying nothing.
    for (int i = 0; i < seatCount && i < CustomerSlots; ++i) {
        CustomerSlotRecord& c = CustomerSlot[i];
        if (c.state == Ordering) {
            c.state = Waiting;
            c.clock = 0;
            RestoreFromBackground(plat::Window(), 32 * BalloonCell[i].column, 32 * BalloonCell[i].row, 64, 32);
        }
        if (c.state == Waiting) {
            c.state = Leaving;
            c.clock = 0;
        }
    }
}

void TakeFromKitchenCounter() {
    PlayerStateRecord& p = PlayerState;
    const int k = p.x / 32 - 3;
    if (KitchenSlot[k] != 0) {
        EraseDish(plat::Window(), p.x, 32);
        p.carrying = 1;
        p.dishType = 9;
        p.pickUpStep = 0;
        p.pickingUp = 1;
        PlayEffect(8, "P");
        // The slot is emptied only when the animation ends, so the cook cannot refill it meanwhile.
        return;
    }
    if (KitchenSlot[0] == 0 && KitchenSlot[1] == 0 && KitchenSlot[2] == 0 && KitchenSlot[3] == 0 &&
        G.PendingDishes > 0) {
        ShowCallBalloon(p.x + 32);
    }
}

void AddToppings() {
    PlayerStateRecord& p = PlayerState;
    for (const Station& s : Stations) {
        if (p.x != s.left && p.x != s.right) continue;
        const int column = ToppingColumn(p.dishType);
        if (column >= 0) p.dishType = s.result[column];
        MaskedBlit(plat::Window(), s.markX, s.markY, 16, 16, MarkSheetX, MarkSheetY);
        p.toppingStep = 0;
        p.addingTopping = 1;
        p.toppingVariant = (p.x / 32) % 2;  // 1 on a station's left column, 0 on its right one
        PlayEffect(8, "P");
    }
}

// Step 5d. Space actions other than the spray leave SpaceHeld set, so they are tried again on
// every tick while the bar is held. The throw is not here: the power bar takes the space bar
// when the player holds a dish facing down at a table column.
void SpaceActions() {
    PlayerStateRecord& p = PlayerState;
    if (G.SpaceHeld == 0) return;
    const bool sprayFree = SprayCloud[0].active == 0 || SprayCloud[1].active == 0;
    if (FacingDown() && (p.carrying == 0 || !AtTableColumn(p.x)) && sprayFree) {
        Spray();
    } else if (ShelfItemAvailable != 0 && FacingUp() && p.x == 64) {
        UseShelfItem();
    } else if (p.carrying == 0 && FacingUp() && p.x >= 96 && p.x <= 192) {
        TakeFromKitchenCounter();
    } else if (p.carrying != 0 && FacingUp()) {
        AddToppings();
    }
}

// Steps 1 to 5 of one run of the player's tick. Returns false when a turn has just started in
// step 5a: the tick then runs again from the top, so the turn's first in-between pose shows at
// once, and this run draws nothing.
bool RunSteps() {
    PlayerStateRecord& p = PlayerState;

    // 1. Pose animations, only the first that applies.
    if (p.pickingUp != 0) {
        p.pickUpStep += 1;
        if (p.pickUpStep >= 3) {
            p.pickingUp = 0;
            const int k = p.x / 32 - 3;
            if (k >= 0 && k < 4) KitchenSlot[k] = 0;
            RedrawInPlace();
        }
    } else if (p.addingTopping != 0) {
        p.toppingStep += 1;
        if (p.toppingStep >= 3) {
            p.addingTopping = 0;
            RedrawInPlace();
        }
    } else if (p.throwing != 0 && p.ThrowFrame >= 3) {
        p.throwing = 0;
        RedrawInPlace();
    }

    // 2. Spraying: no turning, walking or actions meanwhile.
    if (p.spraying != 0) {
        p.sprayStep += 1;
        if (p.sprayStep >= 4) {
            p.spraying = 0;
            RedrawInPlace();
        }
        return true;
    }

    // 3. Turning.
    if (p.turning != 0) {
        p.turnStep += 1;
        if (TurnEntry(p.turnRow, p.turnStep) == EndOfTurn) {
            Face(TurnEntry(p.turnRow, p.turnStep - 1));
            p.turning = 0;
        }
        return true;
    }

    // 4. Between cells: glide on to the next one.
    if (p.x % 32 != 0) {
        p.walkCounter += 1;
        p.x += 8 * p.facingX;
        return true;
    }

    // 5. On a cell.
    if (StartTurn()) return false;
    p.walkCounter += 1;
    Walk();
    SpaceActions();
    return true;
}

}  // namespace

void PlayerTick() {
    PlayerStateRecord& p = PlayerState;
    const int oldX = p.x, oldY = p.y, oldFacingX = p.facingX, oldFacingY = p.facingY;

    if (!RunSteps()) {
        // The second run, with the turn already set. It goes through the pose animations of
        // step 1 once more, so a running take-a-bowl or topping animation gains a second step in
        // this tick; the game has always done so.
        PlayerTick();
        return;
    }

    // 6. Redraw, only when something changed.
    const bool unchanged = p.x == oldX && p.y == oldY && p.facingX == oldFacingX && p.facingY == oldFacingY;
    const bool animating = p.turning != 0 || p.pickingUp != 0 || p.addingTopping != 0 || p.throwing != 0 || p.spraying != 0;
    if (p.forceRedraw == 1 || !unchanged || animating) {
        RedrawPlayer(oldX, oldY);
        p.forceRedraw = 0;
    }

    // 7. The throw pose's last frame ends on the next tick (step 1).
    if (p.ThrowFrame == 2) p.ThrowFrame = 3;
}

void ResetPlayer() {
    PlayerStateRecord& p = PlayerState;
    p.forceRedraw = 1;
    DayOverPending = 0;
    Face(Down);
    G.SpaceHeld = G.LeftHeld = G.UpHeld = G.RightHeld = G.DownHeld = 0;
    p.carrying = 0;
    p.turning = p.pickingUp = p.addingTopping = p.throwing = 0;
    p.x = 192;
    p.y = 56;
}

void DrawPlayerSprite(plat::Surface& dest, int x, int y) {
    PlayerStateRecord& p = PlayerState;
    if (p.pickingUp != 0) {
        MaskedBlit(dest, x, y - 32, 32, 64, 32 * (16 + p.pickUpStep), 96);
        p.extraCell = 1;
    } else if (p.addingTopping != 0) {
        MaskedBlit(dest, x, y - 32, 32, 64, 32 * (19 + 3 * p.toppingVariant + p.toppingStep), 96);
        p.extraCell = 1;
    } else if (p.throwing != 0) {
        p.extraCell = 2;
        const int sx = 32 * (29 + p.ThrowFrame), sy = 64;
        if (BalloonOverlaps(x, y + 32) || GuestOverlaps(x, y + 32)) {
            // A balloon in the cell below must stay on top of the throw pose.
            BeginComposing(x, y, 32, 64);
            MaskedBlit(ComposeSurface, x, y, 32, 32, sx, sy);
            DrawSeatBalloons(ComposeSurface, x, y + 32);
            DrawGuestBalloon(ComposeSurface, x, y + 32);
            EndComposing(dest, x, y, 32, 64);
        } else {
            MaskedBlit(dest, x, y, 32, 32, sx, sy);
        }
    } else if (p.spraying != 0) {
        MaskedBlit(dest, x, y, 32, 32, 896, 96);
        p.extraCell = 0;
    } else {
        p.extraCell = 0;
        int pose = p.turning != 0 ? TurnEntry(p.turnRow, p.turnStep) : FacingCode();
        // A walking frame only while the arrow is held: gliding on after the release shows the
        // standing pose.
        const int w = ((p.walkCounter / 2) % 6 + 6) % 6;
        if (pose == Right && G.RightHeld != 0) pose = WalkFramesRight[w];
        if (pose == Left && G.LeftHeld != 0) pose = WalkFramesLeft[w];
        if (p.carrying != 0) pose += 16;
        MaskedBlit(dest, x, y, 32, 32, 32 * pose, 0);
    }
}

void ErasePlayer(plat::Surface& dest, int x, int y) {
    const PlayerStateRecord& p = PlayerState;
    if (p.extraCell == 1) {
        RestoreFromBackground(dest, x, y - 32, 32, 32);
    } else if (p.extraCell == 2) {
        const int y2 = y + 32;
        if (BalloonOverlaps(x, y2) || GuestOverlaps(x, y2)) {
            BeginComposing(x, y2, 32, 32);
            DrawSeatBalloons(ComposeSurface, x, y2);
            DrawGuestBalloon(ComposeSurface, x, y2);
            EndComposing(dest, x, y2, 32, 32);
        } else if (ThrownDish.state != DishNone && ThrownDish.y <= p.y + 63) {
            // The dish just thrown may still lie in the cell below the player.
            BeginComposing(x, y2, 32, 32);
            DrawDish(ComposeSurface, ThrownDish.x, ThrownDish.y);
            EndComposing(dest, x, y2, 32, 32);
        } else {
            RestoreFromBackground(dest, x, y2, 32, 32);
        }
    }
    if (CellCrowded(x, y)) {
        RecomposeCell(dest, x, y);
    } else {
        RestoreFromBackground(dest, x, y, 32, 32);
    }
}

void DrawUsedShelf(plat::Surface& dest) {
    if (ShelfItemAvailable != 0) return;
    CopyBlock(dest, 64, 32, 32, 32, BlackSheet, 576, 32);
    DrawPlayer(dest, PlayerState.x, PlayerState.y);
}
