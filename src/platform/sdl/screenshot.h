// F12's screenshots. The SDL backend calls SaveScreenshots when the player presses F12: the
// game's current frame is written twice, at its own 512 x 288 and at the window's scale, as
// PNG files with the moment in their names, into the player's pictures folder. Only what the
// game drew is in them (never the window's bars or the volume indicator).
#pragma once

#include <string>

#include "platform/platform.h"

namespace sdl {

// $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of the desktop's user-dirs.dirs
// ($XDG_CONFIG_HOME, else ~/.config), else ~/Pictures; "" when there is no home either. Relative
// values are ignored, as the base-directory rules say.
std::string PicturesFolder(const char* xdgPicturesDir, const char* xdgConfigHome, const char* home);

struct ScreenshotResult {
    std::string error;                      // "" on success
    std::string oneTimes, scaled;           // the files written
};

// Writes "kelpo-YYYYMMDD-HHMMSS.png" (the frame as it is) and, for a scale above 1,
// "kelpo-YYYYMMDD-HHMMSS-Nx.png" (every pixel N x N) into `folder`, making the folder when
// needed; a name already taken gets "-2", "-3", ... before the ending. `when` is the local time
// (year, month, day, hour, minute, second).
ScreenshotResult SaveScreenshots(const plat::Surface& frame, int scale, const std::string& folder, const int when[6]);

}  // namespace sdl
