// Every backend answers every media command alike: the simulator's (which every scenario test
// trusts), the desktop's player without sound and the desktop's player with sound (over SDL's
// dummy audio driver) are sent the same command forms, the game's own and malformed ones, in
// one sequence, and must give the same result code for each, the one the table expects.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/media_book.h"
#include "platform/sdl/sdl_media.h"
#include "test_support.h"

namespace {

namespace media = plat::media;

struct Form {
    std::string command;  // "$D" stands for the fixture's folder
    int code;
};

// In order: each row runs after the ones above it.
const std::vector<Form> kForms = {
    {"open waveaudio!$D/Pon.wav alias Pon", media::Ok},
    {"open waveaudio!$D/Pon.wav ALIAS Pon2", media::Ok},
    {"open waveaudio!$D/pon.WAV alias Pon3", media::Ok},
    {"OPEN WaveAudio!$D/PON.WAV Alias Pon4", media::Ok},
    {"open waveaudio!$D/Pon.wav alias PON", media::DuplicateAlias},
    {"open waveaudio!$D/Missing.wav alias Miss", media::FileNotFound},
    {"open waveaudio!$D/Missing.wav alias Pon", media::FileNotFound},
    {"open waveaudio!$D/Fifo.wav alias Fifo", media::FileNotFound},
    {"open waveaudio!$D/Folder.wav alias Folder", media::FileNotFound},
    {"open waveaudio!$D/Socket.wav alias Socket", media::FileNotFound},
    {"open sequencer!$D/Device.mid alias Device", media::FileNotFound},
    {"open waveaudio!$D/Big.wav alias Big", media::BadFile},
    {"open waveaudio!$D/AtLimit.wav alias AtLimit", media::BadFile},
    {"open waveaudio!$D/Text.wav alias Text", media::BadFile},
    {"open waveaudio!$D/Empty.wav alias Empty", media::BadFile},
    {"open sequencer!$D/Pon.wav alias WaveAsTune", media::BadFile},
    {"open waveaudio!$D/Kelpo1.mid alias TuneAsWave", media::BadFile},
    {"open cdaudio!$D/Pon.wav alias Cd", media::CannotLoadDriver},
    {"open cdaudio!$D/Missing.wav alias Cd", media::CannotLoadDriver},
    {"open waveaudio $D/Pon.wav alias NoBang", media::Malformed},
    {"open waveaudio!$D/Pon.wav", media::Malformed},
    {"open waveaudio!$D/Pon.wav alias", media::Malformed},
    {"open waveaudio!$D/Pon.wav alias Two Words", media::Malformed},
    {"open !$D/Pon.wav alias NoDevice", media::Malformed},
    {"open", media::Malformed},
    {"open waveaudio!$D/my alias dir/Pon.wav alias Odd", media::Ok},
    {"open sequencer!$D/KELPO1.MID alias BgmMidi", media::Ok},
    {"seek Pon to 0", media::Ok},
    {"seek Pon to start", media::Ok},
    {"seek Pon to 12", media::Ok},
    {"seek Pon to x", media::Malformed},
    {"seek Pon to -1", media::Malformed},
    {"seek Pon", media::Malformed},
    {"seek Nobody to 0", media::UnknownAlias},
    {"play Pon", media::Ok},
    {"PLAY pon", media::Ok},
    {"play Pon wait", media::Ok},
    {"play Pon now", media::Malformed},
    {"play", media::Malformed},
    {"play Nobody", media::UnknownAlias},
    {"play Text", media::UnknownAlias},
    {"seek BgmMidi to 0", media::Ok},
    {"play BgmMidi", media::Ok},
    {"play Odd", media::Ok},
    {"close Pon extra", media::Malformed},
    {"close", media::Malformed},
    {"close Pon2", media::Ok},
    {"close Pon2", media::UnknownAlias},
    {"  close   Pon3  ", media::Ok},
    {"close Comm ", media::UnknownAlias},
    {"", media::UnknownCommand},
    {"   ", media::UnknownCommand},
    {"stop Pon", media::UnknownCommand},
    {"status Pon mode", media::UnknownCommand},
    {"close BgmMidi", media::Ok},
    {"close all", media::Ok},
    {"play Pon", media::UnknownAlias},
    {"close Pon", media::UnknownAlias},
    {"close all", media::Ok},
    {"open waveaudio!$D/Pon.wav alias Pon", media::Ok},
    {"close ALL", media::Ok},
    {"open waveaudio!$D/Pon.wav alias Pon", media::Ok},
};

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
        for (const Form& f : kForms) {
            std::string command = f.command;
            for (size_t at; (at = command.find("$D")) != std::string::npos;) command.replace(at, 2, dir.path());
            codes.push_back(send(command));
        }
        return codes;
    }

    void ExpectTheTable(const std::vector<int>& codes, const char* backend) {
        ASSERT_EQ(codes.size(), kForms.size());
        for (size_t i = 0; i < kForms.size(); ++i)
            EXPECT_EQ(codes[i], kForms[i].code) << backend << ": '" << kForms[i].command << "' (row " << i << ")";
    }

    testing_support::TempDir dir;
};

TEST_F(MediaBook, EveryBackendGivesTheSameAnswer) {
    ASSERT_GE(kForms.size(), 30u);
    headless::HeadlessBackend simulator;
    const std::vector<int> simulated = Answers([&](const std::string& c) { return simulator.MediaCommand(c); });
    ExpectTheTable(simulated, "the simulator");
    // The simulator logs every command as it was sent, whatever its answer.
    ASSERT_EQ(simulator.log.size(), kForms.size());
    EXPECT_EQ(simulator.log[0], "0 media open waveaudio!" + dir.path() + "/Pon.wav alias Pon");
    EXPECT_EQ(simulator.log[kForms.size() - 1], simulator.log[0]);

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
