// The seam test's control: the same game headers as game_file_with_sdl.cpp, without SDL. It must
// build with the game library's flags, so that the other's failure can only be SDL's header.
#include "platform/platform.h"
#include "shell/game_state.h"

int SceneOnThisSideOfTheSeam() { return G.CurrentScene; }
