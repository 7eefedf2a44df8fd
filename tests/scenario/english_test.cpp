// The English edition, played headless from the generated data directory: the day card, the
// status bar's date, the tally with each kind of bonus, the bonus game's title card, the
// game-over screen, the pause menu, the first and last lines of the story and of both endings,
// all compared with text drawn afresh where the screen draws it; the English files in data/en;
// the language folder's lookup (first the folder, then the data directory, numbered names too);
// and one saved game for both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "customers/day_data.h"
#include "customers/seating.h"
#include "media/data_files.h"
#include "media/pictures.h"
#include "platform/platform.h"
#include "screens/day.h"
#include "screens/ending.h"
#include "screens/game_over.h"
#include "screens/melon.h"
#include "screens/pause_menu.h"
#include "screens/save_file.h"
#include "screens/scroll_text.h"
#include "screens/title.h"
#include "shell/game_state.h"
#include "shell/scene.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using plat::Language;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

const std::string kData = KELPO_DATA_DIR;
constexpr uint32_t Red = 0xFF0000, Blue = 0x0000FF, Green = 0x00FF00, White = 0xFFFFFF, Black = 0x000000,
                   Yellow = 0xFFFF00;
constexpr const char* FullWidthBlank = "\x81\x40";

plat::Font Mincho(int h) { return {plat::Face::Mincho, h, 400, false}; }

// A card line as the cards centre it on column 256: every byte h / 2 pixels wide.
void Centred(plat::Surface& s, int y, int h, const std::string& text, uint32_t colour) {
    plat::DrawText(s, 256 - h * int(text.size()) / 4, y, text, Mincho(h), colour);
}

// Where `a` and `b` differ inside the rectangle, as "(x, y)" of the first difference, or "".
std::string FirstDifference(const plat::Surface& a, const plat::Surface& b, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            if (a.At(x, y) != b.At(x, y)) return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    return "";
}

bool HasColour(const plat::Surface& s, int x0, int y0, int w, int h, uint32_t colour) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (s.At(x, y) == colour) return true;
    return false;
}

// Each test plays on its own copy of the generated data, so that saving leaves the build's
// data directory alone.
class EnglishTest : public ::testing::Test {
protected:
    void SetUp() override { fs::copy(kData, data.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing); }
    void Play(Language language, int startDay = 0) {
        sim.reset();
        sim = std::make_unique<Simulation>(data.path(), language);
        sim->Start(startDay);
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) sim->Tick();
    }
    bool NoMessage() {
        for (const std::string& line : sim->backend().log) {
            if (line.find(" message ") != std::string::npos) {
                ADD_FAILURE() << line;
                return false;
            }
        }
        return true;
    }
    TempDir data;
    std::unique_ptr<Simulation> sim;
};

TEST_F(EnglishTest, TheDayCardShowsTheDateTheEnglishTitleAndTheTargetInYen) {
    Play(Language::English, 1);
    plat::Surface expected(512, 288, Blue);
    Centred(expected, 72, 40, "August 1", White);
    Centred(expected, 144, 25, std::string("Opening") + FullWidthBlank + "Day", White);
    Centred(expected, 216, 25, "Target  200,000 yen", White);
    EXPECT_EQ(FirstDifference(plat::Window(), expected, 0, 0, 512, 288), "");
    EXPECT_EQ(G.CurrentScene, DayIntro);
    EXPECT_TRUE(NoMessage());
}

TEST_F(EnglishTest, TheLastDaysCardFitsItsLongestTitle) {
    Play(Language::English, 31);
    const std::string title(DayData.dayText);
    EXPECT_EQ(plat::Cp932ToUtf8(title), "The　Festival　and　the　Last　Stand");
    plat::Surface expected(512, 288, Blue);
    Centred(expected, 72, 40, "August 31", White);
    Centred(expected, 144, 25, title, White);
    Centred(expected, 216, 25, "Target  200,000 yen", White);
    EXPECT_EQ(FirstDifference(plat::Window(), expected, 0, 0, 512, 288), "");
    EXPECT_LE(title.size(), 40u) << "wider than the card";
}

