// A game file that reaches past the seam: it includes SDL and reads SDL's clock. Built with the
// game library's own flags by the seam test (tests/CMakeLists.txt), which passes only when the
// compiler cannot find SDL's header: game code sees platform.h and the standard library, never
// SDL, so nothing it does can depend on the clock or the window behind the simulator's back.
#include "platform/platform.h"
#include "shell/game_state.h"

#include <SDL.h>

int TicksPastTheSeam() { return int(SDL_GetTicks()) + G.CurrentScene; }
