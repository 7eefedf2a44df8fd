// The saved game (see save_file.h).
//
// Saving replaces the file whole: the five lines go to a new file beside it, which is flushed and
// then renamed over the old one, so a crash or a full disk in the middle of a save leaves the
// previous save as it was instead of a torn or empty file. The file's name and lines are the
// same as ever.
//
// The file lives in G.SaveDirectory: the working directory (the data directory) unless main()
// found that one read-only and chose the player's own data directory instead.
#include "screens/save_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "media/data_files.h"
#include "platform/platform.h"
#include "screens/day.h"
#include "shell/game_state.h"
#include "shell/scene.h"
#include "shell/view.h"

SavedGameRecord SavedGame;

namespace {

constexpr int SaveLineLimit = 256;  // lines of up to 255 characters

// The line's leading decimal number: leading blanks, an optional sign, digits; no number gives
// 0. A hand-edited file may hold any number: it is held to a billion either way, far beyond any
// score a month can make, so that the money and strike counters it restores can go on counting
// through a whole game without overflowing.
constexpr long long SavedNumberLimit = 1000000000;
int32_t LeadingNumber(const char* line) {
    const long long v = std::strtoll(line, nullptr, 10);
    if (v > SavedNumberLimit) return int32_t(SavedNumberLimit);
    if (v < -SavedNumberLimit) return int32_t(-SavedNumberLimit);
    return int32_t(v);
}

// The save file to open, for the name ResolveDataFileName has just put into ResolvedFileName.
std::string SaveFilePath() { return plat::FindFileCaseless(G.SaveDirectory + ResolvedFileName); }

}  // namespace

void SaveGame() {
    const plat::LocalTimeValue now = plat::LocalTime();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d %02d:%02d", now.month, now.day, now.hour, now.minute);
    const std::string text = std::to_string(G.CurrentDay) + "\n" + std::to_string(G.Score) + "\n" +
                             std::to_string(G.UnhappyCount) + "\n" + std::to_string(G.UnhappyLimit) + "\n" + stamp +
                             "\n";
    char name[] = "SaveData.txt";
    ResolveDataFileName(name);
    if (!plat::ReplaceFileContents(SaveFilePath(), text)) {
        plat::ShowMessage("FileOpenError[" + std::string(ResolvedFileName) + "]");
        FatalShutdown();
    }
}

void ReadSaveFile() {
    // Opened as OpenDataFile opens a data file, but in the save's own directory.
    char name[] = "SaveData.txt";
    ResolveDataFileName(name);
    const plat::ReadableFile opened = plat::OpenForReading(SaveFilePath(), MaxSaveFileBytes);
    if (opened.refusal == plat::ReadRefusal::TooLarge) {
        plat::ShowMessage("FileReadError");
        return;
    }
    std::FILE* file = opened.file;
    if (!file) {
        plat::ShowMessage("FileOpenError[" + std::string(ResolvedFileName) + "]");
        FatalShutdown();
    }
    char line[SaveLineLimit];
    int32_t* const numbers[4] = {&SavedGame.day, &SavedGame.score, &SavedGame.unhappy, &SavedGame.limit};
    for (int32_t* field : numbers) {
        if (!ReadLine(file, line, SaveLineLimit)) {
            plat::ShowMessage("FileReadError");
            std::fclose(file);
            return;
        }
        *field = LeadingNumber(line);
    }
    if (!ReadLine(file, line, SaveLineLimit)) {
        plat::ShowMessage("FileReadError");
        std::fclose(file);
        return;
    }
    // The stamp is the line's first 11 characters; a line written by SaveGame is exactly that
    // long before its line end. A shorter line keeps what it has, without its line end.
    std::memset(SavedGame.stamp, 0, sizeof SavedGame.stamp);
    for (size_t i = 0; i < 11 && line[i] != '\0' && line[i] != '\n' && line[i] != '\r'; ++i) {
        SavedGame.stamp[i] = line[i];
    }
    std::fclose(file);
}

SaveFileCheck CheckSaveFile() {
    // The name is resolved as ReadSaveFile resolves it, and the resolver's answer put back as it
    // was: the state dump shows it, and a check must leave no trace there.
    char resolvedBefore[ResolvedFileNameSize];
    std::memcpy(resolvedBefore, ResolvedFileName, sizeof resolvedBefore);
    char name[] = "SaveData.txt";
    ResolveDataFileName(name);
    SaveFileCheck check;
    check.path = SaveFilePath();
    std::memcpy(ResolvedFileName, resolvedBefore, sizeof resolvedBefore);

    const plat::ReadableFile opened = plat::OpenForReading(check.path, MaxSaveFileBytes);
    if (opened.refusal == plat::ReadRefusal::TooLarge) {
        check.kind = SaveFileCheck::TooLarge;
        return check;
    }
    if (!opened.file) {
        const bool missing = opened.refusal == plat::ReadRefusal::CannotOpen && opened.error == ENOENT;
        check.kind = missing ? SaveFileCheck::Missing : SaveFileCheck::CannotOpen;
        check.error = opened.error;
        return check;
    }
    char line[SaveLineLimit];
    while (check.lines < 5 && ReadLine(opened.file, line, SaveLineLimit)) ++check.lines;
    std::fclose(opened.file);
    check.kind = check.lines == 5 ? SaveFileCheck::Whole : SaveFileCheck::Short;
    return check;
}

void LoadGame() {
    ClearPhaseFlags();
    ReadSaveFile();
    G.CurrentDay = SavedGame.day;
    G.Score = SavedGame.score;
    G.UnhappyCount = SavedGame.unhappy;
    G.UnhappyLimit = SavedGame.limit;
    StartDay(G.CurrentDay);
}
