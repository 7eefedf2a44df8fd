// The game's own strings, one table per language: every text the code draws on the cards, the
// status bar, the game-over screen, the bonus game's title card and the pause menu. The texts of
// the data files (the story, the endings, the day titles) and the lettering of the pictures are
// not here: each language has its own files (plat::FindDataFile).
//
// All texts are code page 932, drawn with the rules of the screen that shows them: a line centred
// on column c starts at c - h * n / 4 for n bytes, so a text of the same number of bytes takes the
// same place in every language. The Japanese table holds the game's texts as they always were.
#pragma once

#include <cstdint>
#include <string>

// One coloured word of the bonus game's title card, drawn with its top-left corner at (x, y).
struct MelonTitleWord {
    const char* text;
    uint32_t colour;
    int x, y;
};
constexpr int MelonTitleWords = 6;

struct GameStrings {
    // How the scrolling texts of the story and the endings are set: in the fixed cells of the
    // game's arithmetic (false: the Japanese game), or with their Latin set proportionally, each
    // line placed by its measured width (DrawScrollLine, screens/scroll_text.h).
    bool proportionalScroll;
    // Money: the amount in yen as the texts below take it (%s), with this separator between each
    // group of three digits; '\0' writes the digits alone.
    char thousandsSeparator;
    // The name of the game's one month, for the date formats (%s month, %d day).
    const char* month;
    const char* cardDateFormat;    // the day card's and the tally's date
    const char* statusDateFormat;  // the status bar's date, a blank at either end
    const char* targetFormat;      // the day card's target line (%s money)
    const char* thanks;            // the tally's second line
    const char* takingsFormat;     // the tally's bowls line (%2d bowls, %s money)
    const char* bonusTextFormat;   // the tally's bonus line with a prize in words (%s)
    const char* bonusYenFormat;    // and with an amount (%s money)
    const char* threeUp;           // the prizes in words: three unhappy customers forgiven,
    const char* noPrize;           // and nothing
    const char* scoreFormat;       // the tally's score line (%s money)
    const char* gameOver;          // the game-over screen's lines
    const char* continueText;
    const char* gameOverScoreFormat;  // (%s money)
    const char* pauseTitle;           // the pause menu's heading and items
    const char* returnToGame;
    const char* loadDataFormat;  // (%d saved day, %s saved stamp)
    const char* saveData;
    const char* information;
    const char* exitGame;
    MelonTitleWord melonTitle[MelonTitleWords];
    // The desktop's own words beside the game's picture, which main() hands the window
    // (sdl::DesktopTexts): the volume indicator's, drawn in the window's face at 16 pixels ...
    const char* musicVolume;    // before the music's volume, "Music 70 %"
    const char* effectsVolume;  // before the effects' volume
    const char* soundOn;        // F9
    const char* soundOff;
    // ... and the box shown when no program could open the help page, above the page's path.
    const char* helpNotOpened;
    // ... F12's indicator: before the screenshot's file name, and before why none was written ...
    const char* screenshotSaved;
    const char* screenshotFailed;
    // ... and the box shown once when a face of the game's text is missing or cannot be opened
    // (%s: the face's name), for a face the game's text is drawn in and for the proportional
    // twin the Latin of the English edition's prose is set in.
    const char* fontMissing;
    const char* twinFontMissing;
};

// The table of the language the player chose (plat::CurrentLanguage).
const GameStrings& Strings();

// `yen` as the current table writes money: "86500" in Japanese, "86,500" in English.
std::string MoneyText(int32_t yen);

// printf-style formatting into a string, for the formats of the table.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
