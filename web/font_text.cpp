// kelpo-font-text DATA-DIR: writes, in UTF-8 on standard output, every text the game can draw
// with its faces: each line of the data directory's text files and day files in both languages
// (DATA-DIR and DATA-DIR/en), and each of the game's own strings in both languages. web/subset-faces
// cuts the page's faces to the characters of this text (scripts/web, and the native build for the
// faces' pixel test, tests/unit/subset_faces_test.cpp, which enumerates the same texts itself).
//
// Every printable ASCII character is kept by web/subset-faces anyway: the numbers and dates the
// game formats into its strings are ASCII.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/game_strings.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// A new field in the table must be added to the list below (and to the faces' test).
static_assert(sizeof(GameStrings) == sizeof(void*) * 30 + sizeof(MelonTitleWord) * MelonTitleWords,
              "GameStrings changed: list its new strings here and in subset_faces_test.cpp");

std::vector<const char*> TableStrings(const GameStrings& s) {
    std::vector<const char*> all = {
        s.month,        s.cardDateFormat, s.statusDateFormat,    s.targetFormat,  s.thanks,
        s.takingsFormat, s.bonusTextFormat, s.bonusYenFormat,    s.threeUp,       s.noPrize,
        s.scoreFormat,  s.gameOver,       s.continueText,        s.gameOverScoreFormat,
        s.pauseTitle,   s.returnToGame,   s.loadDataFormat,      s.saveData,      s.information,
        s.exitGame,     s.musicVolume,    s.effectsVolume,       s.soundOn,       s.soundOff,
        s.helpNotOpened, s.screenshotSaved, s.screenshotFailed, s.fontMissing,   s.twinFontMissing,
    };
    for (const MelonTitleWord& word : s.melonTitle) all.push_back(word.text);
    return all;
}

bool IsTextFile(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".txt" || ext == ".dat";
}

int WriteFolder(const fs::path& folder) {
    std::error_code error;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file() && IsTextFile(entry.path())) files.push_back(entry.path());
    if (error) {
        std::fprintf(stderr, "kelpo-font-text: cannot read %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.eof() && in.fail()) {
            std::fprintf(stderr, "kelpo-font-text: cannot read %s\n", file.c_str());
            return 1;
        }
        std::printf("%s\n", plat::Cp932ToUtf8(bytes).c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelpo-font-text DATA-DIR\n");
        return 2;
    }
    const fs::path data = argv[1];
    if (WriteFolder(data) != 0) return 1;
    if (fs::is_directory(data / "en") && WriteFolder(data / "en") != 0) return 1;
    for (const plat::Language language : {plat::Language::Japanese, plat::Language::English}) {
        plat::SetLanguage(language);
        for (const char* text : TableStrings(Strings())) std::printf("%s\n", plat::Cp932ToUtf8(text).c_str());
    }
    return 0;
}
