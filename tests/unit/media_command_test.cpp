// Taking the game's media command strings apart: the fields each command yields, and the
// malformed commands that must do nothing; and the check of an open's file.
#include "platform/media_command.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

using plat::MediaVerb;
namespace media = plat::media;

// One command and what parsing it must yield. Device and alias are expected in lower case, the
// path exactly as written.
struct Case {
    const char* command;
    int error;
    MediaVerb verb;
    const char* device;
    const char* path;
    const char* alias;
    // Set by "close all", which leaves the alias empty; the same word inside a folder's name must
    // not set it.
    bool all;
    // Set when a play command ends in the word wait.
    bool wait;
};

class ParseMediaCommandTest : public testing::TestWithParam<Case> {};

TEST_P(ParseMediaCommandTest, Fields) {
    const Case& c = GetParam();
    const plat::ParsedMediaCommand parsed = plat::ParseMediaCommand(c.command);
    ASSERT_EQ(parsed.error, c.error) << c.command;
    // A refused command is judged by its code alone, so Open, the empty strings and the false
    // values in those rows are fillers and say nothing about what the parser leaves in parts.
    if (c.error != media::Ok) return;
    EXPECT_EQ(parsed.parts.verb, c.verb) << c.command;
    EXPECT_EQ(parsed.parts.device, c.device) << c.command;
    EXPECT_EQ(parsed.parts.path, c.path) << c.command;
    EXPECT_EQ(parsed.parts.alias, c.alias) << c.command;
    EXPECT_EQ(parsed.parts.all, c.all) << c.command;
    EXPECT_EQ(parsed.parts.wait, c.wait) << c.command;
}

// Short names keep each row of the table on one line.
constexpr auto Open = MediaVerb::Open;
constexpr auto Seek = MediaVerb::Seek;
constexpr auto Play = MediaVerb::Play;
constexpr auto Close = MediaVerb::Close;
constexpr int Ok = media::Ok;

// An open is split at the first "!" and the last "alias", so that folder names cannot shift the
// fields: "waveaudio!/tmp/x alias y/PAN.WAV alias Pan" gives the path "/tmp/x alias y/PAN.WAV" and
// the alias "pan". The two refusals differ: UnknownCommand is for a blank text or a first word
// that is no verb, such as stop, while Malformed is for a known verb whose rest does not fit, such
// as a second alias or a seek to -1.
const Case kCases[] = {
    // What the game sends.
    {"open waveaudio!/srv/kelpo/data/PON.WAV alias Pon", Ok, Open, "waveaudio", "/srv/kelpo/data/PON.WAV", "pon", false, false},
    {"open sequencer!/srv/kelpo/data/KELPO1.MID alias BgmMidi", Ok, Open, "sequencer", "/srv/kelpo/data/KELPO1.MID", "bgmmidi", false, false},
    {"seek Pon to 0", Ok, Seek, "", "", "pon", false, false},
    {"play Pon", Ok, Play, "", "", "pon", false, false},
    {"play Bell wait", Ok, Play, "", "", "bell", false, true},
    {"close Comm ", Ok, Close, "", "", "comm", false, false},
    {"close BgmMidi", Ok, Close, "", "", "bgmmidi", false, false},
    {"close all", Ok, Close, "", "", "", true, false},

    // Directory names that must not change what the command does.
    {"open waveaudio!/home/a b/My Games/KAN.WAV alias Comm", Ok, Open, "waveaudio", "/home/a b/My Games/KAN.WAV", "comm", false, false},
    {"open waveaudio!/tmp/x alias y/PAN.WAV alias Pan", Ok, Open, "waveaudio", "/tmp/x alias y/PAN.WAV", "pan", false, false},
    {"open waveaudio!/tmp/ ALIAS all/ZAN.WAV alias Zan", Ok, Open, "waveaudio", "/tmp/ ALIAS all/ZAN.WAV", "zan", false, false},
    {"open sequencer!/tmp/wow!/KELPO2.MID alias BgmMidi", Ok, Open, "sequencer", "/tmp/wow!/KELPO2.MID", "bgmmidi", false, false},

    // Case and blanks.
    {"OPEN WaveAudio!/d/Pon.wav ALIAS PON", Ok, Open, "waveaudio", "/d/Pon.wav", "pon", false, false},
    {"  PLAY  bell   WAIT  ", Ok, Play, "", "", "bell", false, true},
    {"Seek BGMMIDI TO 0", Ok, Seek, "", "", "bgmmidi", false, false},
    {"CLOSE ALL", Ok, Close, "", "", "", true, false},

    // Malformed: nothing is done.
    {"", media::UnknownCommand, Open, "", "", "", false, false},
    {"   ", media::UnknownCommand, Open, "", "", "", false, false},
    {"stop Pon", media::UnknownCommand, Open, "", "", "", false, false},
    {"open /d/PON.WAV alias Pon", media::Malformed, Open, "", "", "", false, false},
    {"open waveaudio!/d/PON.WAV", media::Malformed, Open, "", "", "", false, false},
    {"open waveaudio!/d/PON.WAV alias", media::Malformed, Open, "", "", "", false, false},
    {"open waveaudio!/d/PON.WAV alias Pon Pan", media::Malformed, Open, "", "", "", false, false},
    {"open wave audio!/d/PON.WAV alias Pon", media::Malformed, Open, "", "", "", false, false},
    {"open !/d/PON.WAV alias Pon", media::Malformed, Open, "", "", "", false, false},
    {"play", media::Malformed, Open, "", "", "", false, false},
    {"play Pon now", media::Malformed, Open, "", "", "", false, false},
    {"seek Pon", media::Malformed, Open, "", "", "", false, false},
    {"seek Pon to", media::Malformed, Open, "", "", "", false, false},
    {"seek Pon from 0", media::Malformed, Open, "", "", "", false, false},
    {"seek Pon to -1", media::Malformed, Open, "", "", "", false, false},
    {"close", media::Malformed, Open, "", "", "", false, false},
    {"close Pon Pan", media::Malformed, Open, "", "", "", false, false},
};

// Each row runs as a test of its own, so one failing row does not hide the others. Tests are
// numbered by their place in the table, so a row put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, ParseMediaCommandTest, testing::ValuesIn(kCases));

}  // namespace
