// Every backend answers every media command alike: the simulator's (which every scenario test
// trusts), the desktop's player without sound and the desktop's player with sound (over SDL's
// dummy audio driver) are sent the same command forms, the game's own and malformed ones, in
// one sequence, and must give the same result code for each, the one the table
// (tests/fixtures/media-book.txt) expects. The page's test sends the page the same table.
#include <gtest/gtest.h>

#include <SDL.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/media_book.h"
#include "platform/sdl/sdl_media.h"
#include "test_support.h"

namespace {

namespace media = plat::media;

struct Form {
    int code;
    bool nativeOnly;      // a row for files only a native file system holds
    std::string command;  // "$D" stands for the fixture's folder
};

// The rows of tests/fixtures/media-book.txt, which the page's test reads too.
std::vector<Form> Forms() {
    std::vector<Form> forms;
    std::istringstream in(testing_support::ReadFile(std::string(KELPO_FIXTURES_DIR) + "/media-book.txt"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t'), tab2 = line.find('\t', tab + 1);
        if (tab == std::string::npos || tab2 == std::string::npos) {
            ADD_FAILURE() << "a row without its three columns: " << line;
            continue;
        }
        forms.push_back({std::stoi(line.substr(0, tab)), line.substr(tab + 1, tab2 - tab - 1) == "native",
                         line.substr(tab2 + 1)});
    }
    return forms;
}

class MediaBook : public testing::Test {
protected:
    void SetUp() override {
        const std::string d = dir.path();
        testing_support::WriteFile(d + "/Pon.wav", testing_support::WaveFileBytes());
        testing_support::WriteFile(d + "/Kelpo1.mid", testing_support::TuneFileBytes());
        testing_support::WriteFile(d + "/Text.wav", "not a sound at all");
        testing_support::WriteFile(d + "/Empty.wav", "");
        ASSERT_TRUE(testing_support::MakeSpecialFile(d + "/Fifo.wav", testing_support::SpecialFile::Fifo));
        ASSERT_TRUE(testing_support::MakeSpecialFile(d + "/Folder.wav", testing_support::SpecialFile::Directory));
        ASSERT_TRUE(testing_support::MakeSpecialFile(d + "/Socket.wav", testing_support::SpecialFile::Socket));
        ASSERT_TRUE(testing_support::MakeSpecialFile(d + "/Device.mid", testing_support::SpecialFile::Device));
        ASSERT_TRUE(testing_support::MakeSparseFile(d + "/Big.wav", plat::MaxSoundFileBytes + 1));
        // At the size limit, so read, but no wave: nothing but zeros.
        ASSERT_TRUE(testing_support::MakeSparseFile(d + "/AtLimit.wav", plat::MaxSoundFileBytes));
        std::filesystem::create_directory(d + "/my alias dir");
        testing_support::WriteFile(d + "/my alias dir/Pon.wav", testing_support::WaveFileBytes());
    }

    // The forms' codes from one backend, every form with $D put in.
    template <typename Send>
    std::vector<int> Answers(Send send) {
        std::vector<int> codes;
        for (const Form& f : forms) {
            std::string command = f.command;
            for (size_t at; (at = command.find("$D")) != std::string::npos;) command.replace(at, 2, dir.path());
            codes.push_back(send(command));
        }
        return codes;
    }

    void ExpectTheTable(const std::vector<int>& codes, const char* backend) {
        ASSERT_EQ(codes.size(), forms.size());
        for (size_t i = 0; i < forms.size(); ++i)
            EXPECT_EQ(codes[i], forms[i].code) << backend << ": '" << forms[i].command << "' (row " << i << ")";
    }

    testing_support::TempDir dir;
    const std::vector<Form> forms = Forms();
};

TEST_F(MediaBook, EveryBackendGivesTheSameAnswer) {
    ASSERT_GE(forms.size(), 30u);
    headless::HeadlessBackend simulator;
    const std::vector<int> simulated = Answers([&](const std::string& c) { return simulator.MediaCommand(c); });
    ExpectTheTable(simulated, "the simulator");
    // The simulator logs every command as it was sent, whatever its answer.
    ASSERT_EQ(simulator.log.size(), forms.size());
    EXPECT_EQ(simulator.log[0], "0 media open waveaudio!" + dir.path() + "/Pon.wav alias Pon");
    EXPECT_EQ(simulator.log[forms.size() - 1], simulator.log[0]);

    sdl::SdlMedia silent;
    silent.Start(true);
    ASSERT_FALSE(silent.Audible());
    ExpectTheTable(Answers([&](const std::string& c) { return silent.Command(c); }), "the silent desktop");
    silent.Shutdown();

    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    sdl::SdlMedia sounding;
    sounding.Start(false);
    if (!sounding.Audible()) GTEST_SKIP() << "SDL's dummy audio driver would not open";
    ExpectTheTable(Answers([&](const std::string& c) { return sounding.Command(c); }), "the desktop with sound");
    sounding.Shutdown();
}

// A file the book has checked is looked at again at every open: a file that has gone is
// missing again, and one put back broken is refused, as at its first open.
TEST_F(MediaBook, AFileThatChangesIsCheckedAgain) {
    headless::HeadlessBackend simulator;
    const std::string open = "open waveaudio!" + dir.path() + "/PON.WAV alias Comm";
    EXPECT_EQ(simulator.MediaCommand(open), media::Ok);
    EXPECT_EQ(simulator.MediaCommand("close Comm "), media::Ok);
    std::filesystem::remove(dir.path() + "/Pon.wav");
    EXPECT_EQ(simulator.MediaCommand(open), media::FileNotFound);
    testing_support::WriteFile(dir.path() + "/pon.wav", "not a wave");
    EXPECT_EQ(simulator.MediaCommand(open), media::BadFile);
    testing_support::WriteFile(dir.path() + "/pon.wav", testing_support::WaveFileBytes());
    EXPECT_EQ(simulator.MediaCommand(open), media::Ok);
    EXPECT_EQ(simulator.OpenAliases().count("comm"), 1u);
}

}  // namespace
