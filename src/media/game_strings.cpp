// The game's strings in Japanese and in English (see game_strings.h).
//
// The English lines keep the Japanese ones' lengths where the screen lines them up: the tally's
// three money lines are 24 bytes each in both languages, so their amounts end in one column.
#include "media/game_strings.h"

#include <cstdarg>
#include <cstdio>

#include "platform/platform.h"

namespace {

constexpr uint32_t Red = 0xFF0000, Blue = 0x0000FF, Green = 0x00FF00, White = 0xFFFFFF;

const GameStrings kJapanese = {
    false,
    '\0',
    "8",
    "%s \x8C\x8E %d \x93\xFA",                                  // "%s 月 %d 日"
    " %s \x8C\x8E %d \x93\xFA ",                                // " %s 月 %d 日 "
    "\x96\xDA\x95\x57\x8B\xE0\x8A\x7A  %s \x89\x7E",            // "目標金額  %s 円"
    "\x82\xA8\x82\xC2\x82\xA9\x82\xEA\x82\xB3\x82\xDC\x82\xC5\x82\xB5\x82\xBD",  // "おつかれさまでした"
    "%2d \x81\x7E 500 \x81\x81 %8s \x89\x7E",                   // "%2d × 500 ＝ %8s 円"
    "\x83\x7B\x81\x5B\x83\x69\x83\x58 %s",                      // "ボーナス %s"
    "\x83\x7B\x81\x5B\x83\x69\x83\x58     %8s \x89\x7E",        // "ボーナス     %8s 円"
    "\x81\x40\x81\x40\x81\x40\x82\x52\x82\x74\x82\x6F",         // "　　　３ＵＰ"
    "\x82\xCD\x82\xB8\x82\xEA",                                 // "はずれ"
    "\x82\x72\x82\x62\x82\x6E\x82\x71\x82\x64   %8s \x89\x7E",  // "ＳＣＯＲＥ   %8s 円"
    "\x82\x66\x82\x60\x82\x6C\x82\x64\x20\x82\x6E\x82\x75\x82\x64\x82\x71",  // "ＧＡＭＥ ＯＶＥＲ"
    "CONTINUE",
    "SCORE %s",
    "\x82\x6F\x82\x60\x82\x74\x82\x72\x82\x64",  // "ＰＡＵＳＥ"
    "RETURN TO GAME",
    "LOAD DATA [STAGE%d %s]",
    "SAVE DATA",
    "INFORMATION(\x90\xE0\x96\xBE)",  // "INFORMATION(説明)"
    "EXIT GAME",
    {
        {"\x89\xC4", Red, 64, 98},                                   // "夏"
        {"\x82\xBE\x82\xA9\x82\xE7", White, 96, 98},                 // "だから"
        {"\x8A\x43", Blue, 128, 155},                                // "海"
        {"\x82\xC5", White, 160, 155},                               // "で"
        {"\x82\xB7\x82\xA2\x82\xA9", Green, 192, 155},               // "すいか"
        {"\x82\xED\x82\xE8\x83\x51\x81\x5B\x83\x80", White, 288, 155},  // "わりゲーム"
    },
    "\x89\xB9\x8A\x79",                                          // "音楽"
    "\x8C\xF8\x89\xCA\x89\xB9",                                // "効果音"
    "\x83\x54\x83\x45\x83\x93\x83\x68 \x83\x49\x83\x93",  // "サウンド オン"
    "\x83\x54\x83\x45\x83\x93\x83\x68 \x83\x49\x83\x74",  // "サウンド オフ"
    // "ヘルプのページを開けませんでした。ページは次のファイルにあります："
    "\x83\x77\x83\x8B\x83\x76\x82\xCC\x83\x79\x81\x5B\x83\x57\x82\xF0\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1"
    "\x82\xC5\x82\xB5\x82\xBD\x81\x42\x83\x79\x81\x5B\x83\x57\x82\xCD\x8E\x9F\x82\xCC\x83\x74\x83\x40\x83\x43"
    "\x83\x8B\x82\xC9\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81\x46",
    // "スクリーンショット"
    "\x83\x58\x83\x4E\x83\x8A\x81\x5B\x83\x93\x83\x56\x83\x87\x83\x62\x83\x67",
    // "スクリーンショットを保存できません："
    "\x83\x58\x83\x4E\x83\x8A\x81\x5B\x83\x93\x83\x56\x83\x87\x83\x62\x83\x67\x82\xF0\x95\xDB\x91\xB6"
    "\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81\x46",
    // "フォント %s が見つからないか開けないため、文字を表示できません。IPA フォント（fonts-ipafont-mincho と fonts-ipafont-gothic）を入れてください。"
    "\x83\x74\x83\x48\x83\x93\x83\x67 %s \x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE7\x82\xC8\x82\xA2"
    "\x82\xA9\x8A\x4A\x82\xAF\x82\xC8\x82\xA2\x82\xBD\x82\xDF\x81\x41\x95\xB6\x8E\x9A\x82\xF0\x95\x5C"
    "\x8E\xA6\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81\x42IPA \x83\x74\x83\x48\x83\x93\x83\x67"
    "\x81\x69" "fonts-ipafont-mincho \x82\xC6 fonts-ipafont-gothic\x81\x6A\x82\xF0\x93\xFC\x82\xEA\x82\xC4\x82\xAD"
    "\x82\xBE\x82\xB3\x82\xA2\x81\x42",
    // "フォント %s が見つからないか開けないため、英字を等幅の文字で表示します。IPA フォント（fonts-ipafont-mincho と fonts-ipafont-gothic）を入れてください。"
    "\x83\x74\x83\x48\x83\x93\x83\x67 %s \x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE7\x82\xC8\x82\xA2"
    "\x82\xA9\x8A\x4A\x82\xAF\x82\xC8\x82\xA2\x82\xBD\x82\xDF\x81\x41\x89\x70\x8E\x9A\x82\xF0\x93\x99"
    "\x95\x9D\x82\xCC\x95\xB6\x8E\x9A\x82\xC5\x95\x5C\x8E\xA6\x82\xB5\x82\xDC\x82\xB7\x81\x42IPA "
    "\x83\x74\x83\x48\x83\x93\x83\x67\x81\x69"
    "fonts-ipafont-mincho \x82\xC6 fonts-ipafont-gothic\x81\x6A\x82\xF0\x93\xFC\x82\xEA\x82\xC4\x82\xAD"
    "\x82\xBE\x82\xB3\x82\xA2\x81\x42",
};

// English. The card's words are 15 pixels a letter at height 30; both lines are centred on the
// card: the 20 letters of "Summer's here, so..." from x 106, the 29 of the second line from 38.
const GameStrings kEnglish = {
    true,
    ',',
    "August",
    "%s %d",
    " %s %d ",
    "Target  %s yen",
    "Good work today!",
    "%2d x 500 = %9s yen",
    "Bonus %18s",
    "Bonus      %9s yen",
    "3 UP",
    "no luck",
    "SCORE      %9s yen",
    "\x82\x66\x82\x60\x82\x6C\x82\x64\x20\x82\x6E\x82\x75\x82\x64\x82\x71",  // "ＧＡＭＥ ＯＶＥＲ"
    "CONTINUE?",
    "SCORE %s yen",
    "\x82\x6F\x82\x60\x82\x74\x82\x72\x82\x64",  // "ＰＡＵＳＥ"
    "RETURN TO GAME",
    "LOAD DATA [DAY %d %s]",
    "SAVE DATA",
    "INFORMATION (HELP)",
    "EXIT GAME",
    {
        {"Summer", Red, 106, 98},
        {"'s here, so...", White, 196, 98},
        {"Sea", Blue, 38, 155},
        {"side ", White, 83, 155},
        {"watermelon", Green, 158, 155},
        {" splitting!", White, 308, 155},
    },
    "Music",
    "Effects",
    "Sound on",
    "Sound off",
    "The help page could not be opened. It is the file",
    "Screenshot",
    "No screenshot:",
    "The font %s is missing or cannot be opened, so the game's text cannot be shown. "
    "Install the IPA fonts (fonts-ipafont-mincho and fonts-ipafont-gothic).",
    "The font %s is missing or cannot be opened, so English text is set in fixed-width letters. "
    "Install the IPA fonts (fonts-ipafont-mincho and fonts-ipafont-gothic).",
};

// Keyed by plat::Language, in the order of its values.
const GameStrings* const kTables[] = {&kJapanese, &kEnglish};

}  // namespace

const GameStrings& Strings() { return *kTables[int(plat::CurrentLanguage())]; }

std::string MoneyText(int32_t yen) {
    const std::string digits = std::to_string(yen < 0 ? -int64_t(yen) : int64_t(yen));
    const char separator = Strings().thousandsSeparator;
    std::string text = yen < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (separator != '\0' && i > 0 && (digits.size() - i) % 3 == 0) text += separator;
        text += digits[i];
    }
    return text;
}

std::string FormatText(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}
