// Customer pictures (see customer_drawing.h): the frame for every state, the balloons, and the
// choice between drawing straight onto the window and rebuilding a crowded cell.
#include "customers/customer_drawing.h"

#include "counter/floor.h"
#include "counter/player.h"
#include "customers/arrival.h"
#include "customers/customer_slots.h"

namespace {

// Frames of the customer sheet row: cell x = frame * 32.
constexpr int WalkRightFrame = 6, WalkLeftFrame = 10, WalkUpFrame = 14, WalkDownFrame = 18;
constexpr int RegisterFrame = 14;
constexpr int SeatedSecondPose = 22;
constexpr int EatingRight = 24, EatingLeft = 27;

enum Direction { NoDirection, Right, Left, Up, Down };

// The way a token moves the walker; an exit path is walked mirrored.
Direction DirectionOf(RouteToken token, bool exitPath) {
    switch (token) {
    case RouteRight: return exitPath ? Left : Right;
    case RouteLeft: return exitPath ? Right : Left;
    case RouteUp: return exitPath ? Down : Up;
    case RouteDown: return exitPath ? Up : Down;
    default: return NoDirection;
    }
}

// Something else stands where the customer of `slot` is drawn at (x, y): another customer, the
// player, a seat balloon, or the special guest's balloon or picture.
bool Crowded(int slot, int x, int y) {
    for (int j = 0; j < seatCount; ++j) {
        if (j == slot) continue;
        const CustomerSlotRecord& other = CustomerSlot[j];
        if (other.state != Empty && Touches(other.x, other.y, x, y)) return true;
    }
    return Touches(PlayerState.x, PlayerState.y, x, y) || BalloonOverlaps(x, y) || GuestOverlaps(x, y);
}

int FrameOf(int slot) {
    const CustomerSlotRecord& c = CustomerSlot[slot];
    const int p = (slot / 2) % 2;  // 0: the seat faces right, 1: it faces left
    switch (c.state) {
    case Arriving:
        return PathFrame(EntryPath[slot], c.clock / 8, c.clock, false);
    case Ordering:
    case Waiting:
        return (c.clock / 4) % 2 == 0 ? SeatedSecondPose + p : p;
    case Eating:
        return (c.clock < 12 ? c.clock % 2 : 2) + (p == 0 ? EatingRight : EatingLeft);
    case Leaving: {
        // The same token the exit walk is on: a hurried customer has skipped its pauses and
        // the register already, so it never shows their frames.
        const bool hurried = c.type == 6 || c.hurried == 1;
        return PathFrame(ExitPath[slot], hurried ? c.clock / 4 : c.clock / 8, c.clock, true);
    }
    default:
        return 0;
    }
}

}  // namespace

int PathFrame(const char* path, int tokenIndex, int clock, bool exitPath) {
    const RouteToken token = ReadRouteToken(path, tokenIndex);
    if (exitPath && token == RouteRegister) return RegisterFrame;
    // The walking cycle of four changes every 5 ticks and runs on across tokens.
    const int step = (clock / 5) % 4;
    switch (DirectionOf(token, exitPath)) {
    case Right: return WalkRightFrame + step;
    case Left: return WalkLeftFrame + step;
    case Up: return WalkUpFrame + step;
    case Down: return WalkDownFrame + step;
    default: break;
    }
    return token == RoutePause ? TurningFrame(path, tokenIndex, exitPath) : 0;
}

int TurningFrame(const char* path, int tokenIndex, bool exitPath) {
    const Direction before = DirectionOf(ReadRouteToken(path, tokenIndex - 1), exitPath);
    const Direction after = DirectionOf(ReadRouteToken(path, tokenIndex + 1), exitPath);
    const auto pair = [&](Direction a, Direction b) {
        return (before == a && after == b) || (before == b && after == a);
    };
    if (pair(Right, Up)) return 2;
    if (pair(Right, Down)) return 3;
    if (pair(Left, Down)) return 4;
    if (pair(Left, Up)) return 5;
    return 0;
}

void DrawCustomerSprite(plat::Surface& target, int slot, int x, int y) {
    if (slot < 0 || slot >= CustomerSlots) return;
    const int frame = FrameOf(slot);
    MaskedBlit(target, x, y, 32, 32, frame * 32, (CustomerSlot[slot].type + 5) * 32);
}

void DrawCustomer(int slot, int x, int y) {
    if (Crowded(slot, x, y)) {
        RecomposeCell(plat::Window(), x, y);
    } else {
        DrawCustomerSprite(plat::Window(), slot, x, y);
    }
}

void EraseCustomer(int slot, int x, int y) {
    if (Crowded(slot, x, y)) {
        RecomposeCell(plat::Window(), x, y);
    } else {
        RestoreFromBackground(plat::Window(), x, y, 32, 32);
    }
}

void RedrawCustomer(int slot, int oldX, int oldY) {
    const CustomerSlotRecord& c = CustomerSlot[slot];
    if (oldX == c.x && oldY == c.y) {
        if (Crowded(slot, c.x, c.y)) {
            RecomposeCell(plat::Window(), c.x, c.y);
        } else {
            RestoreAndMaskedBlit(plat::Window(), c.x, c.y, 32, 32, FrameOf(slot) * 32, (c.type + 5) * 32);
        }
        return;
    }
    EraseCustomer(slot, oldX, oldY);
    DrawCustomer(slot, c.x, c.y);
}

void DrawOrderBalloon(int x, int y, int side, int order) {
    MaskedBlit(plat::Window(), x, y, 64, 32, side * 64, 64);
    MaskedBlit(plat::Window(), x, y, 64, 32, (order + 2) * 64, 64);
}

void DrawReactionBalloon(int x, int y, int side, int picture) {
    MaskedBlit(plat::Window(), x, y, 64, 32, side * 64, 96);
    MaskedBlit(plat::Window(), x, y, 64, 32, (picture + 2) * 64, 96);
}

void EraseBalloon(int x, int y) { RestoreFromBackground(plat::Window(), x, y, 64, 32); }
