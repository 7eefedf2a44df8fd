// The game's texts as data, in UTF-8; WriteTexts (texts.cpp) converts them to code page 932 and
// writes the files.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace assetgen::texts {

// The scrolling texts, one entry per line as it scrolls up the screen. A "plain" part gets a
// margin of one full-width blank in front of every line; a "centred" part is centred on the
// 512-pixel window. An empty entry is an empty line.
struct ScrollPart {
    std::span<const char* const> lines;
    bool centred;
};

std::vector<ScrollPart> StoryText();       // "Story.txt", 143 lines
std::vector<ScrollPart> GoodEndingText();  // "Ending1.txt", 225 lines
std::vector<ScrollPart> OtherEndingText(); // "Ending2.txt", 72 lines
// The same three in English (texts_scroll_en.cpp), with the same line counts.
std::vector<ScrollPart> EnglishStoryText();
std::vector<ScrollPart> EnglishGoodEndingText();
std::vector<ScrollPart> EnglishOtherEndingText();

// The lines of a scrolling text as its file holds them (UTF-8), the margin or the centring
// blanks put in front.
std::vector<std::string> ScrollTextLines(const std::vector<ScrollPart>& parts);
// A line of ScrollTextLines without the blanks (full-width or not) in front of its words.
std::string WithoutLeadingBlanks(const std::string& line);

// The help, "ReadMe.txt" (lines of at most 40 bytes in code page 932, returned in UTF-8) and
// "Kelpo.html" (a self-contained UTF-8 page). Both come from the same sections.
std::vector<std::string> ReadMeLines();
std::string HelpPage();
// The English help alone, for the English edition's "ReadMe.txt" and "Kelpo.html".
std::vector<std::string> EnglishReadMeLines();
std::string EnglishHelpPage();

// The width in code page 932 bytes of a UTF-8 text: what the game's text drawing measures.
size_t Cp932Width(const std::string& utf8);

}  // namespace assetgen::texts