// The status bar's date is drawn over the shop picture where the Japanese one is reckoned: its
// length in bytes with the terminator counted, each byte 25 / 4 pixels to the left of 230.
TEST_F(EnglishTest, TheStatusBarShowsTheDateInEnglish) {
    Play(Language::English, 12);
    Tick(40 + 10);  // the card, then the opening shutter's first step, which draws the status bar
    ASSERT_EQ(G.CurrentScene, ShutterOpen);
    plat::Surface expected = BackgroundSurface;
    CopyBlock(expected, 140, 261, 170, 27, WhiteSheet, 140, 864 + 261);
    const std::string date = " August 12 ";
    plat::DrawText(expected, 230 - int(date.size() + 1) * 25 / 4, 265, date, {plat::Face::Mincho, 25, 900, true},
                   plat::Rgb(128, 0, 0));
    EXPECT_EQ(FirstDifference(BackgroundSurface, expected, 0, 0, 512, 288), "");
}

TEST_F(EnglishTest, TheTallyLinesUpItsMoneyLinesWithEveryKindOfBonus) {
    struct Case {
        int bonusKind;
        int takings;
        const char* takingsLine;
        const char* bonusLine;
    };
    const Case cases[] = {
        {-999, 3000, " 6 x 500 =     3,000 yen", ""},
        {0, 3000, " 6 x 500 =     3,000 yen", "Bonus               3 UP"},
        {1, 3000, " 6 x 500 =     3,000 yen", "Bonus         10,000 yen"},
        {2, 3000, " 6 x 500 =     3,000 yen", "Bonus            no luck"},
        {-999, -1500, "-3 x 500 =    -1,500 yen", ""},
        {-999, 0, " 0 x 500 =         0 yen", ""},
    };
    Play(Language::English, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.takingsLine + std::string(" / ") + c.bonusLine);
        G.CurrentDay = 7;
        G.DayTakings = c.takings;
        G.BonusKind = c.bonusKind;
        G.BonusAmount = c.bonusKind == 1 ? 10000 : 0;
        G.TallyScore = 86500;
        DrawTally();
        plat::Surface expected(512, 321, Yellow);
        CopyBlock(expected, 0, 288, 512, 33, BackgroundSurface, 0, 288);
        Centred(expected, 72, 40, "August 7", Black);
        Centred(expected, 144, 25, "Good work today!", Black);
        Centred(expected, 192, 14, c.takingsLine, Black);
        Centred(expected, 224, 14, c.bonusLine, Black);
        Centred(expected, 256, 14, "SCORE         86,500 yen", Black);
        EXPECT_EQ(FirstDifference(BackgroundSurface, expected, 0, 0, 512, 288), "");
        // The money lines are all 24 bytes, as the Japanese ones are, so they end in one column.
        EXPECT_EQ(std::string(c.takingsLine).size(), 24u);
        if (c.bonusKind >= 0) {
            EXPECT_EQ(std::string(c.bonusLine).size(), 24u);
        }
    }
}

TEST_F(EnglishTest, TheBonusGameCardKeepsItsColourWords) {
    Play(Language::English, 7);
    EnterMelonTitle();
    Tick();
    struct Word {
        const char* text;
        uint32_t colour;
        int x, y;
    };
    // Both lines are centred on the card.
    const Word words[] = {{"Summer", Red, 106, 98},       {"'s here, so...", White, 196, 98}, {"Sea", Blue, 38, 155},
                          {"side ", White, 83, 155},     {"watermelon", Green, 158, 155},  {" splitting!", White, 308, 155}};
    plat::Surface expected(512, 288, Black);
    for (const Word& w : words) plat::DrawText(expected, w.x, w.y, w.text, Mincho(30), w.colour, Black);
    EXPECT_EQ(FirstDifference(plat::Window(), expected, 0, 0, 512, 288), "");
    EXPECT_TRUE(HasColour(plat::Window(), 106, 98, 90, 30, Red)) << "summer is red";
    EXPECT_TRUE(HasColour(plat::Window(), 38, 155, 45, 30, Blue)) << "the sea is blue";
    EXPECT_TRUE(HasColour(plat::Window(), 158, 155, 150, 30, Green)) << "the watermelon is green";
    EXPECT_LE(std::abs((512 - (308 + 15 * 11)) - 38), 1) << "the second line is centred";
}

