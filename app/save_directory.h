// Where the game on the real window keeps its saved game. main() calls ChooseSaveDirectory once,
// after it has made the data directory its working directory and before it constructs the view,
// and puts the answer into G.SaveDirectory.
//
// A data directory the game may write to holds the save, as it always has. One it may not write
// to (an installed game under /usr, a read-only checkout) cannot: the save then lives in the
// user's data directory, $XDG_DATA_HOME/kelpo (~/.local/share/kelpo when XDG_DATA_HOME is not
// set), which gets a copy of the shipped save the first time, so the pause menu has a saved game
// to show and load. A save already there is never overwritten.
//
// Whether the data directory is writable is the caller's answer (main asks access(2), which also
// says no for a read-only mount when running as root), so tests can give either answer.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/platform.h"

struct SaveDirectoryChoice {
    std::string directory;  // with a '/' at the end; "": the data directory (the working directory)
    std::string note;       // one line for standard error, or "" for nothing to say
};

// $XDG_DATA_HOME/kelpo, else $HOME/.local/share/kelpo, else "" when neither is usable. A relative
// XDG_DATA_HOME is ignored, as the desktop's base-directory rules say.
inline std::string UserSaveDirectory(const char* xdgDataHome, const char* home) {
    std::string base;
    if (xdgDataHome && xdgDataHome[0] == '/') {
        base = xdgDataHome;
    } else if (home && home[0] == '/') {
        base = std::string(home) + "/.local/share";
    } else {
        return "";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return (base == "/" ? "" : base) + "/kelpo";
}

// `dataDir` is the data directory, `saveName` the save file's name as the game resolves it
// ("SAVEDATA.TXT"; the files themselves are matched without regard to case). When the data
// directory is writable nothing changes. Otherwise the user's data directory is made if needed
// and seeded with the shipped save; when that cannot be done the save stays where it was (the
// game then shows its own message when it cannot save) and the note says why.
inline SaveDirectoryChoice ChooseSaveDirectory(const std::string& dataDir, bool dataWritable, const char* xdgDataHome,
                                               const char* home, const std::string& saveName) {
    namespace fs = std::filesystem;
    if (dataWritable) return {};
    const std::string dir = UserSaveDirectory(xdgDataHome, home);
    if (dir.empty()) {
        return {"", "kelpo: the data directory " + dataDir +
                        " is not writable and there is no home directory to keep saved games in"};
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return {"", "kelpo: cannot make " + dir + " to keep saved games in: " + ec.message()};
    if (!fs::exists(plat::FindFileCaseless(dir + "/" + saveName), ec)) {
        const std::string shipped = plat::FindFileCaseless(dataDir + "/" + saveName);
        if (fs::is_regular_file(shipped, ec)) {
            // Without overwrite options the copy fails rather than replace a save that another
            // copy of the game has put there meanwhile.
            fs::copy_file(shipped, dir + "/" + fs::path(shipped).filename().string(), ec);
            if (ec && ec != std::errc::file_exists)
                return {"", "kelpo: cannot copy the saved game to " + dir + ": " + ec.message()};
        }
    }
    return {dir + "/", "kelpo: saved games are kept in " + dir};
}
