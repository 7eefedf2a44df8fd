// Where the game on the real window keeps its saved game. main() calls ChooseSaveDirectory once,
// after it has made the data directory its working directory and before it constructs the view,
// and puts the answer into G.SaveDirectory.
//
// The save is the player's, not the program's: it lives in the user's data directory,
// $XDG_DATA_HOME/kelpo (~/.local/share/kelpo when XDG_DATA_HOME is not set), so that cleaning a
// build tree or reinstalling the game never takes it away. That directory gets a copy of the
// data directory's save the first time: the shipped one on a fresh install, or the game the
// player saved in a build tree's data directory before saves moved, so no game is lost on the
// upgrade. A save already there is never overwritten.
//
// Only a data directory named on the command line (--data DIR) that the game may write to keeps
// its own save, as a portable copy of the game does. Where the user's data directory cannot be
// made, a writable data directory keeps the save after all, and the note says why.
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
// ("SAVEDATA.TXT"; the files themselves are matched without regard to case). `explicitData`: the
// player named the data directory with --data. When the user's data directory cannot be used the
// save stays in the data directory (the game then shows its own message if it cannot save
// there) and the note says why.
inline SaveDirectoryChoice ChooseSaveDirectory(const std::string& dataDir, bool dataWritable, bool explicitData,
                                               const char* xdgDataHome, const char* home, const std::string& saveName) {
    namespace fs = std::filesystem;
    if (explicitData && dataWritable) return {};
    const std::string dir = UserSaveDirectory(xdgDataHome, home);
    std::string stays;
    if (dataWritable) {
        stays = "; the saved game stays in ";
        stays += dataDir;
    }
    if (dir.empty()) {
        if (dataWritable) return {"", "kelpo: there is no home directory to keep saved games in" + stays};
        return {"", "kelpo: the data directory " + dataDir +
                        " is not writable and there is no home directory to keep saved games in"};
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return {"", "kelpo: cannot make " + dir + " to keep saved games in: " + ec.message() + stays};
    if (!fs::exists(plat::FindFileCaseless(dir + "/" + saveName), ec)) {
        const std::string shipped = plat::FindFileCaseless(dataDir + "/" + saveName);
        if (fs::is_regular_file(shipped, ec)) {
            // Without overwrite options the copy fails rather than replace a save that another
            // copy of the game has put there meanwhile. The data directory's file is left as it
            // was: a copy cannot lose a game, a move half done could.
            fs::copy_file(shipped, dir + "/" + fs::path(shipped).filename().string(), ec);
            if (ec && ec != std::errc::file_exists)
                return {"", "kelpo: cannot copy the saved game to " + dir + ": " + ec.message() + stays};
        }
    }
    return {dir + "/", "kelpo: saved games are kept in " + dir};
}
