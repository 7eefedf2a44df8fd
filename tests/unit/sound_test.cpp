// The exact media command strings of every way of playing an effect or a tune, and the one
// retry after a missing file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "media/sound.h"
#include "shell/game_state.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

// Calls PlayEffect and PlayMusic against a Simulation and compares the media commands its backend
// logs. The fixture starts one on a folder of sound files and clears the log, which keeps the
// start-up commands out of Sent. Sent also empties the log, so each check sees just the commands
// since the one before. Tests about start-up or another folder build their own Simulation and read
// its log directly. The order of these names matters: effects are opened, rewound and reopened in
// it.
const char* const kStayingAliases[] = {"Pon", "Zan", "Doon", "Tyarin", "Bi", "Pan",
                                       "Pyun", "Duon", "Zuru", "GokiStar", "GokiEnd", "Splay"};

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The files must exist before Start, which already opens the staying effects.
        testing_support::MakeSoundFiles(dir.path());
        sim = std::make_unique<Simulation>(dir.path());
        sim->Start();
        sim->backend().log.clear();
    }
    // The commands sent so far, with the data directory written as "D/".
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (std::string line : sim->backend().log) {
            if (line.rfind("0 media ", 0) != 0) continue;
            // Drops the 8 characters of "0 media ", the prefix tested above.
            line = line.substr(8);
            // The temporary path would otherwise be part of every expected string. DataDirectory
            // ends in a slash, hence "D/" and not "D": the result reads "D/KAN.WAV".
            if (size_t at = line.find(G.DataDirectory); at != std::string::npos) line.replace(at, G.DataDirectory.size(), "D/");
            out.push_back(line);
        }
        sim->backend().log.clear();
        return out;
    }
    static std::vector<std::string> Rewinds() {
        std::vector<std::string> out;
        for (const char* a : kStayingAliases) out.push_back(std::string("seek ") + a + " to 0");
        return out;
    }
    static std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    // Declared before sim, so the folder outlives the simulation that uses it.
    testing_support::TempDir dir;
    std::unique_ptr<Simulation> sim;
};

TEST_F(SoundTest, TheFirstPaintOpensTheTwelveStayingEffects) {
    Simulation fresh(dir.path());
    fresh.Start();
    std::vector<std::string> opens;
    for (const std::string& l : fresh.backend().log) {
        // The alias is the last word of an open command, so the text after the last blank is
        // enough.
        if (l.find("media open waveaudio!") != std::string::npos) opens.push_back(l.substr(l.rfind(' ') + 1));
    }
    EXPECT_EQ(opens, std::vector<std::string>(std::begin(kStayingAliases), std::end(kStayingAliases)));
}

TEST_F(SoundTest, EffectCommandsForEachKindAndMode) {
    PlayEffect(1, "P");
    // Pon is rewound twice, once with all twelve and once for itself.
    EXPECT_EQ(Sent(), Then(Rewinds(), {"seek Pon to 0", "play Pon"}));
    PlayEffect(6, "W");
    EXPECT_EQ(Sent(), Then(Rewinds(), {"seek Tyarin to 0", "play Tyarin wait"}));
    // Not a staying effect: it is opened under the shared alias Comm, closed first to free the
    // name and left open afterwards.
    PlayEffect(2, "P");
    EXPECT_EQ(Sent(), Then(Rewinds(), {"close Comm ", "open waveaudio!D/KAN.WAV alias Comm", "play Comm"}));
    // Bell has an alias of its own and is closed again once the waiting play has ended.
    PlayEffect(18, "W");
    EXPECT_EQ(Sent(), Then(Rewinds(), {"open waveaudio!D/BELL.WAV alias Bell", "play Bell wait", "close Bell "}));
    PlayEffect(8, "X");  // any other mode only rewinds
    EXPECT_EQ(Sent(), Rewinds());
}

TEST_F(SoundTest, MusicCommands) {
    // File numbers are one above the tune's number: 3 opens KELPO4, 0 opens KELPO1.
    PlayMusic(3, "O");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"close BgmMidi", "open sequencer!D/KELPO4.MID alias BgmMidi"}));
    // The 7 leaves no trace in the commands: "P" plays whatever BgmMidi has open.
    PlayMusic(7, "P");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"seek BgmMidi to 0", "play BgmMidi"}));
    PlayMusic(0, "S");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"seek BgmMidi to 0"}));
    PlayMusic(0, "C");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"close BgmMidi"}));
}

TEST_F(SoundTest, AMissingFileIsRetriedOnceAfterReopeningEverything) {
    std::filesystem::remove(dir / "Kelpo4.mid");
    PlayMusic(3, "O");
    // The failed open leads to "close all", which drops the staying effects as well, so all twelve
    // are reopened before the tune is tried again.
    std::vector<std::string> expected = {"close BgmMidi", "open sequencer!D/KELPO4.MID alias BgmMidi", "close all"};
    for (const char* a : kStayingAliases) {
        std::string file = a;
        // The command has the file name in capitals but the alias as it stands: "ZAN.WAV alias
        // Zan". The cast is needed because toupper is undefined for negative char values.
        for (char& c : file) c = char(std::toupper(static_cast<unsigned char>(c)));
        expected.push_back("open waveaudio!D/" + file + ".WAV alias " + a);
    }
    // This second try fails too, and nothing may follow it.
    expected.push_back("open sequencer!D/KELPO4.MID alias BgmMidi");
    EXPECT_EQ(Sent(), expected);
    // A play of the missing tune then fails on an alias that is not open: that is not 275, so
    // there is no retry and the game goes on without music.
    PlayMusic(3, "P");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"seek BgmMidi to 0", "play BgmMidi"}));
}

TEST_F(SoundTest, AMissingStayingEffectCannotMakeTheRetryGoOnWithoutEnd) {
    std::filesystem::remove(dir / "Zan.wav");
    Simulation fresh(dir.path());
    fresh.Start();
    int closeAll = 0;
    // Adds 1 for each line that is exactly this command. Zan fails again while everything is
    // reopened, so a retry nested there would raise the count.
    for (const std::string& l : fresh.backend().log) closeAll += l == "0 media close all";
    EXPECT_EQ(closeAll, 1);  // one retry for the one missing file, none inside it
}

TEST_F(SoundTest, ADirectoryWithBlanksAndTheWordAliasStaysOneCommand) {
    const std::string odd = dir / "my alias dir";
    std::filesystem::create_directory(odd);
    testing_support::MakeSoundFiles(odd);
    Simulation inOdd(odd);
    inOdd.Start();
    inOdd.backend().log.clear();
    PlayMusic(0, "O");
    PlayMusic(0, "P");
    // The log is unfiltered here: two entries for each call, with the open at index 1.
    ASSERT_EQ(inOdd.backend().log.size(), 4u);
    EXPECT_EQ(inOdd.backend().log[1], "0 media open sequencer!" + odd + "/KELPO1.MID alias BgmMidi");
    // Open aliases are kept in lower case. A command cut at the folder's own "alias" would have
    // registered another name.
    EXPECT_EQ(inOdd.backend().OpenAliases().count("bgmmidi"), 1u);
}

}  // namespace
