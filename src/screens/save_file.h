// The one saved game, "SaveData.txt": five text lines (day, score, unhappy count, unhappy limit,
// the time stamp "%m/%d %H:%M"), read by the pause menu every time it is drawn.
#pragma once

#include <cstdint>
#include <string>

// The saved game as last read from the file; changed only by ReadSaveFile.
struct SavedGameRecord {
    int32_t day = 0;
    int32_t score = 0;
    int32_t unhappy = 0;
    int32_t limit = 0;
    char stamp[12] = {};
};
extern SavedGameRecord SavedGame;

// Writes the saved game from the current one. Called by the pause menu's SAVE DATA item.
void SaveGame();

// The five lines are read from the first 1280 bytes at most; a save of more than 64 KiB is a
// broken file, read as one whose lines are missing, so the game goes on and a new save can
// replace it.
constexpr int64_t MaxSaveFileBytes = 64 * 1024;

// Reads the file into SavedGame (used by the pause menu's drawing and LoadGame). A file that
// cannot be opened, or is not a regular file, ends the program; a short one shows
// "FileReadError" and keeps what it read, and one larger than 64 KiB shows it without reading.
void ReadSaveFile();

// Restores the saved game and starts its day from the day card. The pause menu's LOAD DATA item.
void LoadGame();

// What is in the save's place, as ReadSaveFile would find it, for a start straight into the
// saved game (the programs' --continue): main() asks before the first paint, to refuse at once
// when there is nothing to continue and to say what is wrong with a broken save before the
// game's own message does. Shows no message, never ends the program and changes no game state
// (but for the name resolver's one-time preparation, which the first paint makes in any case).
struct SaveFileCheck {
    enum Kind {
        Whole,       // five lines: LoadGame reads it without a message
        Missing,     // nothing under the save's name
        CannotOpen,  // there, but not a regular file or not ours to read: LoadGame ends the program
        Short,       // fewer than five lines: LoadGame shows "FileReadError" and keeps what it read
        TooLarge,    // over MaxSaveFileBytes: LoadGame shows "FileReadError" and reads nothing
    };
    Kind kind = Missing;
    std::string path;  // the file looked at, as the game opens it
    int error = 0;     // CannotOpen: the system's reason (errno), 0 for a file that is no regular file
    int lines = 0;     // Short: how many of the five lines are there
};
SaveFileCheck CheckSaveFile();
