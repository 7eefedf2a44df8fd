// The page's faces, cut to the characters the game can draw (web/subset-faces, built into
// KELPO_SUBSET_FACES_DIR by the native build): every line of every text file and day file of the
// data in both languages, and every string of the game's tables in both languages, drawn by the
// game's own text code with each font the game uses, set in cells and set proportionally (the
// fixed faces' twins), with the cut faces and with the full ones, give the same pixels. A character the cut left out, or a hinter's reference character missing
// (which moves every ideograph), shows as a differing line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/game_strings.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

#ifndef KELPO_SUBSET_FACES_DIR
#define KELPO_SUBSET_FACES_DIR ""
#endif

static_assert(sizeof(GameStrings) == sizeof(void*) * 30 + sizeof(MelonTitleWord) * MelonTitleWords,
              "GameStrings changed: list its new strings here and in web/font_text.cpp");

struct Text {
    std::string where;  // file and line, or the table's field
    std::string cp932;
};

void AddFileLines(const fs::path& file, std::vector<Text>& texts) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = 0;
    for (int line = 1; start <= bytes.size(); ++line) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string text = bytes.substr(start, end - start);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (!text.empty()) texts.push_back({file.string() + ":" + std::to_string(line), text});
        start = end + 1;
    }
}

void AddFolder(const fs::path& folder, std::vector<Text>& texts) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".txt" || ext == ".dat")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) AddFileLines(file, texts);
}

void AddTable(const char* language, std::vector<Text>& texts) {
    const GameStrings& s = Strings();
    const std::pair<const char*, const char*> fields[] = {
        {"month", s.month}, {"cardDateFormat", s.cardDateFormat}, {"statusDateFormat", s.statusDateFormat},
        {"targetFormat", s.targetFormat}, {"thanks", s.thanks}, {"takingsFormat", s.takingsFormat},
        {"bonusTextFormat", s.bonusTextFormat}, {"bonusYenFormat", s.bonusYenFormat}, {"threeUp", s.threeUp},
        {"noPrize", s.noPrize}, {"scoreFormat", s.scoreFormat}, {"gameOver", s.gameOver},
        {"continueText", s.continueText}, {"gameOverScoreFormat", s.gameOverScoreFormat},
        {"pauseTitle", s.pauseTitle}, {"returnToGame", s.returnToGame}, {"loadDataFormat", s.loadDataFormat},
        {"saveData", s.saveData}, {"information", s.information}, {"exitGame", s.exitGame},
        {"musicVolume", s.musicVolume}, {"effectsVolume", s.effectsVolume}, {"soundOn", s.soundOn},
        {"soundOff", s.soundOff}, {"helpNotOpened", s.helpNotOpened}, {"screenshotSaved", s.screenshotSaved},
        {"screenshotFailed", s.screenshotFailed}, {"fontMissing", s.fontMissing}, {"twinFontMissing", s.twinFontMissing},
    };
    for (const auto& [name, text] : fields) texts.push_back({std::string(language) + " " + name, text});
    for (int i = 0; i < MelonTitleWords; ++i)
        texts.push_back({std::string(language) + " melonTitle[" + std::to_string(i) + "]", s.melonTitle[i].text});
    // The formats filled in as the game fills them: digits, the money separator, the month.
    texts.push_back({std::string(language) + " money", MoneyText(1234567)});
    texts.push_back({std::string(language) + " card date", FormatText(s.cardDateFormat, s.month, 31)});
}

// Every font the game draws text with: the day card's and the tally's heights, the pause menu's,
// the game-over screen's, the bonus game's, the status bar's bold italic date and the story's
// Gothic.
const plat::Font kFonts[] = {
    {plat::Face::Mincho, 14, 400, false}, {plat::Face::Mincho, 20, 400, false},
    {plat::Face::Mincho, 25, 400, false}, {plat::Face::Mincho, 30, 400, false},
    {plat::Face::Mincho, 40, 400, false}, {plat::Face::Mincho, 25, 900, true},
    {plat::Face::Gothic, 25, 400, false},
};

// The line drawn on its own surface, in cells or proportionally, as a hash of its pixels (a
// surface of each line of each font would not fit in memory). A proportional line is given the
// room of a full cell a byte, and its measured width is drawn into the hash too.
uint64_t DrawnHash(const Text& text, const plat::Font& font, bool proportional) {
    plat::Surface s(int(text.cp932.size()) * font.height + 8, font.height + 8, 0x000000);
    if (proportional) {
        plat::DrawProportionalText(s, 4, 4, text.cp932, font, 0xFFFFFF);
        s.pixels[0] = uint32_t(plat::ProportionalTextWidth(text.cp932, font));
    } else {
        plat::DrawText(s, 4, 4, text.cp932, font, 0xFFFFFF);
    }
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size_t(s.width) * size_t(s.height); ++i) h = (h ^ s.pixels[i]) * 1099511628211ull;
    return h;
}

TEST(SubsetFaces, DrawEveryTextOfTheGameAsTheFullFacesDo) {
    const fs::path subset = KELPO_SUBSET_FACES_DIR;
    if (subset.empty()) GTEST_SKIP() << "fonttools (pyftsubset) is not installed: the page's cut faces are not built";
    const fs::path mincho = subset / "kelpo-mincho.ttf", gothic = subset / "kelpo-gothic.ttf";
    const fs::path pmincho = subset / "kelpo-pmincho.ttf", pgothic = subset / "kelpo-pgothic.ttf";
    for (const fs::path& face : {mincho, gothic, pmincho, pgothic}) ASSERT_TRUE(fs::is_regular_file(face)) << face;

    std::vector<Text> texts;
    const fs::path data = KELPO_DATA_DIR;
    AddFolder(data, texts);
    ASSERT_TRUE(fs::is_directory(data / "en"));
    AddFolder(data / "en", texts);
    const plat::Language was = plat::CurrentLanguage();
    plat::SetLanguage(plat::Language::Japanese);
    AddTable("Japanese", texts);
    plat::SetLanguage(plat::Language::English);
    AddTable("English", texts);
    plat::SetLanguage(was);
    ASSERT_GT(texts.size(), 500u);

    plat::UseFaceFiles("", "", "", "");
    std::vector<uint64_t> full;
    for (const bool proportional : {false, true})
        for (const plat::Font& font : kFonts)
            for (const Text& text : texts) full.push_back(DrawnHash(text, font, proportional));
    // The full faces must draw something: else both sides would be blank and equal.
    plat::Surface probe(40, 40, 0);
    plat::DrawText(probe, 0, 0, "\x8A\x43", kFonts[4], 0xFFFFFF);  // "海"
    ASSERT_TRUE(std::any_of(probe.pixels.begin(), probe.pixels.end(), [](uint32_t p) { return p != 0; }))
        << "the full faces (IPAMincho, IPAGothic) are not installed";

    plat::UseFaceFiles(mincho.string(), gothic.string(), pmincho.string(), pgothic.string());
    size_t i = 0, differing = 0;
    for (const bool proportional : {false, true}) {
        for (const plat::Font& font : kFonts) {
            for (const Text& text : texts) {
                if (DrawnHash(text, font, proportional) != full[i++] && ++differing <= 10)
                    ADD_FAILURE() << text.where << " (" << (font.face == plat::Face::Gothic ? "Gothic" : "Mincho") << " "
                                  << font.height << (proportional ? ", proportional" : "")
                                  << "): " << plat::Cp932ToUtf8(text.cp932);
            }
        }
    }
    plat::UseFaceFiles("", "", "", "");
    EXPECT_EQ(differing, 0u) << "of " << full.size() << " lines drawn";
}

}  // namespace
