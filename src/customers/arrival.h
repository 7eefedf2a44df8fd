// Customers coming in: the floor plans, the arrival rule and the walk along route scripts.
#pragma once

#include <cstdint>

// Called by PrepareShop when the shop opens: sets up the floor plan and empties every seat.
void PrepareCustomers();

// CustomerPhase, first handler: arrivals, and one tick of every customer slot.
void CustomersTick();

// The tokens of a route script: 2-byte code-page-932 characters, and "--".
enum RouteToken {
    RouteRight,     // 右
    RouteLeft,      // 左
    RouteUp,        // 上
    RouteDown,      // 下
    RoutePause,     // --
    RouteRegister,  // レ
    RouteEnd,       // 終
    RouteOther,     // anything else, NUL included: the walker stands still for the step
};

// Token `index` of a route script held in a 100-byte path row; past the row's end, RouteOther.
RouteToken ReadRouteToken(const char* path, int index);

// Moves (x, y) by `pixels` for one tick of `token`: as written on an entry path, mirrored on an
// exit path (which lists the way in backwards). Other tokens do not move. Shared with the guest.
void StepAlongRoute(RouteToken token, bool exitPath, int pixels, int32_t& x, int32_t& y);

// One tick of the exit walk of slot i, at its speed (hurried for the bomb customer and for a
// provoked special-order customer). Called by the seated states for a Leaving customer.
void WalkExitPath(int i);
