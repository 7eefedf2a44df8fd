// Writes the game's texts: the story and the two endings that scroll over their pictures, the
// save file a fresh install starts with, and the help in plain text and as a page.
//
// Every text file is code page 932 with CR LF line ends, the form the game reads; every line is at
// most 40 bytes, which is what fits the 512-pixel window in the 25-pixel font (each byte is half
// the height wide). A text that breaks a rule stops the generator with the file and line named,
// rather than writing a file the game would show cut off.
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "assetgen.h"
#include "image.h"
#include "texts_data.h"

namespace assetgen {
namespace texts {

size_t Cp932Width(const std::string& utf8) { return Utf8ToCp932(utf8).size(); }

}  // namespace texts

namespace {

constexpr size_t kLineBytes = 40;
constexpr const char* kFullWidthBlank = "　";  // 2 bytes in code page 932, 25 pixels on screen

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot write " + path);
}

// Converts the lines, checks their width and writes them with CR LF after each.
void WriteCp932Lines(const std::string& dir, const std::string& name, const std::vector<std::string>& lines) {
    std::string bytes;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = Utf8ToCp932(lines[i]);
        if (line.size() > kLineBytes) {
            throw std::runtime_error(name + " line " + std::to_string(i) + " is wider than the window: " + lines[i]);
        }
        bytes += line + "\r\n";
    }
    WriteBytes(dir + "/" + name, bytes);
}

// Writes a scrolling text with its lines laid out by ScrollTextLines.
void WriteScrollText(const std::string& dir, const std::string& name, const std::vector<texts::ScrollPart>& parts,
                     size_t lineCount) {
    const std::vector<std::string> lines = texts::ScrollTextLines(parts);
    if (lines.size() != lineCount) {
        throw std::runtime_error(name + " has " + std::to_string(lines.size()) + " lines, the game shows " +
                                 std::to_string(lineCount));
    }
    WriteCp932Lines(dir, name, lines);
}

}  // namespace

namespace texts {

// Plain parts get a one-blank margin from the window's left edge, centred parts enough
// full-width blanks to sit in the middle of the 512 pixels (the Japanese game draws every line
// from x 0, each byte 12.5 pixels wide; the English game, which sets its lines proportionally,
// takes two blanks or more for a line to centre by its measured width).
std::vector<std::string> ScrollTextLines(const std::vector<ScrollPart>& parts) {
    std::vector<std::string> lines;
    for (const ScrollPart& part : parts) {
        for (const char* text : part.lines) {
            std::string line = text;
            if (!line.empty()) {
                int blanks = 1;
                if (part.centred) {
                    const double width = 12.5 * double(Cp932Width(line));
                    blanks = int((256.0 - width / 2.0) / 25.0 + 0.5);
                }
                for (int i = 0; i < blanks; ++i) line = kFullWidthBlank + line;
            }
            lines.push_back(line);
        }
    }
    return lines;
}

std::string WithoutLeadingBlanks(const std::string& line) {
    size_t at = 0;
    for (;;) {
        if (line.compare(at, 3, kFullWidthBlank) == 0) at += 3;  // "　" is three bytes of UTF-8
        else if (at < line.size() && line[at] == ' ') ++at;
        else break;
    }
    return line.substr(at);
}

}  // namespace texts

void WriteTexts(const std::string& dir) {
    // The game shows lines 0..142 of the story, 225 lines of the good ending and 72 of the other.
    WriteScrollText(dir, "Story.txt", texts::StoryText(), 143);
    WriteScrollText(dir, "Ending1.txt", texts::GoodEndingText(), 225);
    WriteScrollText(dir, "Ending2.txt", texts::OtherEndingText(), 72);

    // A fresh install: day 1, no money, no unhappy customers, the usual limit of five, and a stamp
    // for the pause menu's LOAD DATA line. A save file already in the directory is the player's
    // (the game is played from the build's data directory): the generator never overwrites it.
    std::error_code ec;
    if (!std::filesystem::exists(dir + "/SaveData.txt", ec)) {
        WriteCp932Lines(dir, "SaveData.txt", {"1", "0", "0", "5", "08/01 00:00"});
    }

    WriteCp932Lines(dir, "ReadMe.txt", texts::ReadMeLines());
    WriteBytes(dir + "/Kelpo.html", texts::HelpPage());

    // The English edition: the same three scrolling texts with the same line counts, and the
    // help in English alone. The save file is not here: it is the same in both languages.
    const std::string en = dir + "/" + kEnglishFolder;
    WriteScrollText(en, "Story.txt", texts::EnglishStoryText(), 143);
    WriteScrollText(en, "Ending1.txt", texts::EnglishGoodEndingText(), 225);
    WriteScrollText(en, "Ending2.txt", texts::EnglishOtherEndingText(), 72);
    WriteCp932Lines(en, "ReadMe.txt", texts::EnglishReadMeLines());
    WriteBytes(en + "/Kelpo.html", texts::EnglishHelpPage());
}

}  // namespace assetgen