TEST_F(EnglishTest, TheGameOverScreenShowsTheScoreInYen) {
    Play(Language::English, 12);
    G.Score = 86500;
    G.CurrentScene = ShopPlay;
    EnterGameOver();
    Tick();
    // Right of the picture (x 48 .. 239) the screen is black with the three lines, each centred on
    // column 384 at 10 pixels a byte; the countdown is drawn over it.
    plat::Surface expected(512, 288, Black);
    auto line = [&](int y, const std::string& text) {
        plat::DrawText(expected, 384 - 5 * int(text.size()), y, text, Mincho(20), White);
    };
    line(57, "\x82\x66\x82\x60\x82\x6C\x82\x64\x20\x82\x6E\x82\x75\x82\x64\x82\x71");  // ＧＡＭＥ ＯＶＥＲ
    line(114, "CONTINUE?");
    line(228, "SCORE 86,500 yen");
    EXPECT_EQ(FirstDifference(plat::Window(), expected, 240, 0, 272, 139), "");
    EXPECT_EQ(FirstDifference(plat::Window(), expected, 240, 228, 272, 60), "");
}

TEST_F(EnglishTest, ThePauseMenuSaysHelpAndTheSavedDay) {
    WriteFile(data / "SaveData.txt", "12\n86500\n2\n5\n08/15 21:05\n");
    Play(Language::English, 12);
    G.MenuCursor = 3;
    DrawPauseMenu();
    plat::Surface expected(512, 288, Black);
    auto item = [&](int y, const std::string& text, uint32_t colour) {
        plat::DrawText(expected, 256 - 5 * int(text.size()), y, text, Mincho(20), colour, Black);
    };
    plat::DrawText(expected, 256 - 100, 28, "\x82\x6F\x82\x60\x82\x74\x82\x72\x82\x64", Mincho(40), White, Black);
    item(84, "RETURN TO GAME", White);
    item(112, "LOAD DATA [DAY 12 08/15 21:05]", White);
    item(140, "SAVE DATA", White);
    item(168, "INFORMATION (HELP)", Red);
    item(196, "EXIT GAME", White);
    EXPECT_EQ(FirstDifference(plat::Window(), expected, 0, 0, 512, 288), "");
}

// The scrolling texts: the line that comes in at the bottom is drawn afresh at row 288 of the
// white-on-black layer, set proportionally: a line with the one-blank margin from column 0, the
// blank keeping its whole cell; a centred line (led by more blanks) without its blanks, centred
// on column 256 by its measured width. Checked for the first line and the last line with words
// of each text, and a centred credit.
struct ScrollCase {
    const char* what;
    int32_t score;  // for the endings: which one
    int line;
    const char* words;
    bool centred;
};

TEST_F(EnglishTest, TheStoryAndBothEndingsBeginAndEndInEnglish) {
    const ScrollCase cases[] = {
        {"story", 0, 0, "The end of July.", false},
        {"story", 0, 137, "The summer of your life begins.", false},
        {"good ending", 200000, 0, "August 31, night.", false},
        {"good ending", 200000, 182, "The Kelpo team", true},
        {"good ending", 200000, 219, "THE END", true},
        {"other ending", 199500, 0, "August 31, night.", false},
        {"other ending", 199500, 66, "THE END", true},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " line " + std::to_string(c.line));
        Play(Language::English);
        if (c.score == 0) {
            NewGame();
        } else {
            G.Score = c.score;
            StartEnding();
        }
        Tick(25 * c.line + 1);
        const std::string row = TextLines[c.line];
        const std::string shown = row.substr(0, row.find('\n'));
        EXPECT_NE(plat::Cp932ToUtf8(shown).find(c.words), std::string::npos) << plat::Cp932ToUtf8(shown);
        const plat::Font gothic{plat::Face::Gothic, 25, 400, false};
        plat::Surface expected(512, 25, Black);
        if (c.centred) {
            const std::string words = c.words;  // ASCII: the same bytes in code page 932
            EXPECT_EQ(shown.substr(shown.size() - words.size()), words);
            plat::DrawProportionalText(expected, 256 - plat::ProportionalTextWidth(words, gothic) / 2, 0, words, gothic, White);
        } else {
            EXPECT_EQ(shown.substr(0, 2), FullWidthBlank) << "the margin";
            plat::DrawProportionalText(expected, 0, 0, shown, gothic, White);
            EXPECT_LT(plat::ProportionalTextWidth(shown, gothic), 25 + int(shown.size() - 2) * 25 / 2)
                << "narrower than the fixed cells";
        }
        plat::Surface layer(512, 25);
        plat::Blit(layer, 0, 0, 512, 25, BlackSheet, 0, 288, plat::Rop::Copy);
        EXPECT_EQ(FirstDifference(layer, expected, 0, 0, 512, 25), "");
        EXPECT_TRUE(NoMessage());
    }
}

