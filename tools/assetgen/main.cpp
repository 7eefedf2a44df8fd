// assetgen DIR: writes the complete data directory into DIR (created if needed).
// assetgen [DIR] --icons ICONDIR: also (or only) writes the desktop icons into ICONDIR.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "assetgen.h"

namespace {

// Returns the status it is given, so main can print the text and leave in one statement. Status 0
// prints to stdout because the text was asked for, any other status to stderr.
int Usage(int status) {
    std::fprintf(status == 0 ? stdout : stderr,
                 "usage: assetgen DIR\n"
                 "       assetgen [DIR] --icons ICONDIR\n"
                 "Writes every data file of the game into DIR, and the desktop icons into ICONDIR.\n");
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir, iconDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") return Usage(0);
        // An --icons that comes last or is given twice fails this test, and its leading '-' fails
        // the next one too, so it ends in the usage text with status 2.
        if (arg == "--icons" && i + 1 < argc && iconDir.empty()) {
            iconDir = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && dir.empty()) {
            dir = arg;
        } else {
            return Usage(2);
        }
    }
    if (dir.empty() && iconDir.empty()) return Usage(2);
    try {
        if (!dir.empty()) {
            // Creates DIR along with the English folder inside it. This has to come before the
            // writers, since opening a file for writing does not create its directory.
            std::filesystem::create_directories(std::filesystem::path(dir) / assetgen::kEnglishFolder);
            assetgen::WritePlaySheets(dir);
            assetgen::WriteScreenPictures(dir);
            assetgen::WriteSounds(dir);
            assetgen::WriteTunes(dir);
            assetgen::WriteDays(dir);
            assetgen::WriteTexts(dir);
        }
        if (!iconDir.empty()) {
            std::filesystem::create_directories(iconDir);
            assetgen::WriteIcons(iconDir);
        }
    } catch (const std::exception& e) {
        // Whatever was written before the exception stays on disk; status 1 tells a failed run
        // from a wrong command line, which gives 2.
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
