// assetgen DIR: writes the complete data directory into DIR (created if needed).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "assetgen.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: assetgen DIR\nWrites every data file of the game into DIR.\n");
        return argc == 2 ? 0 : 2;
    }
    const std::string dir = argv[1];
    try {
        std::filesystem::create_directories(dir);
        assetgen::WritePlaySheets(dir);
        assetgen::WriteScreenPictures(dir);
        assetgen::WriteSounds(dir);
        assetgen::WriteTunes(dir);
        assetgen::WriteDays(dir);
        assetgen::WriteTexts(dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