TEST(EnglishFiles, EveryEnglishTextDecodesFitsItsLinesAndHasItsLineCount) {
    struct Text {
        const char* name;
        size_t lines;  // 0: any number
    };
    const Text texts[] = {{"Story.txt", 143}, {"Ending1.txt", 225}, {"Ending2.txt", 72}, {"ReadMe.txt", 0}};
    for (const Text& t : texts) {
        SCOPED_TRACE(t.name);
        const auto lines = testing_support::SplitLines(ReadFile(kData + "/en/" + t.name));
        if (t.lines > 0) {
            EXPECT_EQ(lines.size(), t.lines);
        } else {
            EXPECT_GT(lines.size(), 50u);
        }
        for (const std::string& line : lines) {
            const std::string utf8 = plat::Cp932ToUtf8(line);
            EXPECT_LE(line.size(), 40u) << utf8;
            EXPECT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos) << "not CP932: " << utf8;
            // English prose: ASCII, and full-width blanks for the margins and the centring.
            std::string rest = line;
            for (size_t at; (at = rest.find(FullWidthBlank)) != std::string::npos;) rest.erase(at, 2);
            for (char ch : rest) EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << utf8;
        }
    }
    EXPECT_NE(ReadFile(kData + "/en/Kelpo.html").find("<html lang=\"en\">"), std::string::npos);
    EXPECT_FALSE(fs::exists(kData + "/en/SaveData.txt")) << "the saved game is the same in both languages";
}

// The last column a line of a scrolling text darkens as the scroll draws it in `language`
// (DrawScrollLine, the scroll's own code: fixed cells in Japanese, proportional in English) on
// a row as wide as BlackSheet, so that a long line is measured whole, plus the shadow one
// column to its right; -1 for an empty line.
int ScrollLineReach(const std::string& line, Language language) {
    const Language before = plat::CurrentLanguage();
    plat::SetLanguage(language);
    plat::Surface row(1024, 25, Black);
    DrawScrollLine(row, 0, line, White, Black);
    plat::SetLanguage(before);
    for (int x = row.width - 1; x >= 0; --x)
        for (int y = 0; y < row.height; ++y)
            if (row.At(x, y) != Black) return x + 1;
    return -1;
}

// The story's and the endings' pictures show faces only right of where the scrolling lines
// reach. The English lines scroll over the same pictures, set proportionally, so every one of
// them must end left of the first face, and within the columns the Japanese text reaches, which
// the pictures were laid out round (the Japanese lines come nearest the faces in the story: four
// columns).
TEST(EnglishFiles, EveryEnglishScrollLineEndsLeftOfTheFacesBesideIt) {
    struct Scroll {
        const char* name;
        int face;  // the leftmost column of the nearest face in the text's pictures
    };
    const Scroll scrolls[] = {{"Story.txt", 463}, {"Ending1.txt", 439}, {"Ending2.txt", 436}};
    for (const Scroll& s : scrolls) {
        SCOPED_TRACE(s.name);
        int japanese = -1;
        for (const std::string& line : testing_support::SplitLines(ReadFile(kData + "/" + s.name)))
            japanese = std::max(japanese, ScrollLineReach(line, Language::Japanese));
        ASSERT_LT(japanese, s.face);
        const auto lines = testing_support::SplitLines(ReadFile(kData + "/en/" + s.name));
        for (size_t k = 0; k < lines.size(); ++k) {
            const int reach = ScrollLineReach(lines[k], Language::English);
            EXPECT_LT(reach, s.face) << "line " << k << ": " << plat::Cp932ToUtf8(lines[k]);
            EXPECT_LE(reach, japanese) << "line " << k << ": " << plat::Cp932ToUtf8(lines[k]);
        }
    }
}

