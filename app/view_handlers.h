// The game's view wired into the platform's handlers, for the programs that show it on a real
// screen: the desktop game (kelpo_main.cpp) and the browser page (kelpo_web.cpp). Each takes
// these and puts its own in where it differs (the desktop counts its ticks for the start-up
// probe and has an orderly end on a signal).
#pragma once

#include "platform/platform.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/scene.h"
#include "shell/view.h"

inline plat::ViewHandlers GameViewHandlers() {
    plat::ViewHandlers handlers;
    handlers.paint = PaintView;
    handlers.timer = OnTick;
    handlers.keyDown = OnKeyDown;
    handlers.keyUp = OnKeyUp;
    handlers.command = OnCommand;
    handlers.mouseMove = OnMouseMove;
    handlers.leftButton = OnLeftButton;
    handlers.rightButton = OnRightButton;
    handlers.activate = ActivateView;
    // Losing the focus opens the pause menu only where Esc would open it: in play.
    handlers.pausesOnFocusLoss = [] { return G.CurrentScene == ShopPlay; };
    return handlers;
}
