// The data-file generator: writes every file of the game's data directory from code in this
// repository, the same bytes on every run. Each writer owns one family of files.
#pragma once

#include <string>

namespace assetgen {

// The folder inside the data directory that holds the English edition's own files: only those
// that differ from the Japanese ones (the game looks there first, then in the data directory).
constexpr const char* kEnglishFolder = "en";

// All take the output directory (it exists, and so does its English folder) and throw
// std::runtime_error on a write failure. A writer whose files differ in English writes those
// into the English folder too.
void WritePlaySheets(const std::string& dir);    // "CharsW.bmp", "CharsB.bmp", and in English
void WriteScreenPictures(const std::string& dir);  // "Demo.bmp", "Black.bmp", "Story.bmp", "GameOver.bmp",
                                                   // "Ending.bmp", "DCharW.bmp", "DCharB.bmp", and in
                                                   // English those with words on them
void WriteSounds(const std::string& dir);        // the 19 wave files
void WriteTunes(const std::string& dir);         // the 8 MIDI files
void WriteDays(const std::string& dir);          // "Dat1.dat" .. "Dat31.dat", and in English
void WriteTexts(const std::string& dir);         // "Story.txt", "Ending1.txt", "Ending2.txt", "SaveData.txt",
                                                 // "ReadMe.txt", "Kelpo.html", and in English all but
                                                 // the save

// The desktop icon, not part of the data directory: "kelpo-32.png", "kelpo-64.png",
// "kelpo-128.png", "kelpo-256.png" (the size in pixels, square), for the build to install.
void WriteIcons(const std::string& dir);

}  // namespace assetgen
