// --continue, for the game (kelpo_main.cpp) and the simulator (kelpo_sim.cpp): both look at the
// save with CheckSaveFile before the first paint, refuse at once when there is none, and say on
// standard error what is wrong with a broken one before loading it as LOAD DATA does.
//
// Only a missing save is refused (exit status 2, like a bad command line: nothing was started).
// A save that is there is the game's to load, broken or not: a short one is loaded with what it
// holds after the game's own "FileReadError", as the pause menu loads it, and one the game cannot
// open ends the game with its "FileOpenError" message. The save is only read, never written.
#pragma once

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "screens/save_file.h"

struct ContinueVerdict {
    bool refused = false;  // nothing to continue: the program says `message` and ends with status 2
    std::string message;   // one line for standard error, without the program's name; "" for none
};

// `check` is what CheckSaveFile found, looked at in the working directory the game runs in.
inline ContinueVerdict JudgeSaveToContinue(const SaveFileCheck& check) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(check.path, ec);
    if (ec) path = check.path;
    const std::string where = path.string();
    switch (check.kind) {
    case SaveFileCheck::Whole:
        return {};
    case SaveFileCheck::Missing:
        return {true, "there is no saved game to continue: no SaveData.txt in " + path.parent_path().string() +
                          " (a game is saved in play with Esc, SAVE DATA)"};
    case SaveFileCheck::CannotOpen:
        return {false, "cannot read the saved game " + where + ": " +
                           (check.error ? std::strerror(check.error) : "it is not a regular file") +
                           "; the game ends with its own message, as loading it from the pause menu does"};
    case SaveFileCheck::Short:
        return {false, "the saved game " + where + " is broken: it has " + std::to_string(check.lines) +
                           " of its 5 lines; it is loaded as the pause menu loads it, keeping what it holds"};
    case SaveFileCheck::TooLarge:
        return {false, "the saved game " + where +
                           " is broken: it is larger than any save; it is loaded as the pause menu loads it, "
                           "which reads nothing of it"};
    }
    return {};
}
