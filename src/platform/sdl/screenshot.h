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
// values are ignored, as the base-directory rules say. The file's value is read as the shell
// would read it (double quotes, backslash escapes, a leading $HOME).
std::string PicturesFolder(const char* xdgPicturesDir, const char* xdgConfigHome, const char* home);

struct ScreenshotResult {
    std::string error;                      // "" on success
    std::string oneTimes, scaled;           // the files written
};

// How many screenshots one second can have: "kelpo-...-HHMMSS.png", then "-2" to "-999".
constexpr int kScreenshotNamesPerSecond = 999;

// Writes "kelpo-YYYYMMDD-HHMMSS.png" (the frame as it is) and, for a scale above 1,
// "kelpo-YYYYMMDD-HHMMSS-Nx.png" (every pixel N x N) into `folder`, making the folder when
// needed; when either name is taken (by anything: a file, a folder, a link to nowhere) both get
// "-2", "-3", ... before the ending, and when all of them are, nothing is written and `error`
// says so. `when` is the local time (year, month, day, hour, minute, second).
//
// Nothing already in the folder is ever written over or followed, and a picture that cannot be
// written whole (a full disk) leaves nothing behind: `error` says why. When the 1x picture was
// written and the scaled one was not, `oneTimes` names it and `error` says why the other is not.
ScreenshotResult SaveScreenshots(const plat::Surface& frame, int scale, const std::string& folder, const int when[6]);

}  // namespace sdl