// The English day files are the Japanese days with English titles: every byte but the title's.
TEST(EnglishFiles, TheEnglishDaysAreTheSameDaysWithEnglishTitles) {
    for (int d = 1; d <= 31; ++d) {
        SCOPED_TRACE("day " + std::to_string(d));
        const std::string name = "/Dat" + std::to_string(d) + ".dat";
        const std::string ja = ReadFile(kData + name), en = ReadFile(kData + "/en" + name);
        ASSERT_EQ(en.size(), 266u);
        EXPECT_EQ(en.substr(0, 180), ja.substr(0, 180));
        EXPECT_EQ(en.substr(260), ja.substr(260));
        const std::string title = en.substr(180, 80).substr(0, en.substr(180, 80).find(' '));
        EXPECT_FALSE(title.empty());
        EXPECT_LE(title.size(), 40u);
        EXPECT_EQ(plat::Cp932ToUtf8(title).find("\xEF\xBF\xBD"), std::string::npos);
        EXPECT_NE(title, ja.substr(180, title.size()));
    }
}

// The language folder is looked in first, with the same case-blind match, and the data
// directory second; a file in neither gets the game's own message with the name it asked for.
TEST(LanguageFolder, TheFolderFirstThenTheDataDirectoryWithTheSameMessages) {
    TempDir dir;
    testing_support::MakeSoundFiles(dir.path());
    fs::create_directory(dir / "en");
    WriteFile(dir / "Story.txt", "JA\r\n");
    WriteFile(dir / "en/story.TXT", "EN\r\n");
    WriteFile(dir / "Ending1.txt", "ONLY HERE\r\n");
    {
        Simulation sim(dir.path(), Language::English);
        ReadTextLines("Story.txt", 100);
        EXPECT_STREQ(TextLines[0], "EN\n");
        ReadTextLines("Ending1.txt", 100);
        EXPECT_STREQ(TextLines[0], "ONLY HERE\n");
        EXPECT_EQ(plat::FindDataFile("SAVEDATA.TXT"), "SAVEDATA.TXT") << "no save in either: the open fails";
    }
    {
        Simulation sim(dir.path(), Language::Japanese);
        ReadTextLines("Story.txt", 100);
        EXPECT_STREQ(TextLines[0], "JA\n") << "the Japanese game never looks in the folder";
    }
    Simulation sim(dir.path(), Language::English);
    sim.Start(3);  // there is no Dat3.dat in either place
    EXPECT_TRUE(sim.exited());
    const auto& log = sim.backend().log;
    EXPECT_NE(std::find(log.begin(), log.end(), "0 message FileOpenError[DAT3.DAT]"), log.end());
}

// A directory of numbered names holds its English files under the same numbers in its folder.
TEST(LanguageFolder, TheNumberedNamesWorkInBothLanguages) {
    TempDir dir;
    testing_support::MakeSoundFiles(dir.path());
    fs::create_directory(dir / "en");
    WriteFile(dir / "Kelpo001.klp", "");
    WriteFile(dir / "Kelpo037.klp", "JA\r\n");
    WriteFile(dir / "en/Kelpo037.klp", "EN\r\n");
    for (auto [language, first] : {std::pair{Language::Japanese, "JA\n"}, std::pair{Language::English, "EN\n"}}) {
        Simulation sim(dir.path(), language);
        ReadTextLines("Story.txt", 100);
        EXPECT_STREQ(TextLines[0], first);
        EXPECT_EQ(NumberedMode, 1);
    }
}

// One saved game for both languages: saved in English, it shows and loads in Japanese, and the
// language folder never gets a save of its own.
TEST_F(EnglishTest, AGameSavedInEnglishContinuesInJapanese) {
    Play(Language::English, 12);
    G.Score = 86500;
    G.UnhappyCount = 2;
    SaveGame();
    EXPECT_FALSE(fs::exists(data / "en/SaveData.txt"));
    Play(Language::Japanese);
    G.CurrentScene = ShopPlay;
    LoadGame();
    EXPECT_EQ(G.CurrentDay, 12);
    EXPECT_EQ(G.Score, 86500);
    EXPECT_EQ(G.UnhappyCount, 2);
    EXPECT_EQ(G.CurrentScene, DayIntro);
    EXPECT_TRUE(NoMessage());
}

}  // namespace
